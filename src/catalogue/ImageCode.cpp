#include "catalogue/ImageCode.h"

#include <array>
#include <bit>

namespace {

constexpr std::size_t kBankSize = 4096;

constexpr std::array<std::uint8_t, 256> InstructionLengths() {
    std::array<std::uint8_t, 256> lengths{};
    // Implied and accumulator, BRK included (its padding byte is skipped by the return, not here).
    for (std::uint8_t opcode :
         {0x00, 0x08, 0x0A, 0x18, 0x28, 0x2A, 0x38, 0x40, 0x48, 0x4A, 0x58, 0x60, 0x68, 0x6A, 0x78,
          0x88, 0x8A, 0x98, 0x9A, 0xA8, 0xAA, 0xB8, 0xBA, 0xC8, 0xCA, 0xD8, 0xE8, 0xEA, 0xF8})
        lengths[opcode] = 1;
    // Immediate, zero page, zero page indexed, the two indirect modes, the branches.
    for (std::uint8_t opcode :
         {0x09, 0x29, 0x49, 0x69, 0xA0, 0xA2, 0xA9, 0xC0, 0xC9, 0xE0, 0xE9, 0x05, 0x06, 0x24, 0x25,
          0x26, 0x45, 0x46, 0x65, 0x66, 0x84, 0x85, 0x86, 0xA4, 0xA5, 0xA6, 0xC4, 0xC5, 0xC6, 0xE4,
          0xE5, 0xE6, 0x15, 0x16, 0x35, 0x36, 0x55, 0x56, 0x75, 0x76, 0x94, 0x95, 0xB4, 0xB5, 0xD5,
          0xD6, 0xF5, 0xF6, 0x96, 0xB6, 0x01, 0x21, 0x41, 0x61, 0x81, 0xA1, 0xC1, 0xE1, 0x11, 0x31,
          0x51, 0x71, 0x91, 0xB1, 0xD1, 0xF1, 0x10, 0x30, 0x50, 0x70, 0x90, 0xB0, 0xD0, 0xF0})
        lengths[opcode] = 2;
    // Absolute, absolute indexed, JMP indirect; and NOP absolute, the one undocumented opcode that
    // bank switching code is known for.
    for (std::uint8_t opcode : {0x0D, 0x0E, 0x20, 0x2C, 0x2D, 0x2E, 0x4C, 0x4D, 0x4E, 0x6C, 0x6D, 0x6E, 0x8C,
                                0x8D, 0x8E, 0xAC, 0xAD, 0xAE, 0xCC, 0xCD, 0xCE, 0xEC, 0xED, 0xEE, 0x1D, 0x1E,
                                0x3D, 0x3E, 0x5D, 0x5E, 0x7D, 0x7E, 0x9D, 0xBC, 0xBD, 0xDD, 0xDE, 0xFD, 0xFE,
                                0x19, 0x39, 0x59, 0x79, 0x99, 0xB9, 0xBE, 0xD9, 0xF9, 0x0C})
        lengths[opcode] = 3;
    return lengths;
}

constexpr std::array<std::uint8_t, 256> kInstructionLengths = InstructionLengths();

// Where the processor does not go on to the next instruction.
bool LeavesTheRun(std::uint8_t opcode) {
    return opcode == 0x4C || opcode == 0x6C || opcode == 0x60 || opcode == 0x40; // JMP, JMP (), RTS, RTI
}

bool IsBranch(std::uint8_t opcode) {
    return (opcode & 0x1F) == 0x10;
}

} // namespace

int InstructionLength(std::uint8_t opcode) {
    return kInstructionLengths[opcode];
}

