// The library's files: which ones a folder lists, what the cache keeps, what a scan reads.
#include "catalogue/RomFingerprint.h"
#include "library/FingerprintCache.h"
#include "library/RomFileList.h"
#include "library/ScanRomFolders.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Lays out a small ROM tree in a temporary folder and checks the path from folder to fingerprint:
// ListRomFiles picks files by size and ending, and ScanRomFolders fingerprints those the cache
// does not know. The cache is the state that links one scan to the next, either as the same object
// or through Save and Load. Counting the files read shows whether it was used, and damaged cache
// files must lead back to a full reading.
std::vector<std::uint8_t> Bytes(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(size);
    // The step of 7 shares no factor with 256, so the bytes repeat only after 256 positions. Seed
    // 1 starts 1, 8, 15.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::uint8_t(seed + i * 7);
    return bytes;
}

std::vector<std::string> RelativePaths(const std::vector<RomFile>& files) {
    std::vector<std::string> paths;
    for (const RomFile& file : files)
        paths.push_back(file.relativePath);
    // Sorting makes the comparison independent of the order in which folders are walked. Capitals
    // sort before small letters, so "River Raid.BIN" comes before "deep".
    std::sort(paths.begin(), paths.end());
    return paths;
}

class RomFolderTest : public ::testing::Test {
protected:
    // Of seven files, four pass the ROM endings and five pass "*", where notes.txt joins them. The
    // empty file and the one a byte over 512 KiB stay out by size under either filter; the tests'
    // counts of 4 and 5 rest on this.
    void SetUp() override {
        std::filesystem::create_directories(m_dir.Path() / "roms" / "Activision" / "deep");
        Write("roms/Pitfall.bin", 4096, 1);
        Write("roms/Activision/River Raid.BIN", 4096, 2);
        Write("roms/Activision/deep/Kaboom.a26", 2048, 3);
        Write("roms/notes.txt", 100, 4);
        Write("roms/empty.bin", 0, 5);
        Write("roms/largest.rom", 512 * 1024, 6);
        Write("roms/too-large.bin", 512 * 1024 + 1, 7);
    }

    void Write(const std::string& name, std::size_t size, std::uint8_t seed) {
        WriteFile(m_dir.File(name), Bytes(size, seed));
    }
    std::string Folder() const { return m_dir.File("roms"); }

    TempDir m_dir;
    std::atomic<bool> m_stop = false;
};

TEST_F(RomFolderTest, ListsTheCartridgesSizesBelowEveryFolderByEnding) {
    const std::vector<RomFile> files = ListRomFiles({Folder()}, ExtensionFilter(".bin .a26 .rom"), m_stop);
    // The relative paths in the platform's own spelling (backslashes on Windows).
    std::vector<std::string> expected;
    for (const char* path :
         {"Activision/River Raid.BIN", "Activision/deep/Kaboom.a26", "Pitfall.bin", "largest.rom"})
        expected.push_back(std::filesystem::path(path).make_preferred().string());
    EXPECT_EQ(RelativePaths(files), expected);
    // A file's full path must be the scanned folder joined with its relative path, since both are
    // used: one to read, one to show.
    for (const RomFile& file : files)
        EXPECT_EQ(std::filesystem::path(file.path), std::filesystem::path(Folder()) / file.relativePath);

    // Every ending; the same folder twice (or inside another) lists each file once.
    const std::vector<RomFile> all = ListRomFiles({Folder(), Folder() + "/Activision", m_dir.File("missing")},
                                                  ExtensionFilter("*"), m_stop);
    EXPECT_EQ(all.size(), 5u);
}

TEST(ExtensionFilterTest, EndingsAsAUserTypesThem) {
    struct Case {
        const char* endings;
        const char* name;
        bool admitted;
    };
    // Spaces and commas both separate endings, and a leading "*" or a left-out dot makes no
    // difference. The dot still has to be in the file's name: "xbin" does not end in ".bin". Text
    // without an ending admits everything.
    for (const Case& c :
         {Case{".bin .a26 .rom", "GAME.BIN", true}, Case{".bin .a26 .rom", "game.zip", false},
          Case{"bin,a26", "x.a26", true}, Case{"*.bin", "x.bin", true}, Case{"*.bin", "xbin", false},
          Case{"", "anything", true}, Case{"*", "x.txt", true}, Case{"  ", "x.txt", true}}) {
        EXPECT_EQ(ExtensionFilter(c.endings).Admits(c.name), c.admitted) << c.endings << " / " << c.name;
    }
}

TEST(RomFoldersTest, TheSettingsTextSplitsBackIntoTheFolders) {
    // The second folder contains a space, so a space cannot be what separates the folders in the
    // joined text.
    const std::vector<std::string> folders{"/home/me/roms", "/media/usb/2600 games"};
    EXPECT_EQ(RomFolders::Split(RomFolders::Join(folders)), folders);
    // Empty text must give no folder at all, not one folder with an empty name.
    EXPECT_TRUE(RomFolders::Split("").empty());
}

