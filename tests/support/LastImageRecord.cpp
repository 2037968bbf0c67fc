/*
 * Writes a folder's record of what the cartridge holds, and checks such a record against the real
 * flash. Reading goes through CartridgeRecord, as in a job, and yields the image plus the list of
 * sectors marked known. Only those sectors are compared, since the record claims nothing about the
 * others.
 */
#include "support/LastImageRecord.h"

#include "cart/CartridgeRecord.h"
#include "cart/KnownSectors.h"
#include "cart/LastJobMarker.h"
#include "support/FakeMessageBox.h"
#include "support/JobRig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

void WriteLastImageRecord(const std::string& folder, const std::vector<std::uint8_t>& image) {
    std::vector<std::uint8_t> lastImage(524288, 0);
    // The image must fit into the 524288 bytes (2048 sectors of 256).
    std::copy(image.begin(), image.end(), lastImage.begin());
    WriteFile(folder + "/LastImage.bin", lastImage);
    KnownSectors known(folder);
    // A partly covered last sector is marked too: 300 bytes mark sectors 0 and 1, and sector 1 is
    // then claimed with zeros after its first 44 bytes.
    for (std::size_t s = 0; s * 256 < image.size(); ++s)
        known.Mark(s, true);
    known.WriteFor(lastImage, LastJobMarker().Claim()); // the record of the job last run
}

namespace {

struct RecordAsRead {
    std::vector<std::uint8_t> lastImage;
    std::vector<std::size_t> known;
};

// The record in folder as the next job reads it.
RecordAsRead ReadRecord(const std::string& folder) {
    // Takes any box raised while loading; it ends with this call, so callers do not see the
    // messages.
    FakeMessageBox messages;
    CartridgeRecord record(folder, messages);
    // The buffer has its full size before Load gets it.
    RecordAsRead read{std::vector<std::uint8_t>(LastImageFile::kSize), {}};
    record.Load(read.lastImage);
    for (std::size_t s = 0; s < KnownSectors::kSectors; ++s)
        if (record.Known().IsKnown(s))
            read.known.push_back(s);
    return read;
}

std::vector<int> FalseClaims(const RecordAsRead& record, const std::vector<std::uint8_t>& flash) {
    std::vector<int> sectors;
    for (const std::size_t s : record.known)
        if (SectorOf(record.lastImage, s) != SectorOf(flash, s))
            sectors.push_back(int(s));
    return sectors;
}

} // namespace

std::vector<int> FalseLastImageClaims(const std::string& folder, const std::vector<std::uint8_t>& flash) {
    if (!std::filesystem::exists(folder + "/LastImage.bin"))
        return {};
    return FalseClaims(ReadRecord(folder), flash);
}

std::vector<std::size_t> KnownSectorsIn(const std::string& folder) {
    return ReadRecord(folder).known;
}

std::size_t ExpectRecordTrue(const std::string& folder, const SimulatedCartridge& cart) {
    const auto flash = cart.Flash();
    EXPECT_EQ(flash.size(), LastImageFile::kSize);
    // EXPECT_EQ does not stop the function, and SectorOf would fill a short flash with zeros and
    // compare those.
    if (flash.size() != LastImageFile::kSize)
        return 0;
    const RecordAsRead record = ReadRecord(folder);
    for (const int s : FalseClaims(record, flash))
        ADD_FAILURE() << "the record in " << folder << " vouches for sector " << s
                      << ", which the cartridge does not hold";
    // Counts every known sector, including those just reported as false.
    return record.known.size();
}
