/*
 * Checks the 6502 core one instruction at a time against a flat 64 KiB memory, with no console
 * around it. One test runs a whole machine-code program from a file until it loops on itself. The
 * others place a few bytes at $0200, set the registers they depend on, call Step once and compare
 * the returned cycles, the program counter, or the accumulator and carry. Each case builds its own
 * memory and CPU, so no state passes from one to the next.
 */
#include "console/Mos6502.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#ifndef TESSALAND_TEST_DATA
#define TESSALAND_TEST_DATA ""
#endif

namespace {

// The array spans the whole 16-bit range, so no address can fall outside it. It starts zeroed, and
// a byte a test doesn't set reads as 0, which is the BRK opcode.
class FlatMemory : public Mos6502Bus {
public:
    std::uint8_t Read(std::uint16_t address) override { return memory[address]; }
    void Write(std::uint16_t address, std::uint8_t value) override { memory[address] = value; }
    std::array<std::uint8_t, 65536> memory{};
};

TEST(Mos6502, PassesTheFunctionalTest) {
    std::ifstream file(std::string(TESSALAND_TEST_DATA) + "/6502/6502_functional_test.bin", std::ios::binary);
    ASSERT_TRUE(file) << "6502_functional_test.bin not found under " << TESSALAND_TEST_DATA;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    // The image must fill the address space exactly: it is copied from address 0, and a longer one
    // would overrun the array.
    ASSERT_EQ(bytes.size(), 65536u);
    FlatMemory bus;
    std::copy(bytes.begin(), bytes.end(), bus.memory.begin());
    Mos6502 cpu(bus);
    cpu.pc = 0x0400;

    // The test ends in a jump or branch to itself: at $3469 on success, at a trap elsewhere.
    std::uint16_t previous = 0;
    // The step limit ends a run that never settles on one address; the check after the loop then
    // reports where it stood.
    for (long step = 0; step < 100'000'000; ++step) {
        previous = cpu.pc;
        ASSERT_NE(cpu.Step(), 0) << "undocumented opcode at $" << std::hex << previous;
        if (cpu.pc == previous)
            break;
    }
    EXPECT_EQ(cpu.pc, 0x3469) << "trapped at $" << std::hex << cpu.pc;
}

// Cycle counts from the data sheet that the functional test does not look at.
TEST(Mos6502, CountsCyclesOfPageCrossingsBranchesAndStackOperations) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> code; // placed at $0200
        int cycles;
    };
    const std::vector<Case> cases = {
        {"LDA abs,X within the page", {0xBD, 0x00, 0x30}, 4},
        {"LDA abs,X across a page", {0xBD, 0xF0, 0x30}, 5},
        {"LDA abs,Y across a page", {0xB9, 0xF0, 0x30}, 5},
        {"STA abs,X within the page", {0x9D, 0x00, 0x30}, 5},
        {"LDA (zp),Y within the page", {0xB1, 0x80}, 5},
        {"LDA (zp),Y across a page", {0xB1, 0x82}, 6},
        {"STA (zp),Y within the page", {0x91, 0x80}, 6},
        {"LDA (zp,X)", {0xA1, 0x70}, 6},
        {"LDA zp,X", {0xB5, 0x10}, 4},
        {"INC abs,X", {0xFE, 0x00, 0x30}, 7},
        {"ASL zp", {0x06, 0x10}, 5},
        {"ASL A", {0x0A}, 2},
        {"BNE not taken", {0xD0, 0x10}, 2}, // Z is set below
        {"BEQ taken within the page", {0xF0, 0x10}, 3},
        {"BEQ taken across a page", {0xF0, 0x7F}, 4},
        {"BEQ taken backwards across a page", {0xF0, 0x80}, 4},
        {"JMP abs", {0x4C, 0x00, 0x30}, 3},
        {"JMP (ind)", {0x6C, 0x84, 0x00}, 5},
        {"JSR", {0x20, 0x00, 0x30}, 6},
        {"RTS", {0x60}, 6},
        {"RTI", {0x40}, 6},
        {"BRK", {0x00}, 7},
        {"PHA", {0x48}, 3},
        {"PLA", {0x68}, 4},
        {"PHP", {0x08}, 3},
        {"PLP", {0x28}, 4},
        {"NOP", {0xEA}, 2},
    };
    for (const Case& c : cases) {
        FlatMemory bus;
        std::copy(c.code.begin(), c.code.end(), bus.memory.begin() + 0x0200);
        bus.memory[0x80] = 0x00; // ($80) = $3000
        bus.memory[0x81] = 0x30;
        bus.memory[0x82] = 0xF0; // ($82) = $30F0
        bus.memory[0x83] = 0x30;
        bus.memory[0x84] = 0x00;
        bus.memory[0x85] = 0x30;
        Mos6502 cpu(bus);
        cpu.pc = 0x0200;
        // With X and Y at $10, base $3000 stays in its page, while $30F0 + $10 = $3100 crosses
        // into the next. For LDA (zp,X), $70 + $10 selects the pointer at $80.
        cpu.x = 0x10;
        cpu.y = 0x10;
        cpu.p |= Mos6502::Zero;
        // Branches count from the following instruction. Offset $7F from $02F0 gives $02F2 + $7F =
        // $0371, a page up; offset $80 from $0200 gives $0202 - $80 = $0182, a page down. The
        // opcode is tested first because one-byte cases have no code[1].
        if (c.code[0] == 0xF0 && c.code[1] >= 0x7F)
            cpu.pc = static_cast<std::uint16_t>(c.code[1] == 0x7F ? 0x02F0 : 0x0200);
        if (cpu.pc == 0x02F0)
            std::copy(c.code.begin(), c.code.end(), bus.memory.begin() + 0x02F0);
        EXPECT_EQ(cpu.Step(), c.cycles) << c.what;
    }
}