TEST_F(RomFolderTest, ASecondScanReadsNothingTheCacheKnowsAndAChangedFileAgain) {
    FingerprintCache cache;
    const ExtensionFilter filter(".bin .a26 .rom");
    const FolderScan first = ScanRomFolders({Folder()}, filter, cache, {}, m_stop);
    ASSERT_EQ(first.roms.size(), 4u);
    EXPECT_EQ(first.read, 4u);
    for (const ScannedRom& rom : first.roms)
        EXPECT_EQ(rom.md5, FingerprintFile(rom.file.path)) << rom.file.path;

    // Nothing has made these two folders before, so Save has to create them for the assertion to
    // hold.
    const std::string cachePath = m_dir.File("cache/tessaland/fingerprints.tsv");
    std::string cause;
    ASSERT_TRUE(cache.Save(cachePath, cause)) << cause;
    // Loading into a fresh object makes sure that the second scan's knowledge comes from the file
    // and not from memory.
    FingerprintCache loaded;
    ASSERT_EQ(loaded.Load(cachePath), FingerprintCache::LoadOutcome::Loaded);
    const FolderScan second = ScanRomFolders({Folder()}, filter, loaded, {}, m_stop);
    EXPECT_EQ(second.read, 0u);
    ASSERT_EQ(second.roms.size(), first.roms.size());

    // Another content of another size is read again; a deleted file leaves the cache.
    Write("roms/Pitfall.bin", 8192, 9);
    std::filesystem::remove(m_dir.File("roms/largest.rom"));
    const FolderScan third = ScanRomFolders({Folder()}, filter, loaded, {}, m_stop);
    // Pitfall.bin went from 4096 to 8192 bytes, so its cached entry no longer fits. River Raid and
    // Kaboom are taken from the cache.
    EXPECT_EQ(third.read, 1u);
    // The scan drops entries of files it no longer finds: four, less largest.rom, leaves three.
    EXPECT_EQ(loaded.Size(), 3u);
    const auto pitfall = std::find_if(third.roms.begin(), third.roms.end(), [](const ScannedRom& rom) {
        return rom.file.relativePath == "Pitfall.bin";
    });
    // This must be an ASSERT, as the next line dereferences the iterator.
    ASSERT_NE(pitfall, third.roms.end());
    EXPECT_EQ(pitfall->md5, FingerprintFile(m_dir.File("roms/Pitfall.bin")));
}

TEST_F(RomFolderTest, AStoppedScanKeepsWhatItHasAndSaysSo) {
    FingerprintCache cache;
    // The flag is up before the scan begins, so no file gets as far as being read, and nothing
    // enters the cache.
    m_stop = true;
    const FolderScan scan = ScanRomFolders({Folder()}, ExtensionFilter("*"), cache, {}, m_stop);
    EXPECT_TRUE(scan.roms.empty());
    EXPECT_EQ(cache.Size(), 0u);
    m_stop = false;
    // The callback overwrites these on each call, so afterwards they hold the final report, which
    // must have reached the total.
    std::size_t lastDone = 0, lastTotal = 0;
    const FolderScan full = ScanRomFolders(
        {Folder()}, ExtensionFilter("*"), cache,
        [&](std::size_t done, std::size_t total) {
            lastDone = done;
            lastTotal = total;
        },
        m_stop);
    EXPECT_FALSE(full.stopped);
    EXPECT_EQ(lastDone, 5u);
    EXPECT_EQ(lastTotal, 5u);
}

TEST_F(RomFolderTest, ADamagedCacheIsNotTrustedInAnyPartAndIsWrittenAnew) {
    FingerprintCache cache;
    ScanRomFolders({Folder()}, ExtensionFilter("*"), cache, {}, m_stop);
    const std::string cachePath = m_dir.File("fingerprints.tsv");
    std::string cause;
    ASSERT_TRUE(cache.Save(cachePath, cause));
    std::string good;
    {
        // The block closes the file before the loop below writes to the same path.
        std::ifstream file(cachePath);
        good.assign(std::istreambuf_iterator<char>(file), {});
    }
    // The header is the first line with its newline; the cases put it before a bad line or swap it
    // for another one.
    const std::string header = good.substr(0, good.find('\n') + 1);
    // The cases are a foreign file, a fingerprint of four digits, a size that is no number, a
    // fourth field of 99, a file cut in half and a different first line. In two of them a bad line
    // follows five good ones.
    for (const std::string& damaged :
         {std::string("not a cache\n"), header + "0123\t4096\t1\t-1\t/x.bin\n",
          good + "ABCDEF0123456789ABCDEF0123456789\t12x\t1\t-1\t/y.bin\n",
          good + "ABCDEF0123456789ABCDEF0123456789\t1\t1\t99\t/y.bin\n", good.substr(0, good.size() / 2),
          std::string("tessaland fingerprint cache 1 0.1\n") + good.substr(header.size())}) {
        WriteFile(cachePath, damaged);
        FingerprintCache loaded;
        // A cut in the middle of the last line may leave whole lines only; then it is a smaller cache.
        const FingerprintCache::LoadOutcome outcome = loaded.Load(cachePath);
        if (outcome == FingerprintCache::LoadOutcome::Loaded) {
            // Requiring fewer entries keeps a damaged file from passing as the complete cache.
            EXPECT_LT(loaded.Size(), cache.Size());
            continue;
        }
        EXPECT_EQ(outcome, FingerprintCache::LoadOutcome::Damaged) << damaged;
        // Good lines read before the bad one must be dropped too, which makes the next scan read
        // all five files.
        EXPECT_EQ(loaded.Size(), 0u);
        const FolderScan scan = ScanRomFolders({Folder()}, ExtensionFilter("*"), loaded, {}, m_stop);
        EXPECT_EQ(scan.read, 5u);
        ASSERT_TRUE(loaded.Save(cachePath, cause));
        FingerprintCache again;
        EXPECT_EQ(again.Load(cachePath), FingerprintCache::LoadOutcome::Loaded);
        EXPECT_EQ(again.Size(), 5u);
    }
    FingerprintCache none;
    // A cache that does not exist yet is told apart from a damaged one.
    EXPECT_EQ(none.Load(m_dir.File("no-such-cache")), FingerprintCache::LoadOutcome::Missing);
}

} // namespace
