#pragma once
#include <cstdint>
#include <span>
#include <string>

/// MD5 of a ROM file's bytes as 32 upper-case hexadecimal digits; the key of the ROM database.
using RomFingerprint = std::string;

/// Digests the whole regular file named by path, with fixed memory whatever its size. Throws FileError
/// when it is no regular file, cannot be opened or a read fails; never returns a partial fingerprint.
RomFingerprint FingerprintFile(const std::string& path);

/// The fingerprint of bytes already in memory (a file read whole for more than its fingerprint).
RomFingerprint FingerprintBytes(std::span<const std::uint8_t> bytes);
