#include "support/LastImageRecord.h"

#include "cart/KnownSectors.h"
#include "support/JobRig.h"
#include "support/TempDir.h"

#include <stdexcept>

void WriteLastImageRecord(const std::string& folder, const std::vector<std::uint8_t>& image) {
    std::vector<std::uint8_t> lastImage(524288, 0);
    std::copy(image.begin(), image.end(), lastImage.begin());
    WriteFile(folder + "/LastImage.bin", lastImage);
    KnownSectors known(folder);
    for (std::size_t s = 0; s * 256 < image.size(); ++s)
        known.Mark(s, true);
    std::string cause;
    if (!known.WriteFor(lastImage, cause))
        throw std::runtime_error(cause);
}

std::vector<int> FalseLastImageClaims(const std::string& folder, const std::vector<std::uint8_t>& flash) {
    const std::vector<std::uint8_t> lastImage = ReadFileBytes(folder + "/LastImage.bin");
    if (lastImage.empty())
        return {};
    KnownSectors known(folder);
    known.ReadFor(lastImage);
    std::vector<int> sectors;
    for (std::size_t s = 0; s < KnownSectors::kSectors; ++s)
        if (known.IsKnown(s) && SectorOf(lastImage, s) != SectorOf(flash, s))
            sectors.push_back(int(s));
    return sectors;
}
