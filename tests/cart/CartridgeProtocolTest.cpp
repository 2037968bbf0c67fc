// The three exchanges against tessaland-cartsim (and a bare pseudo-terminal for the wire bytes).
#include "cart/CartridgeProtocol.h"
#include "support/PseudoTerminal.h"
#include "support/SimulatedCartridge.h"
#include "support/SliceStopwatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <numeric>
#include <thread>

namespace {

using namespace CartridgeFrames;
using namespace std::chrono_literals;

// Fills a sector with seed, seed + 7, seed + 14 and so on, modulo 256. Since 7 is odd, the 256
// bytes are all different, so a shifted, swapped or repeated byte shows up in a comparison.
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

std::string ReadResultName(ReadResult result) {
    switch (result) {
    case ReadResult::Intact:
        return "intact";
    case ReadResult::ShortBlock:
        return "short block";
    case ReadResult::ChecksumWrong:
        return "checksum wrong";
    case ReadResult::CommandCorrupted:
        return "command corrupted";
    case ReadResult::BlockMissing:
        return "block missing";
    case ReadResult::CannotCommunicate:
        return "cannot communicate";
    }
    return "?";
}

std::string Hex(std::uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// head, then middle, then tail.
std::vector<std::uint8_t> Bytes(std::initializer_list<std::uint8_t> head,
                                std::span<const std::uint8_t> middle = {},
                                std::initializer_list<std::uint8_t> tail = {}) {
    // Bytes({0xFE}, stored, {0x4D}) gives 1 + 256 + 1 = 258 bytes; parts left out add nothing.
    std::vector<std::uint8_t> bytes(head);
    bytes.insert(bytes.end(), middle.begin(), middle.end());
    bytes.insert(bytes.end(), tail);
    return bytes;
}

// Only a view: the characters must outlive the span, as string literals do. The terminating zero
// is not part of it, so the cases add 0x00 themselves.
std::span<const std::uint8_t> Text(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A port on a simulated cartridge, counting message dispatches; its time-outs run on those.
struct Exchange {
    // The callback keeps this, so an Exchange must stay where it was built. Each call counts one
    // pump and moves the stopwatch on by one slice, so a time-out can be checked as a number of
    // pumps.
    explicit Exchange(const std::string& devicePath)
        : port([this] { return ++pumps, stopwatch.Slice(), true; }, stopwatch) {
        EXPECT_TRUE(port.Open(devicePath, true));
        port.Configure(115200);
    }
    // stopwatch and pumps come before port because its callback uses both: members are built in
    // this order and destroyed in reverse, so they outlive the port.
    SliceStopwatch stopwatch;
    int pumps = 0;
    SerialPort port;
    CartridgeProtocol protocol;
};

// The test plays the cartridge itself, with bytes written out from the frame tables: what the host
// must put on the wire, what the cartridge answers, what the host must send after the answer, and
// what the host makes of it.
TEST(CartridgeProtocol, EveryExchangeOnTheWire) {
    const std::array<std::uint8_t, kSectorSize> zeros{};
    std::array<std::uint8_t, kSectorSize> counting{}; // 0, 1, ..., 255 XOR to 0
    std::iota(counting.begin(), counting.end(), std::uint8_t(0));
    // With 7 replaced by 0xA5 the data XOR to 7 ^ 0xA5 = 0xA2; together with the header's 0x07 ^
    // 0xFF ^ 0x0F = 0xF7 that makes the checksum 0x55 expected below.
    counting[7] = 0xA5;
    std::array<std::uint8_t, kSectorSize> stored{}; // what the cartridge holds in the sector read
    for (std::size_t i = 0; i < stored.size(); ++i)
        stored[i] = std::uint8_t(i * 3 + 1);
    // i * 3 + 1 also runs through all 256 byte values, which XOR to 0; replacing the first, 1, by
    // 0x4C leaves 1 ^ 0x4C = 0x4D.
    stored[0] = 0x4C; // their XOR is 0x4D

    using Run = std::function<std::string(CartridgeProtocol&, SerialPort&)>;
    const Run identify = [](CartridgeProtocol& protocol, SerialPort& port) {
        const IdentifyReply reply = protocol.Identify(port);
        return (reply.found ? "found " : "not found ") + reply.text;
    };
    const auto send = [](std::uint16_t sector, std::uint8_t deviceCode, Sector data) -> Run {
        return [=](CartridgeProtocol& protocol, SerialPort& port) {
            // The protocol object holds the device code, so it is set before the sector is sent;
            // it becomes the fifth byte of the frame.
            protocol.SetDeviceCode(deviceCode);
            const SectorAnswer answer = protocol.SendSector(sector, data, port);
            return answer.received ? "answer " + Hex(answer.byte) : std::string("no answer");
        };
    };
    // stored is captured by reference, so the returned Run must not outlive it.
    const auto read = [&stored](std::uint16_t sector) -> Run {
        return [sector, &stored](CartridgeProtocol& protocol, SerialPort& port) {
            std::array<std::uint8_t, kSectorSize> destination;
            // The fill tells three endings apart: the stored bytes, nothing written, or something
            // in between. The last adds no words to the outcome and so fails the read cases, which
            // each name one of the first two.
            destination.fill(0xEE);
            std::string outcome = ReadResultName(protocol.ReadSector(sector, destination, port));
            if (destination == stored)
                outcome += ", the sector's bytes";
            else if (std::ranges::all_of(destination, [](std::uint8_t b) { return b == 0xEE; }))
                outcome += ", destination untouched";
            return outcome;
        };
    };

    struct Case {
        std::string name;
        Run run;
        std::vector<std::uint8_t> request; ///< what the host sends
        std::vector<std::uint8_t> answer;  ///< what the cartridge answers to it
        std::vector<std::uint8_t> after;   ///< what the host sends after the answer
        std::string outcome;
    };
    // The checksum of a block covers the sector's bytes alone, not the 0xFE before them. A
    // complete block is acknowledged with 0x01 even when its checksum is wrong, but a refused
    // command or a nine-character identify reply is not. Sector 300 is 0x012C, so its request ends
    // in 0x01 ^ 0x2C = 0x2D.
    std::vector<Case> cases{
        {"identify",
         identify,
         {0x01, 0x02},
         Bytes({0x01}, Text("Morravine Cartridge"), {0x00}),
         {0x01},
         "found Morravine Cartridge"},
        {"identify, a reply too short",
         identify,
         {0x01, 0x02},
         Bytes({0x01}, Text("123456789"), {0x00}),
         {},
         "not found 123456789"},
        {"write sector 2047 with device code 15",
         send(2047, 15, counting),
         Bytes({0x01, 0x00, 0x07, 0xFF, 0x0F}, counting, {0x55}),
         {0x5A},
         {},
         "answer 0x5A"},
        {"read sector 300",
         read(300),
         {0x01, 0x01, 0x01, 0x2C, 0x2D},
         Bytes({0xFE}, stored, {0x4D}),
         {0x01},
         "intact, the sector's bytes"},
        {"read sector 300, a wrong checksum",
         read(300),
         {0x01, 0x01, 0x01, 0x2C, 0x2D},
         Bytes({0xFE}, stored, {0x4C}),
         {0x01},
         "checksum wrong, destination untouched"},
        {"read sector 8, refused",
         read(8),
         {0x01, 0x01, 0x00, 0x08, 0x08},
         {0x00},
         {},
         "command corrupted, destination untouched"},
        {"read sector 2047, answered 0x7C",
         read(2047),
         {0x01, 0x01, 0x07, 0xFF, 0xF8},
         {0x7C},
         {},
         "cannot communicate, destination untouched"},
    };
    // Every answer byte to a write is the host's to report as it came, 0x7C (not written) included;
    // none makes it send the frame again.
    for (const std::uint8_t answer : {0x00, 0x01, 0x7C, 0xFE, 0xFF})
        cases.push_back({"write sector 0x0123 with device code 2, answered " + Hex(answer),
                         send(0x0123, 2, zeros),
                         Bytes({0x01, 0x00, 0x01, 0x23, 0x02}, zeros, {0x20}),
                         {answer},
                         {},
                         "answer " + Hex(answer)});

    const std::vector<std::uint8_t> fence{0xF0, 0x0D, 0xF0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PseudoTerminal far;
        SliceStopwatch stopwatch;
        SerialPort port([&] { return stopwatch.Slice(), true; }, stopwatch);
        ASSERT_TRUE(port.Open(far.DevicePath(), true));
        port.Configure(115200);
        std::vector<std::uint8_t> request;
        // The far end needs its own thread because the exchange on this one waits for the answer.
        // It answers only after the full request has arrived; with a shorter one the host gets
        // nothing and the case fails on the request.
        std::thread cartridge([&] {
            request = far.Receive(c.request.size(), 5000ms);
            if (request.size() == c.request.size())
                far.Send(c.answer);
        });
        CartridgeProtocol protocol;
        const std::string outcome = c.run(protocol, port);
        // Joined before the fence is written: otherwise a request that came up short could be
        // filled with fence bytes, and both threads would use far at once. An ASSERT failing
        // between the thread's start and this line would leave the function with the thread still
        // joinable, which ends the program.
        cartridge.join();
        // A fence sent behind the exchange: what comes before it is all the host sent after the answer.
        port.Write(fence.data(), fence.size());
        std::vector<std::uint8_t> after;
        // Reads byte by byte until the last three are the fence; the 1000-byte cap and the
        // 5-second wait end the loop when the fence does not come.
        while (after.size() < 1000 &&
               !(after.size() >= fence.size() && std::equal(fence.begin(), fence.end(), after.end() - 3))) {
            const std::vector<std::uint8_t> more = far.Receive(1, 5000ms);
            if (more.empty())
                break;
            after.push_back(more[0]);
        }
        // Without this check the unsigned subtraction below could wrap to a huge size.
        ASSERT_GE(after.size(), fence.size());
        after.resize(after.size() - fence.size());

        EXPECT_EQ(request, c.request);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(outcome, c.outcome);
    }
}

TEST(CartridgeProtocol, SendSectorReachesTheSimulatedCartridgeWithItsDeviceCode) {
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
    ASSERT_EQ(flash.size(), 524288u);
    // 2047 * 256 = 524032, so the sector fills the last 256 bytes of the 524288-byte flash.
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
    // An answer ends the sending even when it is 0x7C, so only the case that holds its answer back
    // until the third sending is written three times. An answer 250 ms late is still taken without
    // a resend.
    for (const Case& c :
         {Case{{}, true, 0x00, 1}, Case{{"--answer-on-sending", "3"}, true, 0x00, 3},
          Case{{"--reject-at", "5"}, true, 0x7C, 1}, Case{{"--write-answer", "0x5A"}, true, 0x5A, 1},
          Case{{"--late", "250"}, true, 0x00, 1}}) {
        SCOPED_TRACE(c.options.empty() ? "plain" : c.options[0]);
        SimulatedCartridge cart(c.options);
        Exchange exchange(cart.DevicePath());
        const SectorAnswer answer = exchange.protocol.SendSector(5, data, exchange.port);
        EXPECT_EQ(answer.received, c.received);
        EXPECT_EQ(answer.byte, c.answer);
        // Parentheses matter here: (3, 5) is three fives, one for each sending of sector 5, where
        // braces would list a 3 and a 5.
        EXPECT_EQ(cart.WrittenSectors(), std::vector<int>(c.sendings, 5));
    }
}

TEST(CartridgeProtocol, SendSectorGivesUpOnASilentCartridgeAfterFiveSendings) {
    SimulatedCartridge cart({"--silent"});
    Exchange exchange(cart.DevicePath());
    const SectorAnswer answer = exchange.protocol.SendSector(0, Pattern(1), exchange.port);
    EXPECT_FALSE(answer.received);
    EXPECT_EQ(answer.byte, 0);
    EXPECT_EQ(cart.WrittenSectors(), std::vector<int>(5, 0));
    // Ten answer waits of two slices each; before each resend the line settles for one more wait.
    EXPECT_EQ(exchange.pumps, 28);
}

TEST(CartridgeProtocol, ReadSectorResultsAndAcknowledgements) {
    struct Case {
        std::vector<std::string> options;
        ReadResult result;
        std::vector<std::string> operations; ///< logged for the read and one identify after it
    };
    // A read that ends in BlockMissing or ChecksumWrong is acknowledged like an intact one;
    // CommandCorrupted and CannotCommunicate are not. The closing identify adds its own ack,
    // except on the silent cartridge, where it finds nothing.
    const std::vector<std::string> acknowledged{"read", "ack", "identify", "ack"};
    const std::vector<std::string> unacknowledged{"read", "identify", "ack"};
    std::vector<std::uint8_t> flash(524288, 0);
    const auto sector = Pattern(77);
    // Only sector 300, at byte 300 * 256 = 76800, is filled, so a read of another sector would not
    // compare equal.
    std::copy(sector.begin(), sector.end(), flash.begin() + 300 * 256);

    for (const Case& c : {Case{{}, ReadResult::Intact, acknowledged},
                          Case{{"--bad-read-checksum", "300"}, ReadResult::ChecksumWrong, acknowledged},
                          Case{{"--answer-at", "300=0"}, ReadResult::CommandCorrupted, unacknowledged},
                          Case{{"--answer-at", "300=0x7C"}, ReadResult::CannotCommunicate, unacknowledged},
                          Case{{"--stall-read", "300"}, ReadResult::BlockMissing, acknowledged},
                          Case{{"--silent"}, ReadResult::CommandCorrupted, {"read", "identify"}}}) {
        SCOPED_TRACE(c.options.empty() ? "plain" : c.options[0]);
        SimulatedCartridge cart(c.options, flash);
        Exchange exchange(cart.DevicePath());
        std::array<std::uint8_t, kSectorSize> destination;
        destination.fill(0xEE);
        EXPECT_EQ(exchange.protocol.ReadSector(300, destination, exchange.port), c.result);
        if (c.result == ReadResult::Intact) {
            EXPECT_EQ(destination, sector);
        } else {
            // A failed read must leave the caller's buffer as it was, with not even part of the
            // block copied.
            EXPECT_TRUE(std::ranges::all_of(destination, [](std::uint8_t b) { return b == 0xEE; }));
        }
        if (c.result == ReadResult::BlockMissing) {
            EXPECT_GE(exchange.pumps, 21); // the block's whole 2000 ms time-out
        }

        exchange.protocol.Identify(exchange.port); // a fence: everything before it has been logged
        const std::vector<LoggedFrame> frames = cart.Frames(c.operations.size());
        EXPECT_EQ(Operations(frames), c.operations);
        // Stops here on an empty log, since frames[0] below would be out of bounds.
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames[0].sector, 300);
        EXPECT_TRUE(frames[0].checksumGood);
    }
}

TEST(CartridgeProtocol, IdentifyNeedsTenCharactersAndAcknowledgesOnlyThen) {
    struct Case {
        std::vector<std::string> options;
        bool found;
        std::string text;
    };
    // Nine and ten characters lie on either side of the threshold; a missing terminator does not
    // matter once there are enough.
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
        // The question marks are a marker, not the expected text: a length of 150 selects this
        // branch, which checks that the reply is cut to 100 characters and starts as usual.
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
    // These two writes leave one answer byte each on the port; if Identify read them first, it
    // would take them for the start of the reply, which opens with 0x01.
    exchange.protocol.WriteSector(7, data, exchange.port); // answered 100 ms late
    exchange.protocol.WriteSector(8, data, exchange.port); // answered right after it
    ASSERT_TRUE(cart.AwaitAnswerBytesAtHost(2));           // both answers wait on the port, unread

    const IdentifyReply reply = exchange.protocol.Identify(exchange.port);
    EXPECT_TRUE(reply.found);
    EXPECT_EQ(reply.text, "Morravine Cartridge");
}

TEST(CartridgeProtocol, ANoCartridgePortCostsTheStatusWaitAndOneCharacterWait) {
    SimulatedCartridge cart({"--silent"});
    Exchange exchange(cart.DevicePath());
    EXPECT_FALSE(exchange.protocol.Identify(exchange.port).found);
    // kSilentAskSlices in CartridgeLinkTest.cpp counts on the same three slices for a silent port.
    EXPECT_EQ(exchange.pumps, 3); // two slices for the status byte, one for the first character
}

} // namespace
