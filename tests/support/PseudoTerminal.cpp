/*
 * Opens the master side of a pseudo-terminal and gives out the path of its device side, so a test
 * can exchange raw bytes with whatever opens that path. The master stays open until CloseFarEnd or
 * the destructor.
 */
#include "support/PseudoTerminal.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal() {
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0 || !ptsname(m_master))
        throw std::runtime_error("cannot open a pseudo-terminal");
    // Copied at once, because ptsname returns a buffer that a later call may overwrite.
    m_devicePath = ptsname(m_master);
}

PseudoTerminal::~PseudoTerminal() {
    CloseFarEnd();
}

void PseudoTerminal::Send(const std::vector<std::uint8_t>& bytes) {
    if (write(m_master, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
        throw std::runtime_error("cannot write to the pseudo-terminal");
}

std::vector<std::uint8_t> PseudoTerminal::Receive(std::size_t count, std::chrono::milliseconds wait) {
    std::vector<std::uint8_t> bytes;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (bytes.size() < count) {
        // The time limit covers the whole call: if the first bytes take 1500 of 2000 ms, 500
        // remain for the rest.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{m_master, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, int(left.count())) <= 0)
            break;
        std::uint8_t buffer[512];
        // Never asks for more than is missing, so surplus bytes wait for the next Receive. For a
        // count of 600 the first read asks for 512 at most.
        const ssize_t n = read(m_master, buffer, std::min(sizeof buffer, count - bytes.size()));
        if (n <= 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

void PseudoTerminal::CloseFarEnd() {
    if (m_master >= 0)
        close(m_master);
    // Makes a second call harmless, such as the destructor's after a test has hung up.
    m_master = -1;
}
