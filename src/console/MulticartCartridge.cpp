/*
 * Maps a read to one byte of the image by slot, 4 KiB bank and offset, all of which depend on
 * earlier bus accesses. Access handles the slot select and passes cartridge addresses to
 * SwitchBank, which Read also calls once it has fetched its byte.
 */
#include "console/MulticartCartridge.h"

#include <bit>
#include <stdexcept>
#include <utility>

MulticartCartridge::MulticartCartridge(std::vector<std::uint8_t> image, std::size_t slotSize,
                                       unsigned powerUpBank)
    : m_image(std::move(image)), m_slotSize(slotSize), m_slots(m_image.size() / slotSize),
      m_banks(static_cast<unsigned>(slotSize / 4096)), m_bank(powerUpBank) {
    if (slotSize % 4096 != 0 || m_slots == 0 || m_image.size() % slotSize != 0 || powerUpBank >= m_banks)
        throw std::invalid_argument("MulticartCartridge: the image is not a whole number of slots");
}

void MulticartCartridge::SwitchBank(std::uint16_t address) {
    const unsigned offset = address & 0x0FFF;
    unsigned first = 0x1000;
    switch (m_banks) {
    case 2:
        first = 0xFF8;
        break;
    case 4:
        first = 0xFF6;
        break;
    case 8:
        first = 0xFF4;
        break;
    default:
        return;
    }
    // With four banks, $1FF8 gives offset 0xFF8, and 0xFF8 - 0xFF6 picks bank 2.
    if (offset >= first && offset < first + m_banks)
        m_bank = offset - first;
}

std::uint8_t MulticartCartridge::Read(std::uint16_t address) {
    const unsigned offset = address & 0x0FFF;
    // Rounding up the slot count lets three slots be addressed as four, so slot 3 lands past the
    // image and reads 0.
    const std::size_t at = m_slot * m_slotSize + m_bank * 4096u + offset;
    const std::uint8_t value = at < m_image.size() ? m_image[at] : 0x00;
    if (m_slot == 0 && m_bank == m_banks - 1 && offset < 0x680)
        m_nameSlotsRead.insert(static_cast<int>(offset / 13));
    SwitchBank(address);
    return value;
}

void MulticartCartridge::Access(std::uint16_t address) {
    if (address & 0x1000) {
        SwitchBank(address);
        return;
    }
    if ((address & 0x1C00) != 0x0800 || m_locked)
        return;
    const unsigned low = address & 0xFF;
    // With five slots the modulus is 8: low byte 138 selects slot 2 and also locks it.
    m_slot = low % std::bit_ceil(m_slots);
    m_bank = m_banks - 1;
    m_locked = low >= 128;
}
