#pragma once
#include "shell/ExitStatus.h"

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Exit statuses of tessaland-cli: those of shell/ExitStatus.h, and these.
/// The work was done, but without the ROM database (missing, locked, damaged): the ROM was identified
/// by its size alone.
inline constexpr int kExitNoDatabase = 4;
/// What a subcommand returns for an input file it cannot read: the program exits with kExitUsage,
/// without printing the usage.
inline constexpr int kExitUnreadableInput = 0x102;

/// Where a subcommand writes: results to out, messages to err.
struct CliStreams {
    std::ostream& out;
    std::ostream& err;
};

/// One subcommand of tessaland-cli: its name, its usage line and what it does.
struct CliCommand {
    std::string_view name;
    std::string_view arguments; ///< the usage after the name, e.g. "FILE..."
    std::string_view summary;
    int (*run)(std::span<const std::string> arguments, CliStreams& streams);
};

/// The command line of one subcommand split into positional arguments, options with a value and flags.
struct ParsedArguments {
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>, std::less<>> values; ///< "--name VALUE", repeatable
    std::set<std::string, std::less<>> flags;                            ///< "--name"

    /// The last value given for an option, if any.
    std::optional<std::string> Value(std::string_view option) const;
    bool Flag(std::string_view flag) const { return flags.contains(flag); }
};

/// Splits arguments by the options a subcommand knows; an unknown option or a missing value
/// gives nullopt and a message in error.
std::optional<ParsedArguments> ParseArguments(std::span<const std::string> arguments,
                                              std::span<const std::string_view> valueOptions,
                                              std::span<const std::string_view> flagOptions,
                                              std::string& error);

/// The message for an empty file or database path.
inline constexpr std::string_view kEmptyPathText = "an empty path names no file";

/// False, with the message in error, when a positional argument or an option's value (a file or a
/// database) is the empty text.
bool NoEmptyPath(const ParsedArguments& parsed, std::string& error);

/// The program's name in messages.
inline constexpr std::string_view kCliName = "tessaland-cli";
