#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

/// The bytes of the cartridge's frames, shared by the host and the simulated cartridge.
namespace CartridgeFrames {

inline constexpr std::size_t kSectorSize = 256;
inline constexpr int kSectorCount = 2048; ///< 512 KiB of flash
inline constexpr std::uint8_t kLeadByte = 0x01;
inline constexpr std::uint8_t kWriteSectorCommand = 0x00;
inline constexpr std::uint8_t kReadSectorCommand = 0x01;
inline constexpr std::uint8_t kIdentifyCommand = 0x02;
inline constexpr std::uint8_t kAcknowledgement = 0x01;
inline constexpr std::uint8_t kReadAccepted = 0xFE;
inline constexpr std::uint8_t kWriteRejected = 0x7C;

inline constexpr std::size_t kWriteFrameSize = 5 + kSectorSize + 1;
inline constexpr std::size_t kReadRequestSize = 5;
inline constexpr std::size_t kReadBlockSize = kSectorSize + 1; ///< data and their checksum

using Sector = std::span<const std::uint8_t, kSectorSize>;
using WriteFrame = std::array<std::uint8_t, kWriteFrameSize>;
using ReadRequest = std::array<std::uint8_t, kReadRequestSize>;

/// Plain XOR of the bytes, starting from 0: the only checksum the cartridge knows.
std::uint8_t XorChecksum(std::span<const std::uint8_t> bytes);

/// Lead, command, sector high and low, device code, the 256 bytes, and the XOR of offsets 2 to 260.
WriteFrame BuildWriteFrame(std::uint16_t sector, std::uint8_t deviceCode, Sector data);
/// Lead, command, sector high and low, and the XOR of the sector's two bytes.
ReadRequest BuildReadRequest(std::uint16_t sector);

} // namespace CartridgeFrames
