#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

/// The characters the menu program can draw; a character's code is five times its index here.
inline constexpr std::string_view MenuCharacterSet = " ABCDEFGHIJKLMNOPQRSTUVWXYZ*=0123456789_()-";

/// The most characters a menu name holds.
inline constexpr std::size_t kMenuNameLength = 13;

/// A menu name as the multicart image holds it: one code per character, rotated left by one.
using EncodedMenuName = std::array<std::uint8_t, kMenuNameLength>;

/// The index of c in MenuCharacterSet, or -1 when the menu cannot draw it.
int MenuCharacterIndex(char c);

/// The menu name for a ROM file: its upper-cased file name, cut to 13 characters,
/// with every character the menu cannot draw turned into a blank.
std::string DeriveMenuName(std::string_view path);

/// The menu name kept after the user typed text into a menu name cell.
std::string NormaliseEditedMenuName(std::string_view text);

/// The 13 bytes the image holds for a name; characters without an index encode as 0, like a blank.
EncodedMenuName EncodeMenuName(std::string_view name);
