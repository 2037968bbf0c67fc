#pragma once
#include <cstdint>
#include <string>
#include <vector>

/// A picture of 0xRRGGBB pixels, row after row.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

/// The picture as the bytes of a PNG file (8-bit RGB).
std::vector<std::uint8_t> EncodePng(const RgbPicture& picture);
/// Writes the picture as a PNG file, replacing path in one step; false, with the system's cause, on failure.
bool WritePngFile(const std::string& path, const RgbPicture& picture, std::string& cause);
