#pragma once
#include "support/SimulatedCartridge.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// Writes LastImage.bin and LastImage.known into folder for a cartridge known to hold image in
/// every sector image covers (the rest of LastImage.bin zero and unknown).
void WriteLastImageRecord(const std::string& folder, const std::vector<std::uint8_t>& image);

/// The sectors that LastImage.bin and LastImage.known in folder claim (read as the next job reads
/// them, marker and all) and flash does not hold; none when there is no LastImage.bin.
std::vector<int> FalseLastImageClaims(const std::string& folder, const std::vector<std::uint8_t>& flash);

/// The sectors the record in folder vouches for, read as the next job reads it.
std::vector<std::size_t> KnownSectorsIn(const std::string& folder);

/// Fails the test for every sector the record in folder vouches for that the cartridge does not
/// hold; returns how many sectors it vouches for.
std::size_t ExpectRecordTrue(const std::string& folder, const SimulatedCartridge& cart);
