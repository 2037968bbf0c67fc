/*
 * Loads a folder's record through CartridgeRecord and compares each sector it marks as known with
 * the simulated flash. A mismatch fails the test but does not end the loop, so one run reports
 * every false sector.
 */
#include "support/RecordCheck.h"

#include "cart/CartridgeRecord.h"
#include "support/FakeMessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

std::size_t ExpectRecordTrue(const std::string& folder, const SimulatedCartridge& cart) {
    constexpr std::size_t kSectorSize = 256;
    const auto flash = cart.Flash();
    EXPECT_EQ(flash.size(), LastImageFile::kSize);
    // The comparison below indexes the flash up to the full size, so a different size must end
    // here.
    if (flash.size() != LastImageFile::kSize)
        return 0;
    FakeMessageBox messages;
    CartridgeRecord record(folder, messages);
    std::vector<std::uint8_t> lastImage(LastImageFile::kSize);
    record.Load(lastImage);
    std::size_t count = 0;
    for (std::size_t s = 0; s < KnownSectors::kSectors; ++s) {
        if (!record.Known().IsKnown(s))
            continue;
        // Counted before the comparison, so false claims are included.
        ++count;
        // Sector 2, for example, covers bytes 512 to 767.
        const auto at = std::ptrdiff_t(s * kSectorSize);
        EXPECT_TRUE(
            std::equal(lastImage.begin() + at, lastImage.begin() + at + kSectorSize, flash.begin() + at))
            << "the record in " << folder << " vouches for sector " << s
            << ", which the cartridge does not hold";
    }
    return count;
}
