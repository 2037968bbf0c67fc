// The serial port over real pseudo-terminals: the test plays the far end itself.
#include "platform/SerialPort.h"
#include "support/PseudoTerminal.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A port on the test's own pseudo-terminal, counting the message dispatches of its reads.
struct PortOnTerminal : testing::Test {
    PortOnTerminal() : port([this] { return ++pumps, true; }, stopwatch) {
        EXPECT_TRUE(port.Open(far.DevicePath(), true));
        EXPECT_TRUE(port.Configure(115200));
    }

    PseudoTerminal far;
    Stopwatch stopwatch;
    int pumps = 0;
    SerialPort port;
};

// The descriptor behind the port, found by the device it has open.
int DescriptorOf(const std::string& devicePath) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ignored;
        if (std::filesystem::read_symlink(entry.path(), ignored) == devicePath)
            return std::stoi(entry.path().filename().string());
    }
    return -1;
}

TEST_F(PortOnTerminal, SilentReadTimesOutOnTheSliceGridAfterDispatchingMessages) {
    struct Case {
        int timeoutMs;
        int minimumPumps, maximumPumps;
    };
    for (const Case& c : {Case{10, 1, 1}, Case{140, 2, 2}, Case{2000, 20, 21}}) {
        SCOPED_TRACE(c.timeoutMs);
        pumps = 0;
        std::uint8_t byte = 0;
        const auto start = Clock::now();
        EXPECT_EQ(port.Read(&byte, 1, c.timeoutMs), SerialPort::kReadTimedOut);
        const double seconds = SecondsSince(start);
        EXPECT_GE(pumps, c.minimumPumps);
        EXPECT_LE(pumps, c.maximumPumps);
        EXPECT_GE(seconds, c.minimumPumps * 0.1 - 0.01);
        EXPECT_LT(seconds, c.maximumPumps * 0.1 + 1.0);
    }
}

TEST_F(PortOnTerminal, BytesArrivingWithinTheFirstSliceEndTheReadWithoutDispatching) {
    std::thread sender([this] {
        std::this_thread::sleep_for(50ms);
        far.Send({1, 2, 3});
    });
    std::uint8_t bytes[3] = {};
    EXPECT_EQ(port.Read(bytes, 3, 140), 3);
    sender.join();
    EXPECT_EQ(pumps, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 3), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(PortOnTerminal, BufferedBytesAreTakenAtOnceWithoutRestartingTheStopwatch) {
    far.Send({0x42});
    std::this_thread::sleep_for(20ms);
    stopwatch.Start();
    std::this_thread::sleep_for(30ms);
    std::uint8_t byte = 0;
    EXPECT_EQ(port.Read(&byte, 1, 10), 1);
    EXPECT_EQ(byte, 0x42);
    EXPECT_GE(stopwatch.ElapsedSeconds(), 0.03);
    EXPECT_EQ(pumps, 0);
}

TEST_F(PortOnTerminal, ACompletionDuringDispatchCountsOnlyWhileTheTimeoutHasNotPassed) {
    // The handler sends the byte from inside the first dispatch: with 140 ms the read goes on and
    // takes it; with 10 ms the time-out has passed by then, and the byte waits for the next read.
    port.Close();
    for (const int timeoutMs : {140, 10}) {
        SCOPED_TRACE(timeoutMs);
        int dispatches = 0;
        SerialPort clicking(
            [&] {
                if (++dispatches == 1)
                    far.Send({0x99});
                return true;
            },
            stopwatch);
        ASSERT_TRUE(clicking.Open(far.DevicePath(), true));
        clicking.Configure(115200);
        std::uint8_t byte = 0;
        const int result = clicking.Read(&byte, 1, timeoutMs);
        if (timeoutMs == 140) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(dispatches, 1);
        } else {
            EXPECT_EQ(result, SerialPort::kReadTimedOut);
            EXPECT_EQ(clicking.Read(&byte, 1, 140), 1); // the late byte goes to the next read
        }
        EXPECT_EQ(byte, 0x99);
    }
}

TEST_F(PortOnTerminal, EveryByteValueCrossesUnchangedBothWays) {
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[std::size_t(i)] = std::uint8_t(i);
    EXPECT_EQ(port.Write(all.data(), all.size()), 1);
    EXPECT_EQ(far.Receive(all.size()), all);

    far.Send(all);
    std::vector<std::uint8_t> received(256);
    EXPECT_EQ(port.Read(received.data(), received.size(), 2000), 256);
    EXPECT_EQ(received, all);
}

