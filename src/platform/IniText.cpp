/*
 * Classifies one line of an INI text and returns views into it, so a result is valid only while
 * the caller's text lives. Blanks are not trimmed here.
 */
#include "platform/IniText.h"

#include <algorithm>

namespace IniText {

bool SameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

std::optional<std::string_view> SectionName(std::string_view line) {
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    // Text after the first ']' is ignored: "[a]b" gives "a". Without a ']' the rest of the line is
    // the name.
    const std::size_t close = line.find(']');
    return line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
}

std::optional<std::pair<std::string_view, std::string_view>> SplitEntry(std::string_view line) {
    if (line.empty() || line.front() == '[' || line.front() == ';' || line.front() == '#')
        return std::nullopt;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return std::nullopt;
    return std::pair{line.substr(0, equals), line.substr(equals + 1)};
}

} // namespace IniText
