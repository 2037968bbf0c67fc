#pragma once
#include "multicart/MulticartSelection.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// The size of the bank that holds the menu program and its data: the last bank of a template.
inline constexpr std::size_t kMenuBankSize = 4096;
/// Where in the menu bank the TV byte and the entry count lie.
inline constexpr std::size_t kTvByteOffset = 0x7FE;
inline constexpr std::size_t kEntryCountOffset = 0x7FF;
/// The largest image: 128 slots of 4096 bytes (the cartridge's whole flash).
inline constexpr std::size_t kLargestMulticartImage = 524288;

/// One entry as the image takes it: the name the menu shows and the ROM's bytes (at most one slot).
struct MulticartImageEntry {
    std::string menuName;
    std::vector<std::uint8_t> rom;
};

/// Where the menu bank starts in a template (and in the image) of type.
std::size_t MenuBankOffset(const MulticartType& type);

/// The multicart image: the template (exactly one slot long) with the entries' names, the TV byte and
/// the count patched into its menu bank, followed by one slot per entry, each filled with its ROM
/// repeated. Entries beyond the type's count are left out; so is a ROM longer than a slot would be cut.
std::vector<std::uint8_t> AssembleMulticartImage(const MulticartType& type,
                                                 std::span<const std::uint8_t> menuTemplate,
                                                 std::span<const MulticartImageEntry> entries, TvStandard tv);
