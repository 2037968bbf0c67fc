#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

/// One of the four kinds of multicart: how many entries it holds, how large a slot is, which ROMs it
/// takes besides 1K, 2K and 4K ones, and how its image is registered.
struct MulticartType {
    int index;                        ///< position in the page's type list
    std::string_view listText;        ///< "4K", "F8", "F6", "F4"
    int entryCount;                   ///< entry rows; the table has one row more (the header)
    std::size_t slotSize;             ///< size of the menu template and of each ROM's place in the image
    std::size_t ownRomSize;           ///< the type's own ROM size; 0 for 4K
    std::string_view ownDatabaseType; ///< database type admitted besides "1K", "2K", "4K" and empty
    std::string_view templateFileName;
    std::string_view registeredName; ///< Name of the registered image
    std::string_view registeredType; ///< Type of the registered image (selects the multicart scheme)
    std::string_view wrongSizeMessage;
};

/// The pair of file sizes the ROM file chooser lets through; 0 stands for no size.
struct RomSizeFilter {
    std::size_t first;
    std::size_t second;
};

/// The type list's value when nothing is selected.
inline constexpr int kNoMulticartType = -1;
/// The most entries any multicart holds (4K); the menu bank has a name slot for each.
inline constexpr int kMaxMulticartEntries = 127;

/// The four types in list order.
std::span<const MulticartType> MulticartTypes();
/// The type at a list position; nothing for -1 or any other position outside the list.
const MulticartType* MulticartTypeAt(int index);
/// The type whose list text is text ("4K", "F8", "F6", "F4", letter case ignored).
std::optional<int> MulticartTypeNamed(std::string_view text);
/// The sizes the ROM file chooser shows for a type: 4K (2048, 4096), F8 (8192, 0), F6 (16384, 0), F4 (32768,
/// 0).
RomSizeFilter RomSizeFilterFor(const MulticartType& type);
/// Whether the ROM file chooser lists a file of that many bytes: its size in KiB as a file list shows it
/// (a remainder counts as one more KiB) is 0, 1, 2 or 4, or one of the filter's sizes in KiB.
bool RomSizeFilterLists(const RomSizeFilter& filter, std::uint64_t bytes);
