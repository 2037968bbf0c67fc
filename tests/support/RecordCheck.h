#pragma once
#include "support/SimulatedCartridge.h"

#include <cstddef>
#include <string>

/// Checks that every sector the record in folder vouches for (read as a job reads it, marker and
/// all) holds on the cartridge what that folder's LastImage.bin says; returns how many it vouches for.
std::size_t ExpectRecordTrue(const std::string& folder, const SimulatedCartridge& cart);
