#pragma once
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

/// The text with its letters in lower case, byte by byte (the system's 8-bit text in the C locale),
/// for comparisons that ignore letter case: file endings, search words.
inline std::string LowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}
