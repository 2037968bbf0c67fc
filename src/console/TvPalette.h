#pragma once
#include <cstdint>

/// The colour system of a television: what a TIA colour value (hue in bits 7-4, luminance in bits 3-1) shows.
enum class ColourSystem { Ntsc, Pal };

/// 0xRRGGBB of a colour register value on a television of that standard; bit 0 plays no part.
std::uint32_t TvColour(ColourSystem standard, std::uint8_t colourValue);
