#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

/// What decided the scheme identification selected.
enum class SchemeChoice {
    None, ///< nothing selected: an empty path, or the lookup failed
    Type,
    LastDownloaded,
    Detected,
    Size,
};

struct ChosenScheme {
    int position;
    SchemeChoice choice;
};

/// The scheme for a ROM: the record's Type first, then the scheme remembered for the file last
/// downloaded, then what detect finds in the content (no detect: not asked), then the size.
ChosenScheme ChooseScheme(std::string_view type, std::optional<int> remembered,
                          const std::function<std::optional<int>()>& detect, std::uint64_t size);

/// How the scheme was chosen, in a word: "database", "last download", "detected", "size"; empty for None.
std::string_view SchemeChoiceText(SchemeChoice choice);
