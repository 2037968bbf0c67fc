#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

/// Every byte the cartridge takes and gives, written down from the cartridge's side. The simulator
/// shares none of this with the host's code on purpose: a wrong byte or checksum on either side must
/// show up as a failed exchange, not pass because both sides made the same mistake.
namespace CartWire {

inline constexpr std::size_t kSectorBytes = 256;
inline constexpr int kSectors = 2048; ///< 512 KiB of flash
inline constexpr std::size_t kFlashBytes = kSectorBytes * std::size_t(kSectors);

// Requests: a lead byte, then the command.
inline constexpr std::uint8_t kLead = 0x01;
inline constexpr std::uint8_t kWrite = 0x00;
inline constexpr std::uint8_t kRead = 0x01;
inline constexpr std::uint8_t kIdentify = 0x02;

/// Lead, command.
inline constexpr std::size_t kIdentifyBytes = 2;
/// Lead, command, sector high, sector low, device code, the sector's bytes, checksum.
inline constexpr std::size_t kWriteBytes = 5 + kSectorBytes + 1;
/// Lead, command, sector high, sector low, checksum.
inline constexpr std::size_t kReadBytes = 5;

// Answers.
inline constexpr std::uint8_t kIdentifyStatus = 0x01;
inline constexpr std::uint8_t kNotWritten = 0x7C;  ///< any other answer to a write means taken
inline constexpr std::uint8_t kReadFollows = 0xFE; ///< then the sector's bytes and their checksum
inline constexpr std::uint8_t kReadRefused = 0x00;
/// What the host sends once it has taken a sector's bytes or an identify reply.
inline constexpr std::uint8_t kHostAck = 0x01;

/// The cartridge's only checksum: the bytes XORed together, starting from zero.
inline std::uint8_t Checksum(std::span<const std::uint8_t> bytes) {
    std::uint8_t sum = 0;
    for (const std::uint8_t byte : bytes)
        sum = std::uint8_t(sum ^ byte);
    return sum;
}

} // namespace CartWire
