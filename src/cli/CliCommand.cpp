/*
 * Splits a subcommand's arguments into positionals, flags and option values, and checks paths for
 * emptiness afterwards. ParseArguments accepts empty texts, so a command that needs real paths
 * calls NoEmptyPath on the result.
 */
#include "cli/CliCommand.h"

#include <algorithm>

std::optional<std::string> ParsedArguments::Value(std::string_view option) const {
    // The map's std::less<> allows the lookup by string_view without building a string.
    const auto found = values.find(option);
    if (found == values.end() || found->second.empty())
        return std::nullopt;
    return found->second.back();
}

std::optional<ParsedArguments> ParseArguments(std::span<const std::string> arguments,
                                              std::span<const std::string_view> valueOptions,
                                              std::span<const std::string_view> flagOptions,
                                              std::string& error) {
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Only a leading "--" marks an option: "-", "-x" and the empty text are positional. After
        // a bare "--" everything is, so "-- --name" gives the positional "--name".
        if (optionsEnded || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
            parsed.positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (std::ranges::find(flagOptions, argument) != flagOptions.end()) {
            parsed.flags.insert(argument);
        } else if (std::ranges::find(valueOptions, argument) != valueOptions.end()) {
            if (i + 1 >= arguments.size()) {
                error = "option " + argument + " needs a value";
                return std::nullopt;
            }
            // Takes the next argument whatever it looks like and steps over it: "--port --x" gives
            // the value "--x", and "--" in this place does not end the options.
            parsed.values[argument].push_back(arguments[++i]);
        } else {
            error = "unknown option " + argument;
            return std::nullopt;
        }
    }
    return parsed;
}

bool NoEmptyPath(const ParsedArguments& parsed, std::string& error) {
    for (const std::string& argument : parsed.positional) {
        if (argument.empty()) {
            error = std::string(kEmptyPathText);
            return false;
        }
    }
    // These names are fixed here; the values of other options are not checked. Each repeated value
    // is, although Value returns only the last.
    for (const std::string_view option : {"--database", "--port"}) {
        const auto found = parsed.values.find(option);
        if (found == parsed.values.end())
            continue;
        for (const std::string& value : found->second) {
            if (value.empty()) {
                error = std::string(option) + ": " + std::string(kEmptyPathText);
                return false;
            }
        }
    }
    return true;
}
