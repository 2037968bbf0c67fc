#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

/// The menu program carried by the system for a slot size of 4096, 8192, 16384 or 32768 bytes: a
/// console ROM of that size whose last 4096-byte bank is the menu bank (name table at 0x000, TV byte
/// at 0x7FE, entry count at 0x7FF, program from 0x800). Empty for any other size.
std::span<const std::uint8_t> BuiltInMenuTemplate(std::size_t slotSize);
