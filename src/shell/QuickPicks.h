#pragma once
#include <string>
#include <string_view>

/// The twelve quick-pick buttons of the ROM page and their captions.
namespace QuickPicks {

inline constexpr std::size_t kCaptionLength = 20;

/// The control number of the button of quick pick number 1 to 12: 1074 to 1085.
inline constexpr int ButtonFor(int number) {
    return 1073 + number;
}

/// The file name of the path without folder and extension, cut to its first 20 characters.
std::string Caption(std::string_view path);

} // namespace QuickPicks
