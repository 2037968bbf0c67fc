/*
 * Lays out the image as the template in slot 0 and the ROM of entry k in slot k. The template is
 * copied first, because the names, the TV byte and the count are then patched over its menu bank.
 */
#include "multicart/MulticartImage.h"

#include "multicart/MenuName.h"

#include <algorithm>

namespace {

void FillSlot(std::span<std::uint8_t> slot, std::span<const std::uint8_t> rom) {
    // An empty ROM would never advance the offset below; its slot keeps the zeros the image was
    // created with.
    if (rom.empty())
        return;
    // A 2048-byte ROM lands at 0 and 2048 of a 4096-byte slot; one of 3000 bytes is followed by
    // its first 1096 bytes again.
    for (std::size_t offset = 0; offset < slot.size(); offset += rom.size()) {
        const std::size_t length = std::min(rom.size(), slot.size() - offset);
        std::copy_n(rom.begin(), length, slot.begin() + std::ptrdiff_t(offset));
    }
}

} // namespace

std::size_t MenuBankOffset(const MulticartType& type) {
    // The slot size must be at least kMenuBankSize, or the unsigned difference wraps.
    return type.slotSize - kMenuBankSize;
}

std::vector<std::uint8_t> AssembleMulticartImage(const MulticartType& type,
                                                 std::span<const std::uint8_t> menuTemplate,
                                                 std::span<const MulticartImageEntry> entries,
                                                 TvStandard tv) {
    const std::size_t slot = type.slotSize;
    const std::size_t count = std::min(entries.size(), std::size_t(type.entryCount));
    std::vector<std::uint8_t> image((count + 1) * slot, 0);
    std::copy_n(menuTemplate.begin(), std::min(menuTemplate.size(), slot), image.begin());

    const auto menuBank = std::span(image).subspan(MenuBankOffset(type), kMenuBankSize);
    // Entry 1 has its name at offset 13 of the bank; the 13 bytes at offset 0 keep the template's
    // content.
    const auto nameSlot = [&](std::size_t k) {
        return menuBank.subspan(kMenuNameLength * k, kMenuNameLength);
    };
    for (std::size_t k = 1; k <= count; ++k) {
        const MulticartImageEntry& entry = entries[k - 1];
        std::ranges::copy(EncodeMenuName(entry.menuName), nameSlot(k).begin());
        FillSlot(std::span(image).subspan(k * slot, slot),
                 std::span(entry.rom).first(std::min(entry.rom.size(), slot)));
    }
    // Slot 127 keeps the template's bytes unless an entry 127 wrote it.
    for (std::size_t k = count + 1; k < std::size_t(kMaxMulticartEntries); ++k)
        std::ranges::fill(nameSlot(k), std::uint8_t(0));
    menuBank[kTvByteOffset] = tv == TvStandard::Ntsc ? 0x80 : 0x00;
    menuBank[kEntryCountOffset] = std::uint8_t(count);
    return image;
}
