#pragma once
#include "multicart/MulticartSelection.h"

#include <cstdint>
#include <string>
#include <vector>

/// What the selection will make: how many entries of how many, how large the image, and what the
/// user may not have meant (the same ROM twice, names the menu shows alike).
struct MulticartSummary {
    int entries = 0;              ///< rows with a file: the entries of the image
    int capacity = 0;             ///< the type's entry count
    std::uint64_t imageBytes = 0; ///< the image Create writes: the menu slot and one slot per entry
    std::vector<std::string> warnings;
    /// "9 of 127 entries, 40 KiB", followed by the warnings; empty without a type.
    std::string text;
};

/// The summary of the selection as it stands; ROM files are compared by content where they can be read.
MulticartSummary SummariseSelection(const MulticartSelection& selection);

/// The menu position each entry row takes in the image (the image packs the rows holding a file in
/// table order): element row - 1 holds it, 0 for a free row.
std::vector<int> MenuPositions(const MulticartSelection& selection);