TEST(SerialPort, ConfigureClearsWhatAPreviousOwnerLeft) {
    PseudoTerminal far;
    Stopwatch stopwatch;
    SerialPort port([] { return true; }, stopwatch);
    ASSERT_TRUE(port.Open(far.DevicePath(), true));
    {
        // Canonical mode, echo, hardware and software flow control, 7 bits with parity, 9600 baud.
        const int fd = DescriptorOf(far.DevicePath());
        ASSERT_GE(fd, 0);
        termios dirty{};
        tcgetattr(fd, &dirty);
        dirty.c_lflag |= ICANON | ECHO | ISIG;
        dirty.c_iflag |= IXON | IXOFF | ICRNL;
        dirty.c_oflag |= OPOST | ONLCR;
        dirty.c_cflag = (dirty.c_cflag & ~tcflag_t(CSIZE)) | CS7 | PARENB | CSTOPB | CRTSCTS;
        cfsetspeed(&dirty, B9600);
        tcsetattr(fd, TCSANOW, &dirty);
    }
    ASSERT_TRUE(port.Configure(115200));

    const int fd = DescriptorOf(far.DevicePath());
    termios settings{};
    ASSERT_EQ(tcgetattr(fd, &settings), 0);
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
    EXPECT_EQ(settings.c_oflag & OPOST, 0u);
    EXPECT_EQ(settings.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), tcflag_t(CS8));
    EXPECT_EQ(settings.c_cc[VMIN], 0);
    EXPECT_EQ(settings.c_cc[VTIME], 0);
    EXPECT_EQ(cfgetospeed(&settings), speed_t(B115200));

    // A line end and the flow-control characters arrive as they were sent.
    far.Send({'\r', 0x11, 0x13, '\n'});
    std::uint8_t bytes[4] = {};
    EXPECT_EQ(port.Read(bytes, 4, 140), 4);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 4),
              (std::vector<std::uint8_t>{'\r', 0x11, 0x13, '\n'}));
}

TEST(SerialPort, APortInUseCannotBeOpenedAgainUntilItIsClosed) {
    PseudoTerminal far;
    Stopwatch stopwatch;
    SerialPort first([] { return true; }, stopwatch);
    SerialPort second([] { return true; }, stopwatch);
    ASSERT_TRUE(first.Open(far.DevicePath(), true));
    EXPECT_FALSE(second.Open(far.DevicePath(), true));
    std::uint8_t byte = 0;
    EXPECT_EQ(second.Read(&byte, 1, 140), SerialPort::kReadNotStarted);
    EXPECT_EQ(second.Write(&byte, 1), 0);

    first.Close();
    EXPECT_TRUE(second.Open(far.DevicePath(), true));
}

TEST(SerialPort, WhatCannotBeOpenedFailsAtOnceAndIsLeftAlone) {
    TempDir dir;
    const std::string file = dir.File("not-a-port");
    WriteFile(file, "keep");
    Stopwatch stopwatch;
    int pumps = 0;
    for (const std::string& path : {dir.File("missing"), file, std::string()}) {
        SCOPED_TRACE(path);
        SerialPort port([&] { return ++pumps, true; }, stopwatch);
        EXPECT_FALSE(port.Open(path, true));
        EXPECT_FALSE(port.Configure(115200));
        std::uint8_t byte = 0x01;
        const auto start = Clock::now();
        EXPECT_EQ(port.Read(&byte, 1, 2000), SerialPort::kReadNotStarted);
        EXPECT_EQ(port.Write(&byte, 1), 0);
        EXPECT_LT(SecondsSince(start), 0.05);
    }
    EXPECT_EQ(pumps, 0);
    EXPECT_EQ(ReadFileBytes(file), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
}

TEST_F(PortOnTerminal, AFarEndThatHangsUpEndsTheReadAndEveryLaterOne) {
    std::thread hangUp([this] {
        std::this_thread::sleep_for(150ms);
        far.CloseFarEnd();
    });
    std::uint8_t bytes[4] = {};
    const auto start = Clock::now();
    EXPECT_EQ(port.Read(bytes, 4, 2000), SerialPort::kReadQueryFailed);
    hangUp.join();
    EXPECT_LT(SecondsSince(start), 1.0);
    const auto again = Clock::now();
    EXPECT_EQ(port.Read(bytes, 4, 2000), SerialPort::kReadQueryFailed);
    EXPECT_LT(SecondsSince(again), 0.05);
}

TEST_F(PortOnTerminal, AWaitThatFailsEndsTheRead) {
    // Under the pending read, the descriptor turns into one whose wait can only report an error:
    // the write end of a pipe nobody reads.
    const int fd = DescriptorOf(far.DevicePath());
    ASSERT_GE(fd, 0);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[0]);
    std::thread swap([&] {
        std::this_thread::sleep_for(50ms);
        dup2(pipeEnds[1], fd);
        close(pipeEnds[1]);
    });
    std::uint8_t byte = 0;
    EXPECT_EQ(port.Read(&byte, 1, 2000), SerialPort::kReadWaitFailed);
    swap.join();
}

TEST_F(PortOnTerminal, AWriteNobodyTakesGivesUpAfterItsBound) {
    // Nobody reads the far end, so the terminal's queues fill and the write cannot complete.
    const std::vector<std::uint8_t> flood(4 << 20, 0x55);
    const auto start = Clock::now();
    EXPECT_EQ(port.Write(flood.data(), flood.size()), 0);
    const double seconds = SecondsSince(start);
    EXPECT_GE(seconds, 9.9);
    EXPECT_LT(seconds, 13.0);
}

TEST(Stopwatch, CountsSecondsFromTheLastStart) {
    Stopwatch stopwatch;
    std::this_thread::sleep_for(30ms);
    EXPECT_GE(stopwatch.ElapsedSeconds(), 0.03);
    stopwatch.Start();
    EXPECT_LT(stopwatch.ElapsedSeconds(), 0.03);
}

} // namespace
