// The three exchanges against tessaland-cartsim (and a bare pseudo-terminal for the wire bytes).
#include "cart/CartridgeProtocol.h"
#include "support/PseudoTerminal.h"
#include "support/SimulatedCartridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using namespace CartridgeFrames;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::array<std::uint8_t, kSectorSize> Pattern(std::uint8_t seed) {
    std::array<std::uint8_t, kSectorSize> data{};
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = std::uint8_t(seed + i * 7);
    return data;
}

std::vector<std::string> Operations(const std::vector<LoggedFrame>& frames) {
    std::vector<std::string> operations;
    for (const LoggedFrame& frame : frames)
        operations.push_back(frame.operation);
    return operations;
}

// A port on a simulated cartridge, counting message dispatches.
struct Exchange {
    explicit Exchange(const std::string& devicePath) : port([this] { return ++pumps, true; }, stopwatch) {
        EXPECT_TRUE(port.Open(devicePath, true));
        port.Configure(115200);
    }
    Stopwatch stopwatch;
    int pumps = 0;
    SerialPort port;
    CartridgeProtocol protocol;
};

TEST(CartridgeProtocol, WriteSectorPutsTheFrameOnTheWireAndTheCartridgeTakesIt) {
    std::array<std::uint8_t, kSectorSize> zeros{};
    {
        PseudoTerminal far;
        Exchange exchange(far.DevicePath());
        exchange.protocol.SetDeviceCode(2);
        exchange.protocol.WriteSector(0x0123, zeros, exchange.port);
        const std::vector<std::uint8_t> wire = far.Receive(kWriteFrameSize);
        ASSERT_EQ(wire.size(), kWriteFrameSize);
        EXPECT_EQ(std::vector<std::uint8_t>(wire.begin(), wire.begin() + 5),
                  (std::vector<std::uint8_t>{0x01, 0x00, 0x01, 0x23, 0x02}));
        EXPECT_EQ(wire.back(), 0x20);
        EXPECT_TRUE(far.Receive(1, std::chrono::milliseconds(50)).empty()); // and nothing else

        exchange.protocol.WriteSector(2047, zeros, exchange.port);
        const std::vector<std::uint8_t> last = far.Receive(kWriteFrameSize);
        ASSERT_EQ(last.size(), kWriteFrameSize);
        EXPECT_EQ(last[2], 0x07);
        EXPECT_EQ(last[3], 0xFF);
    }

    SimulatedCartridge cart;
    Exchange exchange(cart.DevicePath());
    exchange.protocol.SetDeviceCode(15);
    const auto data = Pattern(3);
    EXPECT_TRUE(exchange.protocol.SendSector(2047, data, exchange.port).received);
    const std::vector<LoggedFrame> frames = cart.Frames(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].operation, "write");
    EXPECT_EQ(frames[0].sector, 2047);
    EXPECT_EQ(frames[0].deviceCode, 15);
    EXPECT_TRUE(frames[0].checksumGood);
    const std::vector<std::uint8_t> flash = cart.Flash();
    EXPECT_TRUE(std::equal(data.begin(), data.end(), flash.begin() + 2047 * 256));
}

TEST(CartridgeProtocol, SendSectorResendsUntilTheCartridgeAnswers) {
    struct Case {
        std::vector<std::string> options;
        bool received;
        std::uint8_t answer;
        std::size_t sendings;
    };
    const auto data = Pattern(9);
    for (const Case& c :
         {Case{{}, true, 0x00, 1}, Case{{"--answer-on-sending", "3"}, true, 0x00, 3},
          Case{{"--reject-at", "5"}, true, 0x7C, 1}, Case{{"--write-answer", "0x5A"}, true, 0x5A, 1},
          Case{{"--late", "250"}, true, 0x00, 1}}) {
        SCOPED_TRACE(c.options.empty() ? "plain" : c.options[0]);
        SimulatedCartridge cart(c.options);
        Exchange exchange(cart.DevicePath());
        const AnswerByte answer = exchange.protocol.SendSector(5, data, exchange.port);
        EXPECT_EQ(answer.received, c.received);
        EXPECT_EQ(answer.byte, c.answer);
        EXPECT_EQ(cart.WrittenSectors(), std::vector<int>(c.sendings, 5));
    }
}

TEST(CartridgeProtocol, SendSectorGivesUpOnASilentCartridgeAfterFiveSendings) {
    SimulatedCartridge cart({"--silent"});
    Exchange exchange(cart.DevicePath());
    const auto start = Clock::now();
    const AnswerByte answer = exchange.protocol.SendSector(0, Pattern(1), exchange.port);
    const double seconds = SecondsSince(start);
    EXPECT_FALSE(answer.received);
    EXPECT_EQ(answer.byte, 0);
    EXPECT_EQ(cart.WrittenSectors(), std::vector<int>(5, 0));
    EXPECT_EQ(exchange.pumps, 20); // ten answer waits of two slices each
    EXPECT_GT(seconds, 1.9);
    EXPECT_LT(seconds, 6.0);
}

