/*
 * Interprets 6502 machine code one instruction at a time against a bus supplied by the owner. Step
 * fetches an opcode, works out the operand address with small local helpers, performs the
 * operation on the registers and returns the cycles used. Memory access goes through m_bus, and
 * the shared cycle counter is advanced before each access, so a bus that watches the counter can
 * time it. Reset has to run first, because it loads the program counter from the reset vector.
 */
#include "console/Mos6502.h"

// Cycles are counted one per bus cycle: a read or a write advances the count before it happens, so
// the bus sees the cycle of each access; an internal cycle (a dummy read or write) only counts.

Mos6502::Mos6502(Mos6502Bus& bus) : m_bus(bus) {}

void Mos6502::Reset() {
    sp = 0xFD;
    p = Unused | InterruptDisable;
    // Five internal cycles plus the two vector reads make the seven of a reset. The counter is
    // advanced, not zeroed, so time runs on across resets.
    cycles += 5;
    pc = Read16(0xFFFC);
}

std::uint8_t Mos6502::Fetch() {
    ++cycles;
    return m_bus.Read(pc++);
}

// The low byte is fetched in a statement of its own because both calls move pc; in one expression
// their order would not be fixed.
std::uint16_t Mos6502::Fetch16() {
    const std::uint8_t low = Fetch();
    return static_cast<std::uint16_t>(low | (Fetch() << 8));
}

std::uint16_t Mos6502::Read16(std::uint16_t address) {
    ++cycles;
    const std::uint8_t low = m_bus.Read(address);
    ++cycles;
    return static_cast<std::uint16_t>(low | (m_bus.Read(static_cast<std::uint16_t>(address + 1)) << 8));
}

// The pointer's second byte stays in page zero: a pointer at $FF is read from $FF and $00, not
// from $100.
std::uint16_t Mos6502::Read16ZeroPage(std::uint8_t address) {
    ++cycles;
    const std::uint8_t low = m_bus.Read(address);
    ++cycles;
    return static_cast<std::uint16_t>(low | (m_bus.Read(static_cast<std::uint8_t>(address + 1)) << 8));
}

void Mos6502::Push(std::uint8_t value) {
    ++cycles;
    // sp names the next free slot in page one, so the write comes before the decrement. After
    // Reset the first push lands on $01FD.
    m_bus.Write(static_cast<std::uint16_t>(0x100 | sp--), value);
}

std::uint8_t Mos6502::Pull() {
    ++cycles;
    // The reverse of Push: step back to the last used slot, then read it.
    return m_bus.Read(static_cast<std::uint16_t>(0x100 | ++sp));
}

void Mos6502::Set(Flag flag, bool on) {
    p = on ? (p | flag) : (p & ~flag);
}

void Mos6502::SetZn(std::uint8_t value) {
    Set(Zero, value == 0);
    Set(Negative, (value & 0x80) != 0);
}

void Mos6502::AddWithCarry(std::uint8_t value) {
    const int carry = Has(Carry) ? 1 : 0;
    if (Has(Decimal)) {
        // NMOS decimal mode: Z from the binary sum, N and V from the intermediate result.
        const int binary = a + value + carry;
        // Adds digit by digit, and a low digit above 9 skips the six unused codes. $58 + $46 with
        // carry: 8 + 6 + 1 = 15 becomes $15, which makes sum $A5; the high digit is then corrected
        // to $105, leaving $05 and the carry set, as 58 + 46 + 1 = 105.
        int low = (a & 0x0F) + (value & 0x0F) + carry;
        if (low > 9)
            low += 6;
        int sum = (a & 0xF0) + (value & 0xF0) + (low > 0x0F ? 0x10 : 0) + (low & 0x0F);
        // Because Z follows the binary sum, $99 + $01 leaves $00 in the accumulator with Z clear:
        // the binary sum is $9A.
        Set(Zero, (binary & 0xFF) == 0);
        Set(Negative, (sum & 0x80) != 0);
        // N and V have to be taken before the high digit is corrected below; the correction would
        // change bit 7.
        Set(Overflow, (~(a ^ value) & (a ^ sum) & 0x80) != 0);
        if ((sum & 0x1F0) > 0x90)
            sum += 0x60;
        Set(Carry, (sum & 0xFF0) > 0xF0);
        a = static_cast<std::uint8_t>(sum);
        return;
    }
    const int sum = a + value + carry;
    // Overflow means that both operands have the same sign and the result has the other: $50 + $50
    // = $A0 sets it, though there is no carry.
    Set(Overflow, (~(a ^ value) & (a ^ sum) & 0x80) != 0);
    Set(Carry, sum > 0xFF);
    a = static_cast<std::uint8_t>(sum);
    SetZn(a);
}

