#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

/// A pseudo-terminal whose far end the test plays itself: what the port writes arrives here, what
/// the test sends arrives at the port.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    /// The device a SerialPort opens.
    const std::string& DevicePath() const { return m_devicePath; }
    void Send(const std::vector<std::uint8_t>& bytes);
    /// Waits until count bytes came from the port or the time ran out; returns what came.
    std::vector<std::uint8_t> Receive(std::size_t count,
                                      std::chrono::milliseconds wait = std::chrono::milliseconds(2000));
    /// Hangs up the far end under whoever has the device open.
    void CloseFarEnd();

private:
    int m_master = -1;
    std::string m_devicePath;
};