TEST(CartridgeProtocol, ReadSectorResultsAndAcknowledgements) {
    struct Case {
        std::vector<std::string> options;
        int result;
        std::vector<std::string> operations; ///< logged for the read and one identify after it
    };
    const std::vector<std::string> acknowledged{"read", "ack", "identify", "ack"};
    const std::vector<std::string> unacknowledged{"read", "identify", "ack"};
    std::vector<std::uint8_t> flash(524288, 0);
    const auto sector = Pattern(77);
    std::copy(sector.begin(), sector.end(), flash.begin() + 300 * 256);

    for (const Case& c :
         {Case{{}, 256, acknowledged}, Case{{"--bad-read-checksum", "300"}, -1, acknowledged},
          Case{{"--answer-at", "300=0"}, -2, unacknowledged},
          Case{{"--answer-at", "300=0x7C"}, -4, unacknowledged},
          Case{{"--stall-read", "300"}, -3, acknowledged}, Case{{"--silent"}, -2, {"read", "identify"}}}) {
        SCOPED_TRACE(c.options.empty() ? "plain" : c.options[0]);
        SimulatedCartridge cart(c.options, flash);
        Exchange exchange(cart.DevicePath());
        std::array<std::uint8_t, kSectorSize> destination;
        destination.fill(0xEE);
        const auto start = Clock::now();
        EXPECT_EQ(exchange.protocol.ReadSector(300, destination, exchange.port), c.result);
        const double seconds = SecondsSince(start);
        if (c.result == 256) {
            EXPECT_EQ(destination, sector);
        } else {
            EXPECT_TRUE(std::ranges::all_of(destination, [](std::uint8_t b) { return b == 0xEE; }));
        }
        if (c.result == -3) {
            EXPECT_GT(seconds, 1.9);
        }
        EXPECT_LT(seconds, 4.0);

        exchange.protocol.Identify(exchange.port); // a fence: everything before it has been logged
        EXPECT_EQ(Operations(cart.Frames(c.operations.size())), c.operations);
        EXPECT_EQ(cart.Frames()[0].sector, 300);
        EXPECT_TRUE(cart.Frames()[0].checksumGood);
    }
}

TEST(CartridgeProtocol, IdentifyNeedsTenCharactersAndAcknowledgesOnlyThen) {
    struct Case {
        std::vector<std::string> options;
        bool found;
        std::string text;
    };
    for (const Case& c :
         {Case{{"--reply", "123456789"}, false, "123456789"},
          Case{{"--reply", "1234567890"}, true, "1234567890"},
          Case{{"--reply", "ABCDEFGHIJKL", "--no-terminator"}, true, "ABCDEFGHIJKL"},
          Case{{"--reply-length", "150"}, true, std::string(150, '?')}, Case{{"--silent"}, false, ""}}) {
        SCOPED_TRACE(c.options[0] + " " + (c.options.size() > 1 ? c.options[1] : ""));
        SimulatedCartridge cart(c.options);
        Exchange exchange(cart.DevicePath());
        const IdentifyReply reply = exchange.protocol.Identify(exchange.port);
        EXPECT_EQ(reply.found, c.found);
        if (c.text.size() == 150) {
            EXPECT_EQ(reply.text.size(), 100u);
            EXPECT_EQ(reply.text.substr(0, 19), "Morravine Cartridge");
        } else {
            EXPECT_EQ(reply.text, c.text);
        }
        // What came after the identify request: its acknowledgement, when found.
        const std::vector<LoggedFrame> frames = cart.Frames(c.found ? 2 : 1);
        std::vector<std::string> expected{"identify"};
        if (c.found)
            expected.push_back("ack");
        EXPECT_EQ(Operations(frames), expected);
    }
}

// Answers still on their way when a program ended (killed in the middle of a download, say) wait on
// the port for the next one: its identify request must not take them for the reply.
TEST(CartridgeProtocol, IdentifyIgnoresAnswersThatCameForEarlierFrames) {
    SimulatedCartridge cart({"--late-once", "7=100"});
    Exchange exchange(cart.DevicePath());
    const auto data = Pattern(7);
    exchange.protocol.WriteSector(7, data, exchange.port); // answered 100 ms late
    exchange.protocol.WriteSector(8, data, exchange.port); // answered right after it
    cart.Frames(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    const IdentifyReply reply = exchange.protocol.Identify(exchange.port);
    EXPECT_TRUE(reply.found);
    EXPECT_EQ(reply.text, "Morravine Cartridge");
}

TEST(CartridgeProtocol, ANoCartridgePortCostsTheStatusWaitAndOneCharacterWait) {
    SimulatedCartridge cart({"--silent"});
    Exchange exchange(cart.DevicePath());
    const auto start = Clock::now();
    EXPECT_FALSE(exchange.protocol.Identify(exchange.port).found);
    EXPECT_EQ(exchange.pumps, 3);
    EXPECT_GT(SecondsSince(start), 0.28);
    EXPECT_LT(SecondsSince(start), 2.0);
}

} // namespace
