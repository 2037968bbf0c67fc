// The frame bytes as the cartridge expects them.
#include "cart/CartridgeFrames.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace CartridgeFrames;

// A frame is five header bytes, 256 data bytes at 5 to 260 and the checksum at 261.
TEST(CartridgeFrames, WriteFrameCarriesSectorDeviceCodeDataAndTheirXor) {
    std::array<std::uint8_t, kSectorSize> zeros{};
    const WriteFrame frame = BuildWriteFrame(0x0123, 0x02, zeros);
    EXPECT_EQ(std::vector<std::uint8_t>(frame.begin(), frame.begin() + 5),
              (std::vector<std::uint8_t>{0x01, 0x00, 0x01, 0x23, 0x02}));
    EXPECT_TRUE(std::all_of(frame.begin() + 5, frame.begin() + 261, [](std::uint8_t b) { return b == 0; }));
    // 0x01 ^ 0x23 ^ 0x02 is 0x20; counting the lead and command bytes in would give 0x21.
    EXPECT_EQ(frame[261], 0x20);

    // The lead and command bytes stay out of the checksum; the data go in.
    std::array<std::uint8_t, kSectorSize> counting{};
    std::iota(counting.begin(), counting.end(), std::uint8_t(0));
    counting[7] = 0xA5;
    const WriteFrame other = BuildWriteFrame(2047, 15, counting);
    EXPECT_EQ(other[2], 0x07);
    EXPECT_EQ(other[3], 0xFF);
    EXPECT_EQ(other[4], 15);
    // The 7 cancels the value that 0xA5 replaced, and the whole comes to 0x55.
    EXPECT_EQ(other[261], std::uint8_t(0x07 ^ 0xFF ^ 15 ^ 7 ^ 0xA5)); // 0..255 XOR to 0
}

TEST(CartridgeFrames, ReadRequestIsLeadCommandSectorAndSectorXor) {
    struct Case {
        std::uint16_t sector;
        ReadRequest bytes;
    };
    // The sector goes high byte first: 2047 is 0x07FF and 0x07 ^ 0xFF is 0xF8, while the equal
    // halves of 0x0808 cancel to 0.
    for (const Case& c : {Case{8, {0x01, 0x01, 0x00, 0x08, 0x08}}, Case{2047, {0x01, 0x01, 0x07, 0xFF, 0xF8}},
                          Case{0x0808, {0x01, 0x01, 0x08, 0x08, 0x00}}}) {
        SCOPED_TRACE(c.sector);
        EXPECT_EQ(BuildReadRequest(c.sector), c.bytes);
    }
}

} // namespace
