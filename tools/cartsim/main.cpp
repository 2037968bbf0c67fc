// tessaland-cartsim: a simulated cartridge on a pseudo-terminal, for the tests, the benchmarks and
// trying the tool without hardware.
#include "CartSimOptions.h"
#include "CartSimulator.h"

#include "CartWire.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <poll.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// 115200 baud, one start bit, eight data bits, one stop bit.
constexpr auto kByteTime = std::chrono::nanoseconds(1'000'000'000LL * 10 / 115200);
volatile std::sig_atomic_t g_stopRequested = 0;

void RequestStop(int) {
    g_stopRequested = 1;
}

std::vector<std::uint8_t> LoadFlash(const std::string& path) {
    std::vector<std::uint8_t> flash;
    if (path.empty())
        return flash;
    std::ifstream file(path, std::ios::binary);
    flash.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    flash.resize(CartWire::kFlashBytes, 0xFF);
    return flash;
}

// Puts the bytes on the master side, paced at the line rate when asked: byte k is out no earlier
// than k + 1 byte times after start, when the line became free for the answer.
void Send(int master, const std::vector<std::uint8_t>& bytes, bool pace, Clock::time_point start) {
    std::size_t sent = 0;
    while (sent < bytes.size() && !g_stopRequested) {
        std::size_t due = bytes.size();
        if (pace) {
            std::this_thread::sleep_until(start + kByteTime * (sent + 1));
            due = std::min<std::size_t>(bytes.size(), std::size_t((Clock::now() - start) / kByteTime));
            due = std::max(due, sent + 1);
        }
        const ssize_t n = write(master, bytes.data() + sent, due - sent);
        if (n > 0) {
            sent += std::size_t(n);
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            return;
        } else {
            pollfd wait{master, POLLOUT, 0};
            if (poll(&wait, 1, 1000) == 0)
                return; // nobody reads: the answer is lost, as on a cable without a listener
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    bool help = false;
    std::string error;
    const auto options = ParseCartSimOptions(arguments, help, error);
    // Paced bytes are timed to tens of microseconds; the default timer slack would add fifty to
    // every sleep.
    prctl(PR_SET_TIMERSLACK, 1UL);
    if (help) {
        std::cout << kCartSimUsage;
        return 0;
    }
    if (!options) {
        std::cerr << "tessaland-cartsim: " << error << "\n\n" << kCartSimUsage;
        return 2;
    }

    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || !ptsname(master)) {
        std::cerr << "tessaland-cartsim: cannot open a pseudo-terminal: " << std::strerror(errno) << '\n';
        return 1;
    }
    const std::string devicePath = ptsname(master);
    // Holding the device open keeps the terminal alive between the host's opens, and starts it raw.
    const int device = open(devicePath.c_str(), O_RDWR | O_NOCTTY);
    termios settings{};
    if (device < 0 || tcgetattr(device, &settings) != 0) {
        std::cerr << "tessaland-cartsim: cannot open " << devicePath << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    cfmakeraw(&settings);
    tcsetattr(device, TCSANOW, &settings);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    int flashFile = -1;
    std::vector<std::uint8_t> flash = LoadFlash(options->flashPath);
    if (!options->flashPath.empty()) {
        flashFile = open(options->flashPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (flashFile < 0 || pwrite(flashFile, flash.data(), flash.size(), 0) != ssize_t(flash.size()) ||
            ftruncate(flashFile, off_t(flash.size())) != 0) {
            std::cerr << "tessaland-cartsim: cannot write " << options->flashPath << ": "
                      << std::strerror(errno) << '\n';
            return 1;
        }
    }
    int logFile = STDERR_FILENO;
    if (!options->logPath.empty()) {
        logFile = open(options->logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (logFile < 0) {
            std::cerr << "tessaland-cartsim: cannot write " << options->logPath << ": "
                      << std::strerror(errno) << '\n';
            return 1;
        }
    }

    CartSimulator cartridge(
        *options, std::move(flash),
        [logFile](const std::string& line) {
            const std::string text = line + '\n';
            [[maybe_unused]] const ssize_t ignored = write(logFile, text.data(), text.size());
        },
        [flashFile](int sector, std::span<const std::uint8_t> data) {
            if (flashFile >= 0) [[maybe_unused]]
                const ssize_t ignored =
                    pwrite(flashFile, data.data(), data.size(), off_t(sector) * off_t(data.size()));
        });

    struct sigaction stop {};
    stop.sa_handler = RequestStop;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGHUP, &stop, nullptr);

    std::cout << devicePath << std::endl;

    // A frame whose next byte is this late is given up: the host never pauses inside a frame.
    const auto frameGap = std::chrono::milliseconds(options->frameGapMs);
    // When the last byte taken would have finished arriving on a real line.
    auto lineFreeAt = Clock::now();
    auto lastByteAt = Clock::now();
    // A held-back answer, and the answers of the frames that came after it, leave together.
    std::vector<std::uint8_t> held;
    auto heldUntil = Clock::now();
    while (!g_stopRequested) {
        if (!held.empty() && Clock::now() >= heldUntil) {
            Send(master, held, options->pace, Clock::now());
            held.clear();
        }
        pollfd wait{master, POLLIN, 0};
        const int ready = poll(&wait, 1, held.empty() ? 50 : 5);
        if (ready <= 0) {
            if (cartridge.InFrame() && Clock::now() - lastByteAt > frameGap)
                cartridge.DropPartialFrame();
            continue;
        }
        std::uint8_t buffer[1024];
        const ssize_t count = read(master, buffer, sizeof buffer);
        if (count <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        for (ssize_t i = 0; i < count; ++i) {
            lastByteAt = Clock::now();
            lineFreeAt = std::max(lineFreeAt, lastByteAt) + kByteTime;
            const std::vector<std::uint8_t> answer = cartridge.Receive(buffer[i]);
            if (answer.empty())
                continue;
            if (const int holdMs = cartridge.TakeHoldMs(); holdMs > 0 && held.empty())
                heldUntil = Clock::now() + std::chrono::milliseconds(holdMs);
            if (!held.empty() || Clock::now() < heldUntil) {
                held.insert(held.end(), answer.begin(), answer.end());
                continue;
            }
            auto answerFrom = std::max(lineFreeAt, Clock::now());
            if (options->lateMs > 0) {
                answerFrom += std::chrono::milliseconds(options->lateMs);
                std::this_thread::sleep_until(answerFrom);
            }
            Send(master, answer, options->pace, answerFrom);
        }
        if (!options->pace)
            lineFreeAt = Clock::now();
    }
    if (flashFile >= 0)
        close(flashFile);
    close(device);
    close(master);
    return 0;
}
