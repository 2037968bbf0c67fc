#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

/// The built-in menu template of the multicart type with this slot size (4096, 8192, 16384 or
/// 32768 bytes); empty for any other size.
std::span<const std::uint8_t> BuiltInMenuTemplate(std::size_t slotSize);
