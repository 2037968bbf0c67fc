/*
 * Joins processor, RAM, timer, cartridge and picture drawing by acting as the processor's bus:
 * each Step calls back into Read and Write, which decode the address. The processor's cycle
 * counter is the one clock; the timer is computed from it on demand, and the video gets it times
 * three, as colour clocks. Write only raises flags for WSYNC and for the start of a frame, and the
 * run loops act on them between instructions.
 */
#include "console/VcsConsole.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <utility>

VcsConsole::VcsConsole(MulticartCartridge cartridge) : m_cartridge(std::move(cartridge)), m_cpu(*this) {}

void VcsConsole::PowerUp() {
    // The pattern is fixed, so each power-up is repeatable, yet a program cannot count on cleared
    // RAM or on decimal mode being off.
    for (std::size_t i = 0; i < m_ram.size(); ++i)
        m_ram[i] = static_cast<std::uint8_t>(0x5A ^ (i * 37));
    m_tia.fill(0xA5);
    m_cpu.a = 0x11;
    m_cpu.x = 0x22;
    m_cpu.y = 0x33;
    m_cpu.p |= Mos6502::Decimal;
    m_cpu.Reset();
}

std::uint8_t VcsConsole::ReadTimer(bool flagRegister) {
    // The first decrement comes one cycle after the write, then one per interval; past zero the
    // timer wraps to $FF, sets its flag and counts every cycle.
    const std::uint64_t now = m_cpu.cycles;
    const std::uint64_t elapsed = now - m_timerSet;
    // Rounding up makes the first tick fall one cycle after the write. With value 2 and interval 8
    // set at cycle 100, cycle 101 reads 1, cycle 109 reads 0 and cycle 117, which is wrapAt, reads
    // $FF.
    const std::uint64_t ticks = (elapsed + m_timerInterval - 1) / m_timerInterval;
    const std::uint64_t wrapAt = m_timerSet + std::uint64_t(m_timerValue) * m_timerInterval + 1;
    const bool wrapped = ticks > m_timerValue;
    if (!m_timerLookedAt) {
        m_timerLookedAt = true;
        // Keeps the smallest margin seen at the first look after each timer write. With a wrap at
        // 117, a look at 110 leaves 7 and one at 120 leaves -3, hence the signed casts.
        m_timerSlack = std::min(m_timerSlack, static_cast<long>(wrapAt) - static_cast<long>(now));
    }
    if (flagRegister) {
        const bool flag = wrapped && !m_timerFlagCleared;
        return flag ? 0x80 : 0x00;
    }
    if (wrapped && now > wrapAt)
        m_timerFlagCleared = true; // reading the timer after the wrap clears its flag
    if (!wrapped)
        return static_cast<std::uint8_t>(m_timerValue - ticks);
    return static_cast<std::uint8_t>(0xFF - (now - wrapAt));
}

std::uint8_t VcsConsole::Read(std::uint16_t address) {
    // Comes before the decoding so that the cartridge sees every address, including those that RAM
    // or the chips answer.
    m_cartridge.Access(address);
    if (address & 0x1000)
        return m_cartridge.Read(address);
    if ((address & 0x80) == 0) {
        switch (address & 0x0F) {
        case 0x0C:
            return m_fire ? 0x00 : 0x80; // INPT4
        case 0x0D:
            return 0x80; // INPT5
        default:
            return 0x00;
        }
    }
    // Bit 9 separates RAM from the timer and ports, so $01FF reaches the same byte as $00FF and
    // the stack page shares the zero-page RAM.
    if ((address & 0x200) == 0)
        return m_ram[address & 0x7F];
    switch (address & 0x07) {
    case 0:
        return m_swcha;
    case 2:
        return 0x0B; // SWCHB: colour, difficulties B, no switch pressed
    case 4:
    case 6:
        return ReadTimer(false);
    case 5:
    case 7:
        return ReadTimer(true);
    default:
        return 0x00;
    }
}

