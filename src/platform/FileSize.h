#pragma once
#include <cstdint>
#include <string>

/// The size of the file in bytes; 0 when the path is empty or names no regular file.
std::uint64_t FileSizeOf(const std::string& path);
