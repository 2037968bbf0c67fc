/*
 * Runs the simulator as a child process and watches it from outside. The constructor forks it and
 * takes the device path from the first line it prints; after that the test sees its work through
 * two files in the temporary folder, the frame log and the flash, and through a descriptor held on
 * the terminal. Stop and Kill both go through End, which reaps the child, and the destructor calls
 * Stop before it lets go of the terminal.
 */
#include "support/SimulatedCartridge.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The first word is the operation, the rest are key=value pairs or bare words in any order. "write
// sector=5 good answer=none" gives sector 5, checksumGood true and answer -1; keys that are absent
// keep their defaults, and checksum and answer are read as hexadecimal.
LoggedFrame ParseFrame(const std::string& line) {
    LoggedFrame frame;
    frame.line = line;
    std::istringstream words(line);
    words >> frame.operation;
    for (std::string word; words >> word;) {
        const auto equals = word.find('=');
        const std::string key = word.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
        if (key == "good" || key == "bad")
            frame.checksumGood = key == "good";
        else if (key == "sector")
            frame.sector = std::stoi(value);
        else if (key == "device")
            frame.deviceCode = std::stoi(value);
        else if (key == "checksum")
            frame.checksum = std::stoi(value, nullptr, 16);
        else if (key == "answer")
            frame.answer = value == "none" ? -1 : std::stoi(value, nullptr, 16);
    }
    return frame;
}

std::string ReadFirstLine(int fd) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        // The 100 ms limit brings a silent child back to the deadline check.
        if (poll(&ready, 1, 100) <= 0)
            continue;
        char c = 0;
        // End of output, as when the child dies early, goes straight to the throw instead of using
        // up the 10 seconds.
        if (read(fd, &c, 1) != 1)
            break;
        if (c == '\n')
            return line;
        line += c;
    }
    throw std::runtime_error("tessaland-cartsim did not name its device");
}

} // namespace

SimulatedCartridge::SimulatedCartridge(const std::vector<std::string>& options,
                                       const std::vector<std::uint8_t>& initialFlash) {
    if (!initialFlash.empty())
        WriteFile(m_dir.File("flash.bin"), initialFlash);
    std::vector<std::string> arguments{TESSALAND_CARTSIM_PATH, "--flash", m_dir.File("flash.bin"), "--log",
                                       m_dir.File("frames.log")};
    arguments.insert(arguments.end(), options.begin(), options.end());

    int output[2];
    if (pipe(output) != 0)
        throw std::runtime_error("pipe failed");
    m_process = fork();
    if (m_process < 0)
        throw std::runtime_error("fork failed");
    if (m_process == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlive a crashed test
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        // These pointers lead into the strings of arguments, which must stay alive and unchanged
        // until execv; the list has to end in a null pointer.
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    // While the parent kept a write end open, ReadFirstLine would never see end of output from a
    // dead child.
    close(output[1]);
    try {
        m_devicePath = ReadFirstLine(output[0]);
    } catch (...) {
        close(output[0]);
        // A constructor that throws gets no destructor call, so the child must be ended and reaped
        // here.
        Kill();
        throw;
    }
    close(output[0]);
    // Holding the device keeps its number from going to another test's terminal once this
    // simulator has ended: a vanished cartridge must stay vanished.
    m_deviceHold = open(m_devicePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

SimulatedCartridge::~SimulatedCartridge() {
    Stop();
    if (m_deviceHold >= 0)
        close(m_deviceHold);
}

// Reads the whole log afresh every 10 ms. When time runs out it returns what there is, perhaps
// fewer than atLeast, so callers must check the size.
std::vector<LoggedFrame> SimulatedCartridge::Frames(std::size_t atLeast) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(m_dir.File("frames.log"));
        std::istringstream log(std::string(bytes.begin(), bytes.end()));
        std::vector<LoggedFrame> frames;
        for (std::string line; std::getline(log, line);)
            frames.push_back(ParseFrame(line));
        if (frames.size() >= atLeast || std::chrono::steady_clock::now() > deadline)
            return frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool SimulatedCartridge::AwaitAnswerBytesAtHost(std::size_t count) const {
    // The terminal's input queue is one for every descriptor of the device, ours included.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        // FIONREAD counts the waiting bytes without taking them from the program under test. If
        // the device could not be opened, this waits the full time and returns false.
        int waiting = 0;
        if (m_deviceHold >= 0 && ioctl(m_deviceHold, FIONREAD, &waiting) == 0 && waiting >= int(count))
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::vector<int> SimulatedCartridge::WrittenSectors() const {
    std::vector<int> sectors;
    for (const LoggedFrame& frame : Frames())
        if (frame.operation == "write")
            sectors.push_back(frame.sector);
    return sectors;
}

std::vector<std::uint8_t> SimulatedCartridge::Flash() const {
    return ReadFileBytes(m_dir.File("flash.bin"));
}

void SimulatedCartridge::Stop() {
    End(SIGTERM);
}

void SimulatedCartridge::Kill() {
    End(SIGKILL);
}

void SimulatedCartridge::End(int signal) {
    // After the first End the process is -1, so Stop, Kill and the destructor may follow one
    // another; kill with -1 would signal every process it is allowed to.
    if (m_process <= 0)
        return;
    kill(m_process, signal);
    int status = 0;
    while (waitpid(m_process, &status, 0) < 0 && errno == EINTR) {
    }
    m_process = -1;
}
