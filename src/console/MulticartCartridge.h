#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

/// A multicart image in the cartridge: slots of one template's size, each of 4 KiB banks. An access
/// to $0800-$0BFF selects slot (low byte) modulo the slot count rounded up to a power of two (as
/// Stella's MDM does; slots past the image read 0) and puts the slot in its last bank; a low byte
/// of 128 or more locks the selection. Inside a slot the scheme's own hotspots switch
/// banks (F8 $1FF8/$1FF9, F6 $1FF6-$1FF9, F4 $1FF4-$1FFB; none for 4 KiB slots).
class MulticartCartridge {
public:
    MulticartCartridge(std::vector<std::uint8_t> image, std::size_t slotSize, unsigned powerUpBank);

    std::uint8_t Read(std::uint16_t address);
    /// Every access below $1000 passes here too: the slot select listens to the address bus.
    void Access(std::uint16_t address);

    std::size_t Slot() const { return m_slot; }
    unsigned Bank() const { return m_bank; }
    bool Locked() const { return m_locked; }
    /// Name slots (offset / 13 of the menu bank's first 0x680 bytes) the program has read.
    const std::set<int>& NameSlotsRead() const { return m_nameSlotsRead; }
    void ForgetNameSlotsRead() { m_nameSlotsRead.clear(); }

private:
    void SwitchBank(std::uint16_t address);

    std::vector<std::uint8_t> m_image;
    std::size_t m_slotSize;
    std::size_t m_slots;
    unsigned m_banks;
    std::size_t m_slot = 0;
    unsigned m_bank;
    bool m_locked = false;
    std::set<int> m_nameSlotsRead;
};
