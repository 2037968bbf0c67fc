#pragma once
#include "cart/CartridgeFrames.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// Where an image lies on the cartridge: its own sectors from 0, then the copies its size and scheme
/// need (a 2 KiB image again as sectors 8 to 15; for 3F and 3E the image's last 2 KiB as the top
/// bank, sectors 2040 to 2047). The download writes exactly these sectors and the verify reads them.
class ImageLayout {
public:
    static constexpr std::size_t kMirroredImageSize = 2048;
    static constexpr std::uint16_t kMirrorFirstSector = 8;
    static constexpr std::uint16_t kTopBankFirstSector = 2040;

    /// image holds the image's size bytes and zeros after them, up to whole sectors.
    ImageLayout(std::span<const std::uint8_t> image, std::size_t size, std::uint8_t deviceCode);
    ImageLayout(const ImageLayout&) = delete;
    ImageLayout& operator=(const ImageLayout&) = delete;

    /// The schemes whose top 2 KiB bank must also hold the end of the image.
    static bool TopBankScheme(std::uint8_t deviceCode);

    /// Every sector, own sectors first.
    std::size_t Count() const { return m_placed.size(); }
    /// ⌈size ÷ 256⌉: the sectors that hold the image itself.
    std::size_t OwnSectors() const { return m_ownSectors; }
    std::uint16_t SectorAt(std::size_t index) const { return m_placed[index].sector; }
    /// The 256 bytes that belong in that sector.
    CartridgeFrames::Sector DataAt(std::size_t index) const {
        return CartridgeFrames::Sector(m_placed[index].data, CartridgeFrames::kSectorSize);
    }
    /// The sector numbers in order.
    std::vector<std::size_t> Sectors() const;

private:
    struct Placed {
        std::uint16_t sector;
        const std::uint8_t* data;
    };

    std::size_t m_ownSectors = 0;
    std::vector<Placed> m_placed;
    std::array<std::uint8_t, kMirroredImageSize> m_topBank{};
};