void VcsConsole::Write(std::uint16_t address, std::uint8_t value) {
    m_cartridge.Access(address);
    if (address & 0x1000)
        return;
    if ((address & 0x80) == 0) {
        const auto reg = static_cast<std::uint8_t>(address & 0x3F);
        m_tia[reg] = value;
        const int line = LineOf(m_cpu.cycles);
        // Only the change from off to on ends a picture. The test relies on m_vsync still holding
        // the old state, which is updated further down.
        if (reg == 0x00 && (value & 0x02) && !m_vsync)
            m_finishedPicture = m_video.TakePicture(m_cpu.cycles * 3);
        m_video.Write(reg, value, m_cpu.cycles * 3);
        if (m_frame)
            m_frame->writes.push_back(
                {line - m_frameStartLine, static_cast<int>(m_cpu.cycles % kCyclesPerLine), reg, value});
        if (reg == 0x02)
            m_wsync = true;
        if (reg == 0x00) {
            const bool on = (value & 0x02) != 0;
            if (on && !m_vsync) {
                m_frameStarted = true;
                m_vsyncStartLine = line;
            }
            if (!on && m_vsync && m_frame)
                m_frame->vsyncLines = line - m_vsyncStartLine;
            m_vsync = on;
        }
        if (reg == 0x01)
            m_vblank = (value & 0x02) != 0;
        return;
    }
    if ((address & 0x200) == 0) {
        m_ram[address & 0x7F] = value;
        return;
    }
    if ((address & 0x14) == 0x14) {
        static constexpr std::uint32_t kIntervals[] = {1, 8, 64, 1024};
        m_timerValue = value;
        // The low two address bits choose the interval: $0296 gives 2, so 64 cycles per tick.
        m_timerInterval = kIntervals[address & 0x03];
        m_timerSet = m_cpu.cycles;
        m_timerFlagCleared = false;
        m_timerLookedAt = false;
    }
}

// Runs from just after one VSYNC start to the next. False means an undocumented opcode or no new
// frame within the limit. Each exit clears m_frame, because it points at the caller's object and
// later writes must not reach it.
bool VcsConsole::RunFrame(Frame& frame) {
    frame = Frame{};
    m_frame = &frame;
    const int startLine = LineOf(m_cpu.cycles);
    m_frameStartLine = m_vsyncStartLine;
    m_frameStarted = false;
    int countedLine = startLine;
    // A frame longer than two PAL frames means the program lost its way.
    const std::uint64_t limit = m_cpu.cycles + 2 * 312 * kCyclesPerLine;
    while (m_cpu.cycles < limit) {
        if (m_cpu.Step() == 0) {
            m_frame = nullptr;
            return false;
        }
        if (m_wsync) {
            m_wsync = false;
            m_cpu.cycles = (m_cpu.cycles / kCyclesPerLine + 1) * kCyclesPerLine;
        }
        // One instruction or a WSYNC wait can cross a line end; each line passed is counted by the
        // VBLANK state after that instruction.
        for (const int line = LineOf(m_cpu.cycles); countedLine < line; ++countedLine)
            frame.blankLines += m_vblank ? 1 : 0;
        if (m_frameStarted) {
            frame.lines = m_vsyncStartLine - m_frameStartLine;
            frame.picture = std::move(m_finishedPicture);
            m_frame = nullptr;
            // The writes of the new frame's first line belong to it, not to this one.
            while (!frame.writes.empty() && frame.writes.back().line >= frame.lines)
                frame.writes.pop_back();
            return true;
        }
    }
    m_frame = nullptr;
    return false;
}

// Checks before each step, so the instruction at pc has not run when this returns true. The limit
// is tested between instructions and can be overshot by the last one, whose target still counts.
bool VcsConsole::RunUntil(std::uint16_t pc, std::uint64_t maxCycles) {
    const std::uint64_t limit = m_cpu.cycles + maxCycles;
    while (m_cpu.cycles < limit) {
        if (m_cpu.pc == pc)
            return true;
        if (m_cpu.Step() == 0)
            return false;
        if (m_wsync) {
            m_wsync = false;
            m_cpu.cycles = (m_cpu.cycles / kCyclesPerLine + 1) * kCyclesPerLine;
        }
    }
    return m_cpu.pc == pc;
}
