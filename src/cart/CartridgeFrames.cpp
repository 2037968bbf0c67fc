/*
 * Builds the byte frames for writing and reading one sector, with sector numbers sent high byte
 * first and an XOR checksum at the end.
 */
#include "cart/CartridgeFrames.h"

#include <algorithm>

namespace CartridgeFrames {

std::uint8_t XorChecksum(std::span<const std::uint8_t> bytes) {
    std::uint8_t sum = 0;
    for (const std::uint8_t byte : bytes)
        sum ^= byte;
    return sum;
}

WriteFrame BuildWriteFrame(std::uint16_t sector, std::uint8_t deviceCode, Sector data) {
    WriteFrame frame{};
    frame[0] = kLeadByte;
    frame[1] = kWriteSectorCommand;
    frame[2] = std::uint8_t(sector >> 8);
    frame[3] = std::uint8_t(sector & 0xFF);
    frame[4] = deviceCode;
    std::ranges::copy(data, frame.begin() + 5);
    // The lead and command bytes stay out of the sum: 3 + 256 bytes from offset 2 end at 260, and
    // the checksum takes offset 261.
    frame[kWriteFrameSize - 1] = XorChecksum(std::span(frame).subspan(2, 3 + kSectorSize));
    return frame;
}

// Sector 0x0123 gives high 0x01, low 0x23 and checksum 0x22.
ReadRequest BuildReadRequest(std::uint16_t sector) {
    const std::uint8_t high = std::uint8_t(sector >> 8);
    const std::uint8_t low = std::uint8_t(sector & 0xFF);
    return {kLeadByte, kReadSectorCommand, high, low, std::uint8_t(high ^ low)};
}

} // namespace CartridgeFrames
