#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// One bankswitching scheme the cartridge can emulate, named everywhere by its list position.
struct BankswitchScheme {
    int position;
    std::string_view label;      ///< shown in the scheme lists; three blanks before the size
    std::string_view typeString; ///< the canonical `Type` value of the ROM database
    std::array<std::string_view, 2> extraTypeStrings; ///< further `Type` values for this position
    std::uint8_t deviceCode;                          ///< sent to the cartridge in every write-sector frame
    bool storedOnChange; ///< choosing it on the ROM page writes the type string into the record
};

/// The fixed catalogue of the 22 schemes and its lookups; none of them fails.
namespace SchemeCatalogue {

inline constexpr int kSchemeCount = 22;
/// The value of a list without a selection.
inline constexpr int kNoSelection = -1;

/// The whole table in position order.
std::span<const BankswitchScheme> Schemes();

/// The 22 labels in position order, as the scheme lists show them.
std::vector<std::string> Labels();

/// The position whose type string or extra type strings equal type, case-sensitively.
/// An empty type has no position; a type that matches no row gives position 0.
std::optional<int> PositionForType(std::string_view type);
/// The same, but a type that matches no row has no position either.
std::optional<int> PositionNamedBy(std::string_view type);

/// The canonical type string of a position; empty for a position outside the table.
std::string_view TypeStringFor(int position);

/// Whether choosing the position on the ROM page stores its type string; no for a position outside the table.
bool StoredOnChange(int position);

/// The device code of a position; 0 when the list has no selection (or the position is outside the table).
std::uint8_t DeviceCodeFor(int position);

/// The position offered for an image without a known type: by its exact size, else 0.
int PositionForSize(std::uint64_t size);

} // namespace SchemeCatalogue
