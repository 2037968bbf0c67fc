#include "cart/ImageLayout.h"

#include "cart/LastImageFile.h"

#include <algorithm>
#include <iterator>

using namespace CartridgeFrames;

namespace {

constexpr std::uint8_t kTopBankDeviceCodes[] = {6, 15};

} // namespace

bool ImageLayout::TopBankScheme(std::uint8_t deviceCode) {
    return std::ranges::find(kTopBankDeviceCodes, deviceCode) != std::end(kTopBankDeviceCodes);
}

ImageLayout::ImageLayout(std::span<const std::uint8_t> image, std::size_t size, std::uint8_t deviceCode)
    : m_ownSectors((size + kSectorSize - 1) / kSectorSize) {
    for (std::size_t s = 0; s < m_ownSectors; ++s)
        m_placed.push_back({std::uint16_t(s), image.data() + s * kSectorSize});
    // Copies only for what the cartridge can hold: a bigger image (a verify takes up to 530000
    // bytes) has no place for them.
    if (size == 0 || size > LastImageFile::kSize)
        return;
    if (size == kMirroredImageSize)
        for (std::size_t i = 0; i < kMirroredImageSize / kSectorSize; ++i)
            m_placed.push_back({std::uint16_t(kMirrorFirstSector + i), image.data() + i * kSectorSize});
    if (!TopBankScheme(deviceCode))
        return;
    // The last 2048 bytes of the image end where the top bank ends. An image shorter than that
    // keeps its end there too; the bytes that would come before the image are zeros.
    const std::size_t taken = std::min(size, kMirroredImageSize);
    std::copy_n(image.begin() + std::ptrdiff_t(size - taken), taken, m_topBank.end() - std::ptrdiff_t(taken));
    for (std::size_t i = 0; i < kMirroredImageSize / kSectorSize; ++i)
        m_placed.push_back({std::uint16_t(kTopBankFirstSector + i), m_topBank.data() + i * kSectorSize});
}

std::vector<std::size_t> ImageLayout::Sectors() const {
    std::vector<std::size_t> sectors;
    sectors.reserve(m_placed.size());
    for (const Placed& placed : m_placed)
        sectors.push_back(placed.sector);
    return sectors;
}
