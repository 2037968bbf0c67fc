#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

/// Whether path names a regular file that can be opened for reading.
bool CanOpenForReading(const std::string& path);

/// Reads the regular file into buffer, at most its size; the number of bytes read, 0 when it cannot be
/// opened or read.
std::size_t ReadFileInto(const std::string& path, std::span<std::uint8_t> buffer);

/// Removes the file, or else (a folder that may not be changed can hold a file that may) empties it
/// in place: for a file whose old content must not be believed.
void WithdrawFile(const std::string& path);
