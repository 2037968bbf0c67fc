/*
 * Gives each record column its table name, finds a column from a name, and supplies the column
 * lists that loops over a record walk.
 */
#include "database/RomRecord.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::array<RomColumn, kRomColumnCount> kColumns{
    RomColumn::MD5,     RomColumn::Name,        RomColumn::Type,           RomColumn::Manufacturer,
    RomColumn::ModelNo, RomColumn::Note,        RomColumn::LeftDifficulty, RomColumn::RightDifficulty,
    RomColumn::Left,    RomColumn::Right,       RomColumn::Format,         RomColumn::Rarity,
    RomColumn::CPU,     RomColumn::HmoveBlanks, RomColumn::XStart,         RomColumn::YStart,
    RomColumn::Width,   RomColumn::Height,      RomColumn::FrameRate,
};

// Indexed by enum value, so the order must match RomColumn: RomColumn::Note is 5 and kNames[5] is
// "Note".
constexpr std::array<std::string_view, kRomColumnCount> kNames{
    "MD5",     "Name",        "Type",           "Manufacturer",
    "ModelNo", "Note",        "LeftDifficulty", "RightDifficulty",
    "Left",    "Right",       "Format",         "Rarity",
    "CPU",     "HmoveBlanks", "XStart",         "YStart",
    "Width",   "Height",      "FrameRate",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // The casts matter because std::tolower is undefined for a negative char.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::string_view ColumnName(RomColumn column) {
    return kNames[std::size_t(column)];
}

std::span<const RomColumn, kRomColumnCount> AllRomColumns() {
    return kColumns;
}

std::span<const RomColumn, kRomColumnCount - 1> RomColumnsWithoutMd5() {
    // Skips element 0, so MD5 must stay first in kColumns.
    return std::span<const RomColumn, kRomColumnCount>(kColumns).subspan<1>();
}

std::optional<RomColumn> ColumnNamed(std::string_view name) {
    for (RomColumn column : kColumns)
        if (SameIgnoringCase(ColumnName(column), name))
            return column;
    // Reached for an empty or unknown name, since no column name equals it.
    return std::nullopt;
}
