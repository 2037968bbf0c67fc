#pragma once
#include <cstdint>
#include <string>
#include <vector>

/// Writes LastImage.bin and LastImage.known into folder for a cartridge known to hold image in
/// every sector image covers (the rest of LastImage.bin zero and unknown).
void WriteLastImageRecord(const std::string& folder, const std::vector<std::uint8_t>& image);

/// The sectors that LastImage.bin and LastImage.known in folder claim and flash does not hold;
/// none when there is no LastImage.bin.
std::vector<int> FalseLastImageClaims(const std::string& folder, const std::vector<std::uint8_t>& flash);
