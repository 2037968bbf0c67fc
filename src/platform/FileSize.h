#pragma once
#include <cstdint>
#include <string>

/// The size of the file in bytes, taken by opening it and moving to its end;
/// 0 when the path is empty or names nothing that can be opened as a file.
std::uint64_t FileSizeOf(const std::string& path);