void Mos6502::SubtractWithCarry(std::uint8_t value) {
    // The carry works as an inverted borrow: set means that nothing extra is subtracted, so
    // programs set it before the first byte of a subtraction.
    const int borrow = Has(Carry) ? 0 : 1;
    const int difference = a - value - borrow;
    Set(Overflow, ((a ^ value) & (a ^ difference) & 0x80) != 0);
    if (Has(Decimal)) {
        // NMOS decimal mode: every flag from the binary difference.
        int low = (a & 0x0F) - (value & 0x0F) - borrow;
        int high = (a >> 4) - (value >> 4);
        // A digit below zero borrows from the next and skips the six unused codes. $12 - $05: the
        // low digit is -3, then -9, whose low four bits are 7, and the high digit drops to 0,
        // giving $07. $00 - $01 wraps to $99 with the carry clear.
        if (low < 0) {
            low -= 6;
            --high;
        }
        if (high < 0)
            high -= 6;
        Set(Carry, difference >= 0);
        SetZn(static_cast<std::uint8_t>(difference));
        a = static_cast<std::uint8_t>(((high & 0x0F) << 4) | (low & 0x0F));
        return;
    }
    Set(Carry, difference >= 0);
    a = static_cast<std::uint8_t>(difference);
    SetZn(a);
}

// Subtracts without storing the result and without touching Overflow. Comparing $10 with $20
// clears the carry and sets Negative, as the difference is $F0.
void Mos6502::Compare(std::uint8_t reg, std::uint8_t value) {
    Set(Carry, reg >= value);
    SetZn(static_cast<std::uint8_t>(reg - value));
}

int Mos6502::Branch(bool taken) {
    // The offset is fetched even when the branch is not taken, since pc must move past it. It is
    // signed and counts from the following instruction.
    const auto offset = static_cast<std::int8_t>(Fetch());
    if (!taken)
        return 2;
    const auto target = static_cast<std::uint16_t>(pc + offset);
    // From pc $10FE an offset of 5 leads to $1103, in another page, which costs four cycles in
    // all. Two of them were already counted by the opcode and offset fetches, so only the rest is
    // added.
    const bool crossed = (target & 0xFF00) != (pc & 0xFF00);
    pc = target;
    cycles += crossed ? 2 : 1;
    return crossed ? 4 : 3;
}

