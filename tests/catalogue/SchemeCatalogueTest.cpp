/*
 * Pins down the table of 22 bankswitching schemes, each known by its position in the list, and the
 * lookups around it. A stored type string or a file size leads to a position; a position leads to
 * a type string, a device code and whether a change is stored. The two directions are not exact
 * inverses, because several type strings share a position.
 */
#include "catalogue/SchemeCatalogue.h"

#include <gtest/gtest.h>

namespace {

using namespace SchemeCatalogue;

TEST(SchemeCatalogue, LabelsAreTheTwentyTwoInListOrder) {
    const std::vector<std::string> labels = Labels();
    ASSERT_EQ(labels.size(), 22u);
    EXPECT_EQ(labels.front(), "4K (None)   (2K/4K)");
    EXPECT_EQ(labels[13], "3E (3F with 32K RAM)   (8K-512K)");
    EXPECT_EQ(labels[20], "FE (Robot Tank & Decathlon)");
    EXPECT_EQ(labels.back(), "AR (Arcadia Supercharger)");
    // Each entry's position must equal its index, so that a list selection can be used directly to
    // index the table.
    for (int position = 0; position < kSchemeCount; ++position)
        EXPECT_EQ(Schemes()[std::size_t(position)].position, position);
}

// An empty type yields no position, which lets identification go on to its other sources, while an
// unknown type settles on 0.
TEST(SchemeCatalogue, PositionForType) {
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"4K", 0},
        {"2K", 0},
        {"1K", 0},
        {"MC", 1},
        {"F8", 2},
        {"F8SC", 3},
        {"MCF8", 4},
        {"F6", 5},
        {"F6SC", 6},
        {"MCF6", 7},
        {"F4", 8},
        {"F4SC", 9},
        {"MCF4", 10},
        {"EF", 11},
        {"3F", 12},
        {"3E", 13},
        {"FA", 14},
        {"FASC", 14},
        {"CV", 15},
        {"UA", 16},
        {"F0", 17},
        {"E0", 18},
        {"E7", 19},
        {"FE", 20},
        {"AR", 21},
        // Byte for byte and case-sensitive: anything else non-empty is position 0.
        {"f8", 0},
        {"F8 ", 0},
        {"XYZ", 0},
        {"4k", 0},
        {"", std::nullopt},
    };
    for (const auto& [type, position] : cases)
        EXPECT_EQ(PositionForType(type), position) << "type \"" << type << "\"";
}

TEST(SchemeCatalogue, TypeStringDeviceCodeAndStoredOnChangeByPosition) {
    struct Row {
        int position;
        std::string_view type;
        int deviceCode;
        bool stored;
    };
    // Device codes follow the position only from 16 on: position 1 has code 12 and position 14 has
    // code 5. Positions outside the table return 0, the same code as 4K, so only the empty type
    // string tells them apart.
    const std::vector<Row> rows = {
        {0, "4K", 0, false},
        {1, "MC", 12, true},
        {2, "F8", 1, true},
        {3, "F8SC", 8, true},
        {4, "MCF8", 7, true},
        {5, "F6", 2, true},
        {6, "F6SC", 9, true},
        {7, "MCF6", 4, true},
        {8, "F4", 3, true},
        {9, "F4SC", 10, true},
        {10, "MCF4", 11, true},
        {11, "EF", 13, true},
        {12, "3F", 6, true},
        {13, "3E", 15, true},
        {14, "FA", 5, true},
        {15, "CV", 14, true},
        {16, "UA", 16, false},
        {17, "F0", 17, false},
        {18, "E0", 18, false},
        {19, "E7", 19, false},
        {20, "FE", 20, false},
        {21, "AR", 21, false},
        // Outside the table, a list without a selection included.
        {kNoSelection, "", 0, false},
        {22, "", 0, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(TypeStringFor(row.position), row.type) << "position " << row.position;
        EXPECT_EQ(DeviceCodeFor(row.position), row.deviceCode) << "position " << row.position;
        EXPECT_EQ(StoredOnChange(row.position), row.stored) << "position " << row.position;
    }
}

// Going from type to position and back loses the SC: FASC leads to 14, and 14 gives FA.
TEST(SchemeCatalogue, FascSelectsFaAndStoresFa) {
    const std::optional<int> position = PositionForType("FASC");
    ASSERT_EQ(position, 14);
    EXPECT_EQ(TypeStringFor(*position), "FA");
}

TEST(SchemeCatalogue, PositionForSizeOnlyForTheThreeExactSizes) {
    // One byte either way is enough to miss: 8191 and 8193 both give 0, as does 12288.
    const std::vector<std::pair<std::uint64_t, int>> cases = {
        {8192, 2}, {16384, 5}, {32768, 8}, {0, 0},     {2048, 0},   {4096, 0},
        {8191, 0}, {8193, 0},  {12288, 0}, {65536, 0}, {524288, 0},
    };
    for (const auto& [size, position] : cases)
        EXPECT_EQ(PositionForSize(size), position) << size << " bytes";
}

} // namespace
