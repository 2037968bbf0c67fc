#pragma once
#include "console/Mos6502.h"
#include "console/MulticartCartridge.h"
#include "console/Tia.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

/// One write to a TIA register, with the scanline and the cycle in it.
struct TiaWrite {
    int line;
    int cycle;
    std::uint8_t reg;
    std::uint8_t value;
};

/// One frame, from a VSYNC start to the next.
struct Frame {
    int lines = 0;
    int vsyncLines = 0;
    int blankLines = 0; ///< lines that begin with VBLANK on
    std::vector<TiaWrite> writes;
    /// What the TIA drew in these lines.
    TiaPicture picture;
};

/// The console: the 6502, the TIA (its picture drawn from the register writes at their colour
/// clocks, every write also recorded per scanline; WSYNC halts to the end of the line), the RIOT's
/// RAM, timer and joystick port, the fire button, and the multicart cartridge.
class VcsConsole : public Mos6502Bus {
public:
    static constexpr int kCyclesPerLine = 76;

    explicit VcsConsole(MulticartCartridge cartridge);

    /// Fills RAM and TIA registers with a pattern (no power-up clears them) and resets the 6502.
    void PowerUp();

    /// Runs to the start of the next frame; false when the program got stuck or ran too long.
    bool RunFrame(Frame& frame);
    /// Runs until the processor is about to execute at pc (or the cycle budget runs out).
    bool RunUntil(std::uint16_t pc, std::uint64_t maxCycles);

    void SetJoystickUp(bool held) { SetSwitch(0x10, held); }
    void SetJoystickDown(bool held) { SetSwitch(0x20, held); }
    void SetFire(bool held) { m_fire = held; }

    Mos6502& Cpu() { return m_cpu; }
    MulticartCartridge& Cartridge() { return m_cartridge; }
    const std::array<std::uint8_t, 128>& Ram() const { return m_ram; }
    /// The fewest cycles left on the timer when the program first looked at it after setting it:
    /// negative when the program's work outlasted the time it gave itself.
    long TimerSlack() const { return m_timerSlack; }
    /// The last value written to each TIA register $00-$3F.
    const std::array<std::uint8_t, 64>& TiaRegisters() const { return m_tia; }

    std::uint8_t Read(std::uint16_t address) override;
    void Write(std::uint16_t address, std::uint8_t value) override;

private:
    void SetSwitch(std::uint8_t bit, bool held) { m_swcha = held ? (m_swcha & ~bit) : (m_swcha | bit); }
    std::uint8_t ReadTimer(bool flagRegister);
    int LineOf(std::uint64_t cycle) const { return static_cast<int>(cycle / kCyclesPerLine); }

    MulticartCartridge m_cartridge;
    Mos6502 m_cpu;
    std::array<std::uint8_t, 128> m_ram{};
    std::array<std::uint8_t, 64> m_tia{};
    Tia m_video;
    TiaPicture m_finishedPicture;
    std::uint8_t m_swcha = 0xFF;
    bool m_fire = false;

    // RIOT timer: value and interval written, the cycle of the write.
    std::uint8_t m_timerValue = 0;
    std::uint32_t m_timerInterval = 1024;
    std::uint64_t m_timerSet = 0;
    bool m_timerFlagCleared = true;
    bool m_timerLookedAt = true;
    long m_timerSlack = 1L << 30;

    bool m_wsync = false;
    bool m_vsync = false;
    bool m_vblank = false;
    bool m_frameStarted = false;
    int m_frameStartLine = 0;
    int m_vsyncStartLine = 0;
    int m_lastBlankCountedLine = -1;
    Frame* m_frame = nullptr;
};