int Mos6502::Step() {
    // The counter's value before the fetch is the base for the returned cycle count and lets an
    // unhandled opcode take its cycle back.
    const std::uint64_t start = cycles;
    const std::uint8_t opcode = Fetch();

    // Effective addresses of the addressing modes; `write` or read-modify-write access never
    // saves the page-crossing cycle.
    auto zeroPage = [&] { return static_cast<std::uint16_t>(Fetch()); };
    auto zeroPageIndexed = [&](std::uint8_t index) {
        const std::uint8_t base = Fetch();
        ++cycles;
        // The sum is cut to eight bits, so indexing never leaves page zero: base $F0 with index
        // $20 gives $10.
        return static_cast<std::uint16_t>(static_cast<std::uint8_t>(base + index));
    };
    auto absolute = [&] { return Fetch16(); };
    // Loads pay the extra cycle only when the index carries into the high byte, as with $10F0 +
    // $20 = $1110. Stores and read-modify-write instructions pass alwaysExtra and take the same
    // time either way.
    auto absoluteIndexed = [&](std::uint8_t index, bool alwaysExtra) {
        const std::uint16_t base = Fetch16();
        const auto address = static_cast<std::uint16_t>(base + index);
        if (alwaysExtra || (address & 0xFF00) != (base & 0xFF00))
            ++cycles;
        return address;
    };
    // X is added to the pointer's location, wrapping in page zero, before the pointer is read; in
    // indirectIndexed Y is added to the address that the pointer holds.
    auto indexedIndirect = [&] {
        const std::uint8_t base = Fetch();
        ++cycles;
        return Read16ZeroPage(static_cast<std::uint8_t>(base + x));
    };
    auto indirectIndexed = [&](bool alwaysExtra) {
        const std::uint16_t base = Read16ZeroPage(Fetch());
        const auto address = static_cast<std::uint16_t>(base + y);
        if (alwaysExtra || (address & 0xFF00) != (base & 0xFF00))
            ++cycles;
        return address;
    };
    auto read = [&](std::uint16_t address) {
        ++cycles;
        return m_bus.Read(address);
    };
    auto write = [&](std::uint16_t address, std::uint8_t value) {
        ++cycles;
        m_bus.Write(address, value);
    };
    // One read, one internal cycle and one write. The bus is given only the final write, so a
    // device that reacts to writes reacts once per instruction.
    auto modify = [&](std::uint16_t address, auto operation) {
        std::uint8_t value = read(address);
        ++cycles; // the chip writes the old value back first
        value = operation(value);
        write(address, value);
    };
    auto asl = [&](std::uint8_t v) {
        Set(Carry, (v & 0x80) != 0);
        v = static_cast<std::uint8_t>(v << 1);
        SetZn(v);
        return v;
    };
    auto lsr = [&](std::uint8_t v) {
        Set(Carry, (v & 0x01) != 0);
        v = static_cast<std::uint8_t>(v >> 1);
        SetZn(v);
        return v;
    };
    auto rol = [&](std::uint8_t v) {
        // The old carry has to be saved before Set replaces it, because it becomes the new bit 0.
        const bool c = Has(Carry);
        Set(Carry, (v & 0x80) != 0);
        v = static_cast<std::uint8_t>((v << 1) | (c ? 1 : 0));
        SetZn(v);
        return v;
    };
    auto ror = [&](std::uint8_t v) {
        const bool c = Has(Carry);
        Set(Carry, (v & 0x01) != 0);
        // The old carry enters at bit 7: $01 with the carry set becomes $80, and the carry stays
        // set from the bit shifted out.
        v = static_cast<std::uint8_t>((v >> 1) | (c ? 0x80 : 0));
        SetZn(v);
        return v;
    };
    // Serves memory and the index registers alike. It leaves Carry alone, so a loop can count
    // between the steps of a multi-byte addition.
    auto inc = [&](std::uint8_t v) {
        ++v;
        SetZn(v);
        return v;
    };
    auto dec = [&](std::uint8_t v) {
        --v;
        SetZn(v);
        return v;
    };
    auto implied = [&] { ++cycles; };

    // The eight operand addresses of the "group one" opcodes (ORA, AND, EOR, ADC, STA, LDA, CMP,
    // SBC), chosen by bits 2-4 of the opcode; returns false for the immediate mode.
    auto groupOneAddress = [&](std::uint16_t& address, bool store) {
        switch ((opcode >> 2) & 7) {
        case 0:
            address = indexedIndirect();
            return true;
        case 1:
            address = zeroPage();
            return true;
        case 2:
            return false;
        case 3:
            address = absolute();
            return true;
        case 4:
            address = indirectIndexed(store);
            return true;
        case 5:
            address = zeroPageIndexed(x);
            return true;
        case 6:
            address = absoluteIndexed(y, store);
            return true;
        default:
            address = absoluteIndexed(x, store);
            return true;
        }
    };

    // Low bits 01 mark the regular group: the top three bits select the operation and the middle
    // three the operand. $BD has operation 5 and mode 7, a load of the accumulator from an
    // absolute address plus X.
    if ((opcode & 0x03) == 0x01) {
        const int operation = opcode >> 5;
        std::uint16_t address = 0;
        // Handled ahead of the shared read below, because a store must not read its target: on a
        // bus with side effects that read would be visible.
        if (operation == 4) { // STA
            if (opcode == 0x89)
                return 0;
            groupOneAddress(address, true);
            write(address, a);
            return static_cast<int>(cycles - start);
        }
        // For the immediate mode no address is set; the operand is the next program byte, and
        // Fetch also moves pc past it.
        const std::uint8_t value = groupOneAddress(address, false) ? read(address) : Fetch();
        switch (operation) {
        case 0:
            a |= value;
            SetZn(a);
            break;
        case 1:
            a &= value;
            SetZn(a);
            break;
        case 2:
            a ^= value;
            SetZn(a);
            break;
        case 3:
            AddWithCarry(value);
            break;
        case 5:
            a = value;
            SetZn(a);
            break;
        case 6:
            Compare(a, value);
            break;
        default:
            SubtractWithCarry(value);
            break;
        }
        return static_cast<int>(cycles - start);
    }

    switch (opcode) {
    // Shifts, rotations, increments and decrements of memory and the accumulator.
    case 0x0A:
        implied();
        a = asl(a);
        break;
    case 0x4A:
        implied();
        a = lsr(a);
        break;
    case 0x2A:
        implied();
        a = rol(a);
        break;
    case 0x6A:
        implied();
        a = ror(a);
        break;
    case 0x06:
        modify(zeroPage(), asl);
        break;
    case 0x16:
        modify(zeroPageIndexed(x), asl);
        break;
    case 0x0E:
        modify(absolute(), asl);
        break;
    case 0x1E:
        // Always seven cycles: three fetches, the fixed indexing cycle and the three of modify.
        modify(absoluteIndexed(x, true), asl);
        break;
    case 0x46:
        modify(zeroPage(), lsr);
        break;
    case 0x56:
        modify(zeroPageIndexed(x), lsr);
        break;
    case 0x4E:
        modify(absolute(), lsr);
        break;
    case 0x5E:
        modify(absoluteIndexed(x, true), lsr);
        break;
    case 0x26:
        modify(zeroPage(), rol);
        break;
    case 0x36:
        modify(zeroPageIndexed(x), rol);
        break;
    case 0x2E:
        modify(absolute(), rol);
        break;
    case 0x3E:
        modify(absoluteIndexed(x, true), rol);
        break;
    case 0x66:
        modify(zeroPage(), ror);
        break;
    case 0x76:
        modify(zeroPageIndexed(x), ror);
        break;
    case 0x6E:
        modify(absolute(), ror);
        break;
    case 0x7E:
        modify(absoluteIndexed(x, true), ror);
        break;
    case 0xE6:
        modify(zeroPage(), inc);
        break;
    case 0xF6:
        modify(zeroPageIndexed(x), inc);
        break;
    case 0xEE:
        modify(absolute(), inc);
        break;
    case 0xFE:
        modify(absoluteIndexed(x, true), inc);
        break;
    case 0xC6:
        modify(zeroPage(), dec);
        break;
    case 0xD6:
        modify(zeroPageIndexed(x), dec);
        break;
    case 0xCE:
        modify(absolute(), dec);
        break;
    case 0xDE:
        modify(absoluteIndexed(x, true), dec);
        break;

    // Loads and stores of X and Y.
    case 0xA2:
        x = Fetch();
        SetZn(x);
        break;
    case 0xA6:
        x = read(zeroPage());
        SetZn(x);
        break;
    case 0xB6:
        // Loads and stores of X are indexed by Y, since X itself is the register being moved.
        x = read(zeroPageIndexed(y));
        SetZn(x);
        break;
    case 0xAE:
        x = read(absolute());
        SetZn(x);
        break;
    case 0xBE:
        x = read(absoluteIndexed(y, false));
        SetZn(x);
        break;
    case 0xA0:
        y = Fetch();
        SetZn(y);
        break;
    case 0xA4:
        y = read(zeroPage());
        SetZn(y);
        break;
    case 0xB4:
        y = read(zeroPageIndexed(x));
        SetZn(y);
        break;
    case 0xAC:
        y = read(absolute());
        SetZn(y);
        break;
    case 0xBC:
        y = read(absoluteIndexed(x, false));
        SetZn(y);
        break;
    case 0x86:
        write(zeroPage(), x);
        break;
    case 0x96:
        write(zeroPageIndexed(y), x);
        break;
    case 0x8E:
        write(absolute(), x);
        break;
    case 0x84:
        write(zeroPage(), y);
        break;
    case 0x94:
        write(zeroPageIndexed(x), y);
        break;
    case 0x8C:
        write(absolute(), y);
        break;

    // Comparisons of X and Y, and BIT.
    case 0xE0:
        Compare(x, Fetch());
        break;
    case 0xE4:
        Compare(x, read(zeroPage()));
        break;
    case 0xEC:
        Compare(x, read(absolute()));
        break;
    case 0xC0:
        Compare(y, Fetch());
        break;
    case 0xC4:
        Compare(y, read(zeroPage()));
        break;
    case 0xCC:
        Compare(y, read(absolute()));
        break;
    case 0x24:
    case 0x2C: {
        // Only the chosen branch runs, so exactly one or two operand bytes are fetched. The
        // accumulator is only tested; N and V are copies of bits 7 and 6 of the memory value.
        const std::uint8_t value = read(opcode == 0x24 ? zeroPage() : absolute());
        Set(Zero, (a & value) == 0);
        Set(Negative, (value & 0x80) != 0);
        Set(Overflow, (value & 0x40) != 0);
        break;
    }

    // Register transfers, increments and flags.
    case 0xAA:
        implied();
        x = a;
        SetZn(x);
        break;
    case 0xA8:
        implied();
        y = a;
        SetZn(y);
        break;
    case 0x8A:
        implied();
        a = x;
        SetZn(a);
        break;
    case 0x98:
        implied();
        a = y;
        SetZn(a);
        break;
    case 0xBA:
        implied();
        x = sp;
        SetZn(x);
        break;
    case 0x9A:
        implied();
        // Unlike the other register transfers, this one sets no flags.
        sp = x;
        break;
    case 0xE8:
        implied();
        x = inc(x);
        break;
    case 0xC8:
        implied();
        y = inc(y);
        break;
    case 0xCA:
        implied();
        x = dec(x);
        break;
    case 0x88:
        implied();
        y = dec(y);
        break;
    case 0x18:
        implied();
        Set(Carry, false);
        break;
    case 0x38:
        implied();
        Set(Carry, true);
        break;
    case 0x58:
        implied();
        Set(InterruptDisable, false);
        break;
    case 0x78:
        implied();
        Set(InterruptDisable, true);
        break;
    case 0xB8:
        implied();
        Set(Overflow, false);
        break;
    case 0xD8:
        implied();
        Set(Decimal, false);
        break;
    case 0xF8:
        implied();
        Set(Decimal, true);
        break;
    case 0xEA:
        implied();
        break;

    // The stack.
    case 0x48:
        implied();
        Push(a);
        break;
    case 0x08:
        implied();
        // Break is set only in the pushed copy of the status; p itself does not change.
        Push(p | Break | Unused);
        break;
    case 0x68:
        implied();
        ++cycles;
        a = Pull();
        SetZn(a);
        break;
    case 0x28:
        implied();
        ++cycles;
        // Break is dropped again and Unused forced on, whatever byte the program left on the
        // stack.
        p = static_cast<std::uint8_t>((Pull() & ~Break) | Unused);
        break;

    // Jumps, calls, returns, BRK.
    case 0x4C:
        pc = Fetch16();
        break;
    case 0x6C: {
        // The pointer's high byte comes from the same page: JMP ($10FF) reads $10FF and $1000.
        const std::uint16_t pointer = Fetch16();
        ++cycles;
        const std::uint8_t low = m_bus.Read(pointer);
        ++cycles;
        const std::uint8_t high =
            m_bus.Read(static_cast<std::uint16_t>((pointer & 0xFF00) | ((pointer + 1) & 0x00FF)));
        pc = static_cast<std::uint16_t>(low | (high << 8));
        break;
    }
    case 0x20: {
        // The high byte of the target is fetched only after the pushes, so the saved address is
        // that of the call's last byte. A call at $8000 pushes $80 and $02.
        const std::uint8_t low = Fetch();
        ++cycles;
        Push(static_cast<std::uint8_t>(pc >> 8));
        Push(static_cast<std::uint8_t>(pc));
        pc = static_cast<std::uint16_t>(low | (Fetch() << 8));
        break;
    }
    case 0x60: {
        cycles += 2;
        const std::uint8_t low = Pull();
        // Adds the one that the call left out: the pulled $8002 becomes $8003, the instruction
        // after the call.
        pc = static_cast<std::uint16_t>((low | (Pull() << 8)) + 1);
        ++cycles;
        break;
    }
    case 0x40: {
        cycles += 2;
        // Pulls in the reverse order of BRK's pushes, status first. The address is used as it
        // stands, without the step of one that a subroutine return needs.
        p = static_cast<std::uint8_t>((Pull() & ~Break) | Unused);
        const std::uint8_t low = Pull();
        pc = static_cast<std::uint16_t>(low | (Pull() << 8));
        break;
    }
    case 0x00: {
        // This byte is skipped, so a BRK at $8000 saves $8002 as its return address.
        Fetch(); // the padding byte
        Push(static_cast<std::uint8_t>(pc >> 8));
        Push(static_cast<std::uint8_t>(pc));
        Push(p | Break | Unused);
        // Comes after the push, so the saved status still holds the earlier interrupt setting,
        // which the return from interrupt restores.
        Set(InterruptDisable, true);
        pc = Read16(0xFFFE);
        break;
    }

    // Branches.
    case 0x10:
        // Branch returns the full count, opcode fetch included, so these cases skip the
        // subtraction at the end.
        return Branch(!Has(Negative));
    case 0x30:
        return Branch(Has(Negative));
    case 0x50:
        return Branch(!Has(Overflow));
    case 0x70:
        return Branch(Has(Overflow));
    case 0x90:
        // After Compare a clear carry means that the register was below the operand, unsigned.
        return Branch(!Has(Carry));
    case 0xB0:
        return Branch(Has(Carry));
    case 0xD0:
        return Branch(!Has(Zero));
    case 0xF0:
        return Branch(Has(Zero));

    default:
        // For an opcode without a case, pc goes back onto it and the cycle is taken back. The
        // result 0 tells the caller that nothing ran, and another Step would meet the same opcode
        // again.
        --pc;
        cycles = start;
        return 0;
    }
    return static_cast<int>(cycles - start);
}
