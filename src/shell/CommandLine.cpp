/*
 * Turns the process's arguments into decisions made before or instead of normal window use.
 * ProgramOptionOf looks at the first argument alone, with the usage text and the error line as its
 * answers. ParseCommandLine splits the whole text into a CommandLineRequest, and the functions
 * after it only read that request: which scheme to use, whether it names a multicart file, and
 * whether it runs unattended.
 */
#include "shell/CommandLine.h"

#include "catalogue/SchemeCatalogue.h"

#include <algorithm>
#include <cctype>

namespace {

// A fixed set of characters, so the result depends on no locale and is defined for negative char
// values too.
bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The result is a view into the caller's text and must not outlive it; text of blanks alone gives
// an empty view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Changes only a to z; other bytes, such as those of UTF-8 letters, pass through untouched.
std::string UpperCase(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; });
    return upper;
}

} // namespace

// The comparison is exact, including letter case. The test for a leading dash has to come after
// the known options, or it would report those as Unknown as well.
ProgramOption ProgramOptionOf(std::string_view firstArgument) {
    if (firstArgument == "--help" || firstArgument == "-h")
        return ProgramOption::Help;
    if (firstArgument == "--version")
        return ProgramOption::Version;
    if (!firstArgument.empty() && firstArgument.front() == '-')
        return ProgramOption::Unknown;
    return ProgramOption::None;
}

std::string ProgramUsage(std::string_view programName) {
    const std::string name(programName);
    return "usage: " + name +
           " [ROM-FILE [-AV] [-ID] [-BS=SCHEME]]\n"
           "       " +
           name +
           " FILE.mul\n"
           "       " +
           name +
           " --help | --version\n"
           "\n"
           "Without arguments the window opens with the last ROM. With a ROM file it is sent to the\n"
           "cartridge and the program ends, printing the last status line:\n"
           "  -AV         verify after the download\n"
           "  -ID         send only the sectors that differ from what the cartridge holds\n"
           "  -BS=SCHEME  the bankswitching scheme (F8, F6SC, ...); it must come last\n"
           "A .mul file opens on the Multicart tab.\n"
           "\n"
           "exit status: 0 done, 1 the download or verify failed, 2 wrong usage, 3 no cartridge found\n";
}

std::string UnknownOptionLine(std::string_view programName, std::string_view argument) {
    const std::string option(argument);
    // The upper-case copy serves the comparison only, so "-av" is recognised while the message
    // shows the argument as it was typed.
    const std::string upper = UpperCase(argument);
    // The download's options belong after the ROM path.
    if (upper == "-AV" || upper == "-ID" || upper.starts_with("-BS="))
        return std::string(programName) + ": " + option + " needs a ROM file before it";
    return std::string(programName) + ": unknown option '" + option + "'";
}

CommandLineRequest ParseCommandLine(std::string_view text) {
    CommandLineRequest request;
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty())
        return request;
    request.commandLineMode = true;

    // The dash must follow a blank, so a hyphen within a name stays in the path: "a-b.bin -AV" is
    // split at index 7.
    const std::size_t optionStart = trimmed.find(" -");
    if (optionStart == std::string_view::npos) {
        request.romPath = trimmed;
        return request;
    }
    request.romPath = Trim(trimmed.substr(0, optionStart));
    // Upper-casing makes the options and the scheme code independent of letter case. The path is
    // taken out before this, since its case can matter to the file system.
    const std::string options = UpperCase(Trim(trimmed.substr(optionStart)));

    request.autoVerifyRequest = options.find("-AV") != std::string::npos;
    request.incrementalRequest = options.find("-ID") != std::string::npos;
    // The code runs to the end of the options, so "-BS=" has to come last.
    if (const std::size_t scheme = options.find("-BS="); scheme != std::string::npos) {
        // The match contains its own equals sign, so this search cannot fail. In "-AV -BS=F8" the
        // match starts at 4, the sign is at 7 and the code is "F8".
        const std::size_t equals = options.find('=', scheme);
        request.schemeCode = Trim(std::string_view(options).substr(equals + 1));
    }
    return request;
}

int CommandLineSchemePosition(const CommandLineRequest& request, std::uint64_t romSize,
                              std::optional<int> detectedPosition) {
    // A given code outranks both detection and size, even when it names no scheme.
    if (!request.schemeCode.empty())
        return SchemeCatalogue::PositionForType(request.schemeCode).value_or(0);
    return detectedPosition.value_or(SchemeCatalogue::PositionForSize(romSize));
}

bool NamesMulticartInfoFile(const CommandLineRequest& request) {
    const std::string& path = request.romPath;
    // The length is tested first because path.size() - 4 would wrap round for a shorter path.
    if (!request.commandLineMode || path.size() < 4)
        return false;
    std::string extension = path.substr(path.size() - 4);
    // The cast matters: std::tolower is undefined for negative values other than EOF, which a
    // plain char can hold.
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".mul";
}

// "game.bin" gives true; "GAME.MUL" and an empty command line give false, as both need the window.
bool RunsUnattended(const CommandLineRequest& request) {
    return request.commandLineMode && !NamesMulticartInfoFile(request);
}
