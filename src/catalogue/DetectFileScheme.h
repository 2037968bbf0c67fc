#pragma once
#include "catalogue/DetectScheme.h"

#include <string>

/// DetectScheme for the file at path, read whole; unknown for a file larger than the cartridge
/// holds. Throws FileError when the file cannot be opened or read.
SchemeDetection DetectFileScheme(const std::string& path);
