#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The 19 columns of table ROMIMAGES, in the order of a RomRecord.
enum class RomColumn {
    MD5,
    Name,
    Type,
    Manufacturer,
    ModelNo,
    Note,
    LeftDifficulty,
    RightDifficulty,
    Left,
    Right,
    Format,
    Rarity,
    CPU,
    HmoveBlanks,
    XStart,
    YStart,
    Width,
    Height,
    FrameRate,
};

inline constexpr std::size_t kRomColumnCount = 19;

/// The column's name in table ROMIMAGES.
std::string_view ColumnName(RomColumn column);
/// Every column in record order.
std::span<const RomColumn, kRomColumnCount> AllRomColumns();
/// The 18 columns other than MD5, in record order.
std::span<const RomColumn, kRomColumnCount - 1> RomColumnsWithoutMd5();
/// The column of that name; letter case is ignored, as the store ignores it in column names.
std::optional<RomColumn> ColumnNamed(std::string_view name);

/// One ROMIMAGES row held in memory: 19 texts, all empty at first.
struct RomRecord {
    std::array<std::string, kRomColumnCount> fields;

    std::string& operator[](RomColumn column) { return fields[std::size_t(column)]; }
    const std::string& operator[](RomColumn column) const { return fields[std::size_t(column)]; }
    bool operator==(const RomRecord&) const = default;
};
