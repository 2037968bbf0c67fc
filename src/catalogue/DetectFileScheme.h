#pragma once
#include "catalogue/DetectScheme.h"

#include <string>

/// DetectScheme for the file at path, read whole; unknown when the file cannot be read or is larger
/// than the cartridge holds.
SchemeDetection DetectFileScheme(const std::string& path);
