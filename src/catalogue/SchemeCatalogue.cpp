/*
 * Keeps the bankswitching schemes in one constant table and looks them up by type text or by
 * position. Text lookups scan the rows and give a position; position lookups go through one range
 * check. The choice by size names its positions as literals, so it has to change along with the
 * table's order.
 */
#include "catalogue/SchemeCatalogue.h"

namespace SchemeCatalogue {
namespace {

// A row's index must equal its position field: SchemeAt indexes the table, while PositionNamedBy
// returns the field. Device codes follow their own numbering; position 1 has 12.
constexpr std::array<BankswitchScheme, kSchemeCount> kSchemes{{
    {0, "4K (None)   (2K/4K)", "4K", {"2K", "1K"}, 0, false},
    {1, "4K Multicart   (8K-512K)", "MC", {}, 12, true},
    {2, "F8   (8K)", "F8", {}, 1, true},
    {3, "F8 Superchip   (8K)", "F8SC", {}, 8, true},
    {4, "F8 Multicart   (16K-512K)", "MCF8", {}, 7, true},
    {5, "F6   (16K)", "F6", {}, 2, true},
    {6, "F6 Superchip   (16K)", "F6SC", {}, 9, true},
    {7, "F6 Multicart   (32K-512K)", "MCF6", {}, 4, true},
    {8, "F4   (32K)", "F4", {}, 3, true},
    {9, "F4 Superchip   (32K)", "F4SC", {}, 10, true},
    {10, "F4 Multicart   (64K-512K)", "MCF4", {}, 11, true},
    {11, "EF   (64K)", "EF", {}, 13, true},
    {12, "3F (Tigervision)   (8K-512K)", "3F", {}, 6, true},
    {13, "3E (3F with 32K RAM)   (8K-512K)", "3E", {}, 15, true},
    {14, "FA (CBS)   (12K)", "FA", {"FASC"}, 5, true},
    {15, "CV (Commavid)   (2K)", "CV", {}, 14, true},
    {16, "UA Limited   (8K)", "UA", {}, 16, false},
    {17, "F0 (Megaboy)", "F0", {}, 17, false},
    {18, "E0 (Parker Brothers)", "E0", {}, 18, false},
    {19, "E7 (M-Network)", "E7", {}, 19, false},
    {20, "FE (Robot Tank & Decathlon)", "FE", {}, 20, false},
    {21, "AR (Arcadia Supercharger)", "AR", {}, 21, false},
}};

const BankswitchScheme* SchemeAt(int position) {
    // Catches kNoSelection (-1) as well; the callers turn the null into an empty text, false or 0.
    if (position < 0 || position >= kSchemeCount)
        return nullptr;
    return &kSchemes[std::size_t(position)];
}

} // namespace

std::span<const BankswitchScheme> Schemes() {
    return kSchemes;
}

std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    labels.reserve(kSchemes.size());
    for (const BankswitchScheme& scheme : kSchemes)
        labels.emplace_back(scheme.label);
    return labels;
}

std::optional<int> PositionNamedBy(std::string_view type) {
    if (type.empty())
        return std::nullopt;
    for (const BankswitchScheme& scheme : kSchemes) {
        if (scheme.typeString == type)
            return scheme.position;
        // "FASC" gives 14 here, but TypeStringFor(14) gives "FA", so an extra string does not
        // survive the round trip.
        for (std::string_view extra : scheme.extraTypeStrings)
            if (!extra.empty() && extra == type)
                return scheme.position;
    }
    return std::nullopt;
}

std::optional<int> PositionForType(std::string_view type) {
    if (type.empty())
        return std::nullopt;
    // A text that matches no row, such as "XX", becomes 0 here and looks the same as "4K";
    // PositionNamedBy keeps the two apart.
    return PositionNamedBy(type).value_or(0);
}

std::string_view TypeStringFor(int position) {
    const BankswitchScheme* scheme = SchemeAt(position);
    return scheme ? scheme->typeString : std::string_view();
}

bool StoredOnChange(int position) {
    const BankswitchScheme* scheme = SchemeAt(position);
    return scheme && scheme->storedOnChange;
}

std::uint8_t DeviceCodeFor(int position) {
    const BankswitchScheme* scheme = SchemeAt(position);
    // Position 0 has device code 0 too, so the result alone does not reveal a missing selection.
    return scheme ? scheme->deviceCode : 0;
}

int PositionForSize(std::uint64_t size) {
    // Only exact sizes match: 8192 gives 2 (F8), but 8193 gives 0.
    switch (size) {
    case 8192:
        return 2;
    case 16384:
        return 5;
    case 32768:
        return 8;
    default:
        return 0;
    }
}

} // namespace SchemeCatalogue
