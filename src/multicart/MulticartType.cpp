/*
 * Holds the fixed table of multicart types and answers lookups by list position or list text, plus
 * the size rules for choosing ROM files. Pointers and spans handed out refer to constant static
 * data, so they stay valid for the whole run and callers do not free them.
 */
#include "multicart/MulticartType.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view kRegisteredSuffix = " Morravine Multi-Cart";

// Each row's first value must equal its place in the array: MulticartTypeNamed returns that value,
// and MulticartTypeAt uses it as an index.
constexpr std::array<MulticartType, 4> kTypes{{
    {0, "4K", 127, 4096, 0, "", "MultiCart.bin", "2K/4K Morravine Multi-Cart", "MC",
     "Rom Images > 4K can not be selected into a multicart of type 1K/2K/4K."},
    {1, "F8", 63, 8192, 8192, "F8", "MultiCartF8.bin", "F8 Morravine Multi-Cart", "MCF8",
     "F8 multicarts can only hold 1K/2K/4K or 8K(F8) ROMs."},
    {2, "F6", 31, 16384, 16384, "F6", "MultiCartF6.bin", "F6 Morravine Multi-Cart", "MCF6",
     "F6 multicarts can only hold 1K/2K/4K or 16K(F6) ROMs."},
    {3, "F4", 15, 32768, 32768, "F4", "MultiCartF4.bin", "F4 Morravine Multi-Cart", "MCF4",
     "F4 multicarts can only hold 1K/2K/4K or 32K(F4) ROMs."},
}};

// The build stops if a registered name in the table lacks the common ending.
static_assert(std::ranges::all_of(kTypes, [](const MulticartType& type) {
    return type.registeredName.ends_with(kRegisteredSuffix);
}));

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

std::span<const MulticartType> MulticartTypes() {
    return kTypes;
}

const MulticartType* MulticartTypeAt(int index) {
    if (index < 0 || index >= int(kTypes.size()))
        return nullptr;
    return &kTypes[std::size_t(index)];
}

std::optional<int> MulticartTypeNamed(std::string_view text) {
    // The whole text must match: "f8" gives 1, while "F8 " with a trailing space gives nothing.
    for (const MulticartType& type : kTypes)
        if (std::ranges::equal(type.listText, text, {}, LowerAscii, LowerAscii))
            return type.index;
    return std::nullopt;
}

RomSizeFilter RomSizeFilterFor(const MulticartType& type) {
    if (type.ownRomSize == 0)
        return {2048, 4096};
    return {type.ownRomSize, 0};
}

bool RomSizeFilterLists(const RomSizeFilter& filter, std::uint64_t bytes) {
    // Rounds up, so 3073 bytes count as 4 KiB and are listed, while 4097 bytes count as 5 and are
    // not.
    const std::uint64_t kib = (bytes + 1023) / 1024;
    const auto listed = [kib](std::size_t size) { return size != 0 && kib == size / 1024; };
    return kib == 0 || kib == 1 || kib == 2 || kib == 4 || listed(filter.first) || listed(filter.second);
}
