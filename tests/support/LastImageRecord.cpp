#include "support/LastImageRecord.h"

#include "cart/CartridgeRecord.h"
#include "cart/KnownSectors.h"
#include "cart/LastJobMarker.h"
#include "support/FakeMessageBox.h"
#include "support/JobRig.h"
#include "support/TempDir.h"

#include <filesystem>
#include <stdexcept>

void WriteLastImageRecord(const std::string& folder, const std::vector<std::uint8_t>& image) {
    std::vector<std::uint8_t> lastImage(524288, 0);
    std::copy(image.begin(), image.end(), lastImage.begin());
    WriteFile(folder + "/LastImage.bin", lastImage);
    KnownSectors known(folder);
    for (std::size_t s = 0; s * 256 < image.size(); ++s)
        known.Mark(s, true);
    std::string cause;
    const std::string lastJob = LastJobMarker().Claim(cause); // the record of the job last run
    if (lastJob.empty() || !known.WriteFor(lastImage, lastJob, cause))
        throw std::runtime_error(cause);
}

std::vector<int> FalseLastImageClaims(const std::string& folder, const std::vector<std::uint8_t>& flash) {
    if (!std::filesystem::exists(folder + "/LastImage.bin"))
        return {};
    // Read as the next job reads it.
    FakeMessageBox messages;
    CartridgeRecord record(folder, messages);
    std::vector<std::uint8_t> lastImage(LastImageFile::kSize);
    record.Load(lastImage);
    std::vector<int> sectors;
    for (std::size_t s = 0; s < KnownSectors::kSectors; ++s)
        if (record.Known().IsKnown(s) && SectorOf(lastImage, s) != SectorOf(flash, s))
            sectors.push_back(int(s));
    return sectors;
}
