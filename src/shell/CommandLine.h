#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// What the process's command line asks for: a ROM to download and how.
struct CommandLineRequest {
    bool commandLineMode = false;
    std::string romPath;
    bool autoVerifyRequest = false;  ///< "-AV"
    bool incrementalRequest = false; ///< "-ID"
    std::string schemeCode;          ///< after "-BS=", to the end of the options
};

/// What the program's own options ask for, before any window: the first argument decides.
enum class ProgramOption {
    None,    ///< a ROM path (or nothing): the window runs
    Help,    ///< "--help" or "-h": the usage on stdout
    Version, ///< "--version"
    Unknown, ///< any other first argument that begins with a dash
};

/// The program's option named by the first argument; a ROM path never begins with a dash.
ProgramOption ProgramOptionOf(std::string_view firstArgument);

/// The usage of the window program, for --help and after a wrong option.
std::string ProgramUsage(std::string_view programName);

/// The one line that names a wrong first argument, without its line end.
std::string UnknownOptionLine(std::string_view programName, std::string_view argument);

/// Splits the command-line text into the ROM path and the options "-AV", "-ID" and "-BS=".
/// Text that is empty or only blanks is normal mode.
CommandLineRequest ParseCommandLine(std::string_view text);

/// The scheme list position a command-line download uses: the scheme code's position when a code is
/// given (a code naming no scheme gives 0), else the detected position when there is one, else the
/// position for the ROM file's size.
int CommandLineSchemePosition(const CommandLineRequest& request, std::uint64_t romSize,
                              std::optional<int> detectedPosition = std::nullopt);

/// The command line names a multicart info file (FILE.mul, as a file manager hands it over): it is
/// opened on the Multicart tab, never sent to the cartridge as a ROM.
bool NamesMulticartInfoFile(const CommandLineRequest& request);

/// The command line asks for a download and an end: nobody may be there to answer a box.
bool RunsUnattended(const CommandLineRequest& request);
