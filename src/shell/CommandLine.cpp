#include "shell/CommandLine.h"

#include "catalogue/SchemeCatalogue.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; });
    return upper;
}

} // namespace

CommandLineRequest ParseCommandLine(std::string_view text) {
    CommandLineRequest request;
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty())
        return request;
    request.commandLineMode = true;

    const std::size_t optionStart = trimmed.find(" -");
    if (optionStart == std::string_view::npos) {
        request.romPath = trimmed;
        return request;
    }
    request.romPath = Trim(trimmed.substr(0, optionStart));
    const std::string options = UpperCase(Trim(trimmed.substr(optionStart)));

    request.autoVerifyRequest = options.find("-AV") != std::string::npos;
    request.incrementalRequest = options.find("-ID") != std::string::npos;
    // The code runs to the end of the options, so "-BS=" has to come last.
    if (const std::size_t scheme = options.find("-BS="); scheme != std::string::npos) {
        const std::size_t equals = options.find('=', scheme);
        request.schemeCode = Trim(std::string_view(options).substr(equals + 1));
    }
    return request;
}

int CommandLineSchemePosition(const CommandLineRequest& request, std::uint64_t romSize,
                              std::optional<int> detectedPosition) {
    if (!request.schemeCode.empty())
        return SchemeCatalogue::PositionForType(request.schemeCode).value_or(0);
    return detectedPosition.value_or(SchemeCatalogue::PositionForSize(romSize));
}

bool NamesMulticartInfoFile(const CommandLineRequest& request) {
    const std::string& path = request.romPath;
    if (!request.commandLineMode || path.size() < 4)
        return false;
    std::string extension = path.substr(path.size() - 4);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".mul";
}
