// PLACEHOLDER menu templates: the right sizes and the menu bank layout, but no menu program yet.
// Each bank holds only a reset vector and a jump into the menu bank; the menu bank's program is an
// endless loop. The generated tables of the real 6502 menu programs replace this file.
#include "multicart/MenuTemplates.h"

#include "multicart/MenuName.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr std::size_t kBankSize = 4096;
constexpr std::size_t kProgramOffset = 0x800;

std::vector<std::uint8_t> PlaceholderTemplate(std::size_t slotSize) {
    std::vector<std::uint8_t> bytes(slotSize, 0xFF);
    const std::size_t menuBank = slotSize - kBankSize;
    for (std::size_t bank = 0; bank < slotSize; bank += kBankSize) {
        // At 0xF800 of every bank: JMP $F800; the reset and break vectors point there.
        const std::array<std::uint8_t, 3> jump{0x4C, 0x00, 0xF8};
        std::ranges::copy(jump, bytes.begin() + std::ptrdiff_t(bank + kProgramOffset));
        for (std::size_t vector : {std::size_t(0xFFC), std::size_t(0xFFE)}) {
            bytes[bank + vector] = 0x00;
            bytes[bank + vector + 1] = 0xF8;
        }
    }
    // Name slot 0 holds the menu's title; the other name slots, the TV byte and the count start empty.
    const EncodedMenuName title = EncodeMenuName("MULTICART");
    std::ranges::copy(title, bytes.begin() + std::ptrdiff_t(menuBank));
    std::fill(bytes.begin() + std::ptrdiff_t(menuBank + kMenuNameLength),
              bytes.begin() + std::ptrdiff_t(menuBank + kProgramOffset), std::uint8_t(0));
    return bytes;
}

} // namespace

std::span<const std::uint8_t> BuiltInMenuTemplate(std::size_t slotSize) {
    static const std::array<std::vector<std::uint8_t>, 4> kTemplates{
        PlaceholderTemplate(4096), PlaceholderTemplate(8192), PlaceholderTemplate(16384),
        PlaceholderTemplate(32768)};
    for (const std::vector<std::uint8_t>& bytes : kTemplates)
        if (bytes.size() == slotSize)
            return bytes;
    return {};
}
