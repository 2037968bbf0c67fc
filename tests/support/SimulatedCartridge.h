#pragma once
#include "support/TempDir.h"

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

/// One line of the simulated cartridge's frame log.
struct LoggedFrame {
    std::string operation; ///< identify, write, read, ack, stray, incomplete, unknown
    int sector = -1;
    int deviceCode = -1;
    int checksum = -1;
    bool checksumGood = false;
    int answer = -1; ///< the first byte answered, -1 for none
    std::string line;
};

/// A running tessaland-cartsim on its own pseudo-terminal, with its flash and frame log in a
/// temporary folder. Stopped (and the flash file final) when it goes out of scope.
class SimulatedCartridge {
public:
    /// Starts the simulator with these options (--flash and --log are added), its flash loaded
    /// from initialFlash when that is given.
    explicit SimulatedCartridge(const std::vector<std::string>& options = {},
                                const std::vector<std::uint8_t>& initialFlash = {});
    ~SimulatedCartridge();
    SimulatedCartridge(const SimulatedCartridge&) = delete;
    SimulatedCartridge& operator=(const SimulatedCartridge&) = delete;

    /// The device to open, e.g. as TESSALAND_COM1.
    const std::string& DevicePath() const { return m_devicePath; }

    /// The frames logged so far; waits up to 5 s for at least atLeast of them.
    std::vector<LoggedFrame> Frames(std::size_t atLeast = 0) const;
    /// Waits up to 10 s until at least count answer bytes wait, unread, on the host's side of the
    /// line; whether they came.
    bool AwaitAnswerBytesAtHost(std::size_t count) const;
    /// The sector of every write frame received, every sending counted, in order.
    std::vector<int> WrittenSectors() const;
    /// The 524288 bytes of flash as they stand.
    std::vector<std::uint8_t> Flash() const;

    /// Ends the simulator as a user would (SIGTERM), and waits for it.
    void Stop();
    /// Ends it at once (SIGKILL): a cartridge pulled from the port.
    void Kill();

private:
    void End(int signal);

    TempDir m_dir;
    std::string m_devicePath;
    pid_t m_process = -1;
    int m_deviceHold = -1;
};