ImageCode::ImageCode(std::span<const std::uint8_t> image)
    : m_image(image), m_bankSize(image.size() >= kBankSize ? kBankSize : std::bit_floor(image.size())),
      m_state(image.size(), kUntried) {
    if (m_bankSize < 8)
        return;
    // Each bank is followed from its own vectors, with addresses taken within that bank: what a
    // bank switch hands over to is not known here, the runs below stand in for it.
    for (std::size_t bank = 0; bank + m_bankSize <= image.size(); bank += m_bankSize) {
        const std::size_t vectors = bank + m_bankSize - 4;
        FollowFrom(bank, std::uint16_t(image[vectors] | (image[vectors + 1] << 8)));     // reset
        FollowFrom(bank, std::uint16_t(image[vectors + 2] | (image[vectors + 3] << 8))); // BRK/IRQ
    }
}

void ImageCode::FollowFrom(std::size_t bankStart, std::uint16_t address) {
    // A stretch of instructions counts only when it ends as code ends, in a jump or a return (or
    // joins code already found): one that runs into an undocumented opcode or off the bank was
    // data all along, and so were the places it would lead to.
    const std::size_t mask = m_bankSize - 1;
    std::vector<std::size_t> pending{address & mask};
    std::vector<std::size_t> stretch;
    std::vector<std::size_t> leadsTo;
    while (!pending.empty()) {
        std::size_t pc = pending.back();
        pending.pop_back();
        stretch.clear();
        leadsTo.clear();
        bool endsAsCode = false;
        while (pc < m_bankSize) {
            const std::size_t at = bankStart + pc;
            // A stretch only runs forward, so a place already tried is another stretch's: code if
            // that one ended as code, data if it did not.
            if (m_state[at] != kUntried) {
                endsAsCode = m_state[at] == kReached;
                break;
            }
            m_state[at] = kTried;
            const std::uint8_t opcode = m_image[at];
            const std::size_t length = std::size_t(InstructionLength(opcode));
            if (length == 0 || pc + length > m_bankSize)
                break;
            stretch.push_back(at);
            if (opcode == 0x20 || opcode == 0x4C) // JSR, JMP
                leadsTo.push_back((m_image[at + 1] | (m_image[at + 2] << 8)) & mask);
            if (IsBranch(opcode)) {
                const std::ptrdiff_t target = std::ptrdiff_t(pc + 2) + std::int8_t(m_image[at + 1]);
                if (target >= 0 && std::size_t(target) < m_bankSize)
                    leadsTo.push_back(std::size_t(target));
            }
            if (opcode == 0x00 || LeavesTheRun(opcode)) { // BRK, JMP, JMP (), RTS, RTI
                endsAsCode = true;
                break;
            }
            pc += length;
        }
        if (!endsAsCode)
            continue;
        for (const std::size_t at : stretch)
            m_state[at] = kReached;
        for (const std::size_t target : leadsTo)
            if (m_state[bankStart + target] == kUntried)
                pending.push_back(target);
    }
}

bool ImageCode::ReachedByRun(std::size_t offset, int instructions) const {
    if (instructions == 0)
        return true;
    for (std::size_t length = 1; length <= 3 && length <= offset; ++length)
        if (std::size_t(InstructionLength(m_image[offset - length])) == length &&
            ReachedByRun(offset - length, instructions - 1))
            return true;
    return false;
}

bool ImageCode::StartsCode(std::size_t offset) const {
    for (int instruction = 0; instruction < kRunLength; ++instruction) {
        if (offset >= m_image.size())
            return false;
        const std::uint8_t opcode = m_image[offset];
        const std::size_t length = std::size_t(InstructionLength(opcode));
        if (length == 0 || offset + length > m_image.size())
            return false;
        if (LeavesTheRun(opcode))
            return true;
        offset += length;
    }
    return true;
}

bool ImageCode::IsCode(std::size_t offset) const {
    if (offset >= m_image.size())
        return false;
    if (m_state[offset] == kReached)
        return true;
    const std::size_t length = std::size_t(InstructionLength(m_image[offset]));
    return length != 0 && offset + length <= m_image.size() && ReachedByRun(offset, kRunLength) &&
           StartsCode(offset + length);
}
