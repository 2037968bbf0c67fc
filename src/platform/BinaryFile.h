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

/// Writes bytes to a new file beside path and renames it over path, so that path holds either its
/// old or its new content whatever happens in between. False (and path untouched) on any failure.
bool ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes);
/// The same, telling the system's cause of a failure in cause.
bool ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes, std::string& cause);