// The pointer sits at $10FF, so its high byte comes from $1000 ($12), not $1100 ($99), giving
// $1234.
TEST(Mos6502, JumpIndirectTakesTheHighByteFromTheSamePage) {
    FlatMemory bus;
    bus.memory[0x0200] = 0x6C;
    bus.memory[0x0201] = 0xFF;
    bus.memory[0x0202] = 0x10;
    bus.memory[0x10FF] = 0x34;
    bus.memory[0x1000] = 0x12;
    bus.memory[0x1100] = 0x99;
    Mos6502 cpu(bus);
    cpu.pc = 0x0200;
    cpu.Step();
    EXPECT_EQ(cpu.pc, 0x1234);
}

TEST(Mos6502, DecimalAdditionAndSubtraction) {
    struct Case {
        std::uint8_t opcode, a, operand;
        bool carryIn;
        std::uint8_t result;
        bool carryOut;
    };
    // Opcode $69 adds and $E9 subtracts, where a clear carry means a borrow: 32 - 02 - 1 = 29. A
    // result below zero wraps and clears carry: 12 - 21 gives 91.
    const std::vector<Case> cases = {
        {0x69, 0x19, 0x28, false, 0x47, false}, {0x69, 0x99, 0x01, false, 0x00, true},
        {0x69, 0x58, 0x46, true, 0x05, true},   {0xE9, 0x46, 0x12, true, 0x34, true},
        {0xE9, 0x40, 0x13, true, 0x27, true},   {0xE9, 0x32, 0x02, false, 0x29, true},
        {0xE9, 0x12, 0x21, true, 0x91, false},
    };
    for (const Case& c : cases) {
        FlatMemory bus;
        bus.memory[0x0200] = c.opcode;
        bus.memory[0x0201] = c.operand;
        Mos6502 cpu(bus);
        cpu.pc = 0x0200;
        cpu.a = c.a;
        cpu.p = Mos6502::Unused | Mos6502::Decimal | (c.carryIn ? Mos6502::Carry : 0);
        cpu.Step();
        EXPECT_EQ(cpu.a, c.result) << std::hex << int(c.a) << (c.opcode == 0x69 ? " + " : " - ")
                                   << int(c.operand);
        EXPECT_EQ((cpu.p & Mos6502::Carry) != 0, c.carryOut) << std::hex << int(c.a) << " " << int(c.operand);
    }
}

} // namespace
