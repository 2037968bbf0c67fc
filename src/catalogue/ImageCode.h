#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// Where a ROM image holds 6502 code, as far as its bytes show. Graphics and tables are bytes like
/// any other, so an instruction counts as code only where a program would run it: where the reset
/// and interrupt vectors of its bank lead, or inside a run of plausible instructions on both sides.
class ImageCode {
public:
    /// Follows every bank's vectors through the image; image must outlive this object.
    explicit ImageCode(std::span<const std::uint8_t> image);

    /// Whether the instruction that starts at offset is code: reached from a vector, or with
    /// kRunLength plausible instructions leading into it and kRunLength (or a jump away) after it.
    bool IsCode(std::size_t offset) const;

    /// Whether the bytes at offset begin a plausible routine: kRunLength instructions, or fewer that
    /// end in a jump or return. What a call or a jump into another bank must land on.
    bool StartsCode(std::size_t offset) const;

    /// Instructions on each side that make a run of code.
    static constexpr int kRunLength = 6;

private:
    void FollowFrom(std::size_t bankStart, std::uint16_t address);
    bool ReachedByRun(std::size_t offset, int instructions) const;

    std::span<const std::uint8_t> m_image;
    std::size_t m_bankSize = 0;
    /// Per byte: not looked at, followed through by a stretch that was data, or an instruction
    /// start that a vector leads to.
    enum State : std::uint8_t { kUntried, kTried, kReached };
    std::vector<State> m_state;
};

/// The bytes an instruction with this opcode takes, or 0 for an opcode the processor does not
/// document (bar NOP absolute, which bank switching code uses to touch a hotspot).
int InstructionLength(std::uint8_t opcode);
