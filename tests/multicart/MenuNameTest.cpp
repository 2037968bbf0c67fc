/*
 * Checks how a ROM path or a typed text becomes a menu name, and how that name becomes the 13
 * bytes of its encoded form. Deriving and editing both give upper-case text of at most 13
 * characters; encoding turns each character into a code and rotates the codes left by one. The
 * tests share no state and run through tables of inputs, naming the failing input in the message.
 */
#include "multicart/MenuName.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Z has index 26 and so code 130; the last character, the hyphen, has index 42 and code 210, which
// still fits a byte.
TEST(MenuCharacterSet, CodesAreFiveTimesTheIndex) {
    // A one-character name: its code is the last of the 13 bytes (rotated left by one), the rest 0.
    ASSERT_EQ(MenuCharacterSet.size(), 43u);
    const std::vector<std::pair<char, int>> cases = {
        {' ', 0},   {'A', 5},   {'Z', 130}, {'*', 135}, {'=', 140},      {'0', 145},
        {'9', 190}, {'_', 195}, {'(', 200}, {')', 205}, {'-', 210},      {'a', 5}, // upper-cased first
        {'.', 0},   {'!', 0},   {'\0', 0},  {'~', 0},   {char(0xC4), 0},           // none: like a blank
    };
    for (const auto& [c, code] : cases) {
        EncodedMenuName expected{};
        expected[12] = std::uint8_t(code);
        EXPECT_EQ(EncodeMenuName(std::string(1, c)), expected)
            << "character " << int(static_cast<unsigned char>(c));
    }
    // Every drawable character has a code of its own.
    std::set<std::uint8_t> codes;
    for (const char c : MenuCharacterSet)
        codes.insert(EncodeMenuName(std::string(1, c))[12]);
    EXPECT_EQ(codes.size(), MenuCharacterSet.size());
}

TEST(DeriveMenuName, FromPaths) {
    // Folder and last extension go first, then undrawable characters turn into blanks: "Tank Duel
    // [!]" keeps its 13 characters and ends in four blanks. Inner dots become blanks too, and
    // leading blanks stay.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"C:\\ROMS\\Garden Maze Runner.bin", "GARDEN MAZE R"},
        {"D:\\x\\Tank Duel [!].bin", "TANK DUEL    "},
        {"Sky-Hop (1983).bin", "SKY-HOP (1983"},
        {"duel.bin", "DUEL"},
        {"/home/me/roms/duel.bin", "DUEL"},
        {"C:/mixed\\seps/duel.bin", "DUEL"},
        {"my.game.alt.bin", "MY GAME ALT"},
        {"Abcdefghijklmnopqrstuvwxyz0123456789ABCD.bin", "ABCDEFGHIJKLM"},
        {"noextension", "NOEXTENSION"},
        {".bin", ""},
        {"C:", ""},
        {"", ""},
        {"  lead.bin", "  LEAD"},
        {std::string("caf\xE9.bin"), "CAF "},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(DeriveMenuName(path), name) << "path \"" << path << "\"";
}

TEST(NormaliseEditedMenuName, TypedTexts) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Jump!", "JUMP "},
        {"tank.duel", "TANK"},
        {"a/b", "B"},
        {"   x", "   X"},
        {"c:drive", "DRIVE"},
        // Cut to 13 before the last dot is looked for: the dot after character 13 is gone already.
        {"abcdefghijklmnop.q", "ABCDEFGHIJKLM"},
    };
    for (const auto& [typed, name] : cases)
        EXPECT_EQ(NormaliseEditedMenuName(typed), name) << "typed \"" << typed << "\"";
}

TEST(EncodeMenuName, RotatesTheCodesLeftByOne) {
    // DUEL has the codes 20, 105, 25 and 60; the rotation moves the 20 to the last byte.
    // Characters after the thirteenth are ignored.
    const std::vector<std::pair<std::string, EncodedMenuName>> cases = {
        {"DUEL", {105, 25, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20}},
        {"duel", {105, 25, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20}},
        {"ABCDEFGHIJKLMNOP", {10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 5}},
        {"A.B\xC1-", {0, 10, 0, 210, 0, 0, 0, 0, 0, 0, 0, 0, 5}},
        {"0=*_()", {140, 135, 195, 200, 205, 0, 0, 0, 0, 0, 0, 0, 145}},
        {"", {}},
        {"             ", {}},
    };
    for (const auto& [name, encoded] : cases)
        EXPECT_EQ(EncodeMenuName(name), encoded) << "name \"" << name << "\"";
}

} // namespace
