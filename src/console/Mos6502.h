#pragma once
#include <cstdint>

/// What the processor is wired to: every read and write, one per bus cycle, as the chip does them.
class Mos6502Bus {
public:
    virtual ~Mos6502Bus() = default;
    virtual std::uint8_t Read(std::uint16_t address) = 0;
    virtual void Write(std::uint16_t address, std::uint8_t value) = 0;
};

/// A 6502 interpreter: every documented opcode with its cycle count (page crossings, taken branches)
/// and decimal mode. Each bus access is one cycle; dummy reads and writes are left out, the
/// cycle count still holds them.
class Mos6502 {
public:
    enum Flag : std::uint8_t {
        Carry = 0x01,
        Zero = 0x02,
        InterruptDisable = 0x04,
        Decimal = 0x08,
        Break = 0x10,
        Unused = 0x20,
        Overflow = 0x40,
        Negative = 0x80,
    };

    explicit Mos6502(Mos6502Bus& bus);

    /// Loads the program counter from the reset vector, as the chip does at power-up.
    void Reset();
    /// Runs one instruction; returns its cycles, or 0 for an opcode the chip does not document.
    int Step();

    std::uint16_t pc = 0;
    std::uint8_t a = 0, x = 0, y = 0, sp = 0xFD;
    std::uint8_t p = Unused | InterruptDisable;
    /// Cycles since the start.
    std::uint64_t cycles = 0;

private:
    std::uint8_t Fetch();
    std::uint16_t Fetch16();
    std::uint16_t Read16(std::uint16_t address);
    std::uint16_t Read16ZeroPage(std::uint8_t address);
    void Push(std::uint8_t value);
    std::uint8_t Pull();
    void SetZn(std::uint8_t value);
    void Set(Flag flag, bool on);
    bool Has(Flag flag) const { return (p & flag) != 0; }
    void AddWithCarry(std::uint8_t value);
    void SubtractWithCarry(std::uint8_t value);
    void Compare(std::uint8_t reg, std::uint8_t value);
    int Branch(bool taken);

    Mos6502Bus& m_bus;
};
