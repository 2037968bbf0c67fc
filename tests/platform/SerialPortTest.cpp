// The serial port over real pseudo-terminals: the test plays the far end itself.
#include "platform/SerialPort.h"
#include "support/PseudoTerminal.h"
#include "support/SliceStopwatch.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A port on the test's own pseudo-terminal. Its time-outs run on the slices the test's pump counts
// (SliceStopwatch), and onPump acts from inside a dispatch, at a point of the read, not of the clock.
struct PortOnTerminal : testing::Test {
    PortOnTerminal()
        : port(
              [this] {
                  ++pumps;
                  stopwatch.Slice();
                  if (onPump)
                      onPump(pumps);
                  return true;
              },
              stopwatch) {
        EXPECT_TRUE(port.Open(far.DevicePath(), true));
        EXPECT_TRUE(port.Configure(115200));
    }

    PseudoTerminal far;
    SliceStopwatch stopwatch;
    int pumps = 0;
    std::function<void(int pump)> onPump;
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

// Waits until bytes sent by the far end have reached the descriptor's side of the terminal.
bool ArrivedAt(int fd) {
    pollfd ready{fd, POLLIN, 0};
    return poll(&ready, 1, 5000) == 1;
}

TEST_F(PortOnTerminal, SilentReadTimesOutOnTheSliceGridAfterDispatchingMessages) {
    struct Case {
        int timeoutMs;
        int pumps; ///< the time-out is looked at only after a slice's dispatch
    };
    for (const Case& c : {Case{10, 1}, Case{140, 2}, Case{2000, 21}}) {
        SCOPED_TRACE(c.timeoutMs);
        pumps = 0;
        stopwatch.starts = 0;
        std::uint8_t byte = 0;
        EXPECT_EQ(port.Read(&byte, 1, c.timeoutMs), SerialPort::kReadTimedOut);
        EXPECT_EQ(pumps, c.pumps);
        EXPECT_EQ(stopwatch.starts, 1);
    }
}

TEST_F(PortOnTerminal, BytesArrivingWithinTheFirstSliceEndTheReadWithoutDispatching) {
    // Sent the moment the read starts waiting: nothing was there when it looked first.
    stopwatch.onStart = [this] { far.Send({1, 2, 3}); };
    std::uint8_t bytes[3] = {};
    EXPECT_EQ(port.Read(bytes, 3, 140), 3);
    EXPECT_EQ(stopwatch.starts, 1);
    EXPECT_EQ(pumps, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 3), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(PortOnTerminal, BufferedBytesAreTakenAtOnceWithoutRestartingTheStopwatch) {
    far.Send({0x42});
    ASSERT_TRUE(ArrivedAt(DescriptorOf(far.DevicePath())));
    std::uint8_t byte = 0;
    EXPECT_EQ(port.Read(&byte, 1, 10), 1);
    EXPECT_EQ(byte, 0x42);
    EXPECT_EQ(stopwatch.starts, 0);
    EXPECT_EQ(pumps, 0);
}

TEST_F(PortOnTerminal, ACompletionDuringDispatchCountsOnlyWhileTheTimeoutHasNotPassed) {
    // The handler sends the byte from inside the first dispatch: with 140 ms the read goes on and
    // takes it; with 10 ms the time-out has passed by then, and the byte waits for the next read.
    for (const int timeoutMs : {140, 10}) {
        SCOPED_TRACE(timeoutMs);
        pumps = 0;
        onPump = [this](int pump) {
            if (pump == 1)
                far.Send({0x99});
        };
        std::uint8_t byte = 0;
        const int result = port.Read(&byte, 1, timeoutMs);
        if (timeoutMs == 140) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(pumps, 1);
        } else {
            EXPECT_EQ(result, SerialPort::kReadTimedOut);
            onPump = nullptr;
            EXPECT_EQ(port.Read(&byte, 1, 140), 1); // the late byte goes to the next read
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
    SliceStopwatch stopwatch;
    int pumps = 0;
    for (const std::string& path : {dir.File("missing"), file, std::string()}) {
        SCOPED_TRACE(path);
        SerialPort port([&] { return ++pumps, true; }, stopwatch);
        EXPECT_FALSE(port.Open(path, true));
        EXPECT_FALSE(port.Configure(115200));
        std::uint8_t byte = 0x01;
        EXPECT_EQ(port.Read(&byte, 1, 2000), SerialPort::kReadNotStarted);
        EXPECT_EQ(port.Write(&byte, 1), 0);
    }
    EXPECT_EQ(stopwatch.starts, 0); // no read ever waited
    EXPECT_EQ(pumps, 0);
    EXPECT_EQ(ReadFileBytes(file), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
}

TEST(SerialPort, WhatArrivedBeforeThePortWasOpenedIsNotRead) {
    // Another program had the terminal open, raw, and the cartridge sent bytes nobody took: an answer
    // to a frame of an earlier session must not pass for one of this session.
    PseudoTerminal far;
    const int earlier = open(far.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(earlier, 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(earlier, &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(earlier, TCSANOW, &raw), 0);
    far.Send({0x7C, 0x00, 0xFE});
    ASSERT_TRUE(ArrivedAt(earlier));

    SliceStopwatch stopwatch;
    SerialPort port([&] { return stopwatch.Slice(), true; }, stopwatch);
    ASSERT_TRUE(port.Open(far.DevicePath(), true));
    port.Configure(115200);
    std::uint8_t byte = 0;
    EXPECT_EQ(port.Read(&byte, 1, 10), SerialPort::kReadTimedOut);
    far.Send({0x42});
    EXPECT_EQ(port.Read(&byte, 1, 140), 1);
    EXPECT_EQ(byte, 0x42);
    close(earlier);
}

TEST_F(PortOnTerminal, AFarEndThatHangsUpEndsTheReadAndEveryLaterOne) {
    onPump = [this](int pump) {
        if (pump == 1)
            far.CloseFarEnd();
    };
    std::uint8_t bytes[4] = {};
    EXPECT_EQ(port.Read(bytes, 4, 2000), SerialPort::kReadQueryFailed);
    EXPECT_EQ(pumps, 1); // it ended at the hang-up, not at the time-out
    EXPECT_EQ(port.Read(bytes, 4, 2000), SerialPort::kReadQueryFailed);
    EXPECT_EQ(pumps, 1); // and the next one at once
}

TEST_F(PortOnTerminal, AWaitThatFailsEndsTheRead) {
    // Under the pending read, the descriptor turns into one whose wait can only report an error:
    // the write end of a pipe nobody reads.
    const int fd = DescriptorOf(far.DevicePath());
    ASSERT_GE(fd, 0);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[0]);
    onPump = [&](int pump) {
        if (pump == 1) {
            dup2(pipeEnds[1], fd);
            close(pipeEnds[1]);
        }
    };
    std::uint8_t byte = 0;
    EXPECT_EQ(port.Read(&byte, 1, 2000), SerialPort::kReadWaitFailed);
    EXPECT_EQ(pumps, 1);
}

TEST_F(PortOnTerminal, AWriteNobodyTakesFails) {
    // Nobody reads the far end, so the terminal's queues fill and the write cannot complete. How long
    // it waits first is measured by bench/serial_write_bench.
    const std::vector<std::uint8_t> flood(4 << 20, 0x55);
    EXPECT_EQ(port.Write(flood.data(), flood.size()), 0);
    EXPECT_EQ(pumps, 0); // a write dispatches nothing while it waits
}

TEST(Stopwatch, CountsSecondsFromTheLastStart) {
    Stopwatch stopwatch;
    std::this_thread::sleep_for(30ms);
    EXPECT_GE(stopwatch.ElapsedSeconds(), 0.03);
    const auto beforeStart = Clock::now();
    stopwatch.Start();
    const double elapsed = stopwatch.ElapsedSeconds();
    EXPECT_GE(elapsed, 0.0);
    EXPECT_LE(elapsed, SecondsSince(beforeStart));
}

} // namespace
