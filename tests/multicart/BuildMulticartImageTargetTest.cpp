// Create against what a shared folder can hold at the image path: folders, FIFOs, devices, links to
// other files, and a full disk. Nothing that is not ours changes.
#include "multicart/BuildMulticartImage.h"
#include "multicart/MulticartRig.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Tries to build an image where the path is occupied by something other than a regular file, or
// where the disk is full, and checks that what was there survives. Each build must fail with one
// message and leave neither a partial image nor a temporary file behind. The current ROM must not
// move to a refused target either.
class BuildImageTarget : public ::testing::Test, public MulticartRig {
protected:
    void SetUp() override { OpenDatabase(); }
};

// What stands at the image path and is not a file of ours stays as it was, byte for byte.
TEST_F(BuildImageTarget, OnlyARegularFileOrANewOneIsWritten) {
    const std::string victim = Rom("victim.txt", 100, 7);
    const std::string folder = dir.File("folder.bin");
    std::filesystem::create_directory(folder);
    const std::string fifo = dir.File("fifo.bin");
    // Opening a FIFO for writing waits until someone reads it, so a build that did not check the
    // file's type first would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = dir.File("link.bin");
    std::filesystem::create_symlink(victim, link);
    const std::string deviceLink = dir.File("zero.bin");
    std::filesystem::create_symlink("/dev/zero", deviceLink);
    std::vector<std::string> targets{folder, fifo, link, deviceLink};
    const std::string device = dir.File("null.bin");
    // Making a device node usually needs privileges, so this target joins the list only where the
    // call succeeds.
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        targets.push_back(device);

    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        Type(0);
        selection.AssignRom(1, Rom("a.bin", 4096, 1));
        selection.SetImagePath(target);
        // symlink_status does not follow links, so a link replaced by a regular file would show as
        // a change of type.
        const auto type = std::filesystem::symlink_status(target).type();
        // Even the rule Replace must not extend to things that are not regular files.
        EXPECT_FALSE(Build({MissingRomRule::Refuse, ExistingImageRule::Replace, {}}).written);
        const std::vector<std::string> shown = NewMessages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].starts_with("Error.|" + target +
                                         " is not a regular file; no multicart image was written."))
            << shown[0];
        EXPECT_EQ(std::filesystem::symlink_status(target).type(), type);
        EXPECT_EQ(pages.romPath, "");
    }
    EXPECT_EQ(NewMessages(), std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes(victim), RomBytes(100, 7));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/zero"));
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos) << entry.path();
}

TEST_F(BuildImageTarget, AFailedWriteOnAFullDiskKeepsTheOldImageAndLeavesNoHalfImage) {
    SmallDisk disk(dir.File("disk"), 64 * 1024);
    // Where the disk cannot be mounted the test is skipped, not failed.
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    Type(0);
    selection.AssignRom(1, Rom("a.bin", 4096, 1));
    selection.SetImagePath(disk.Folder() + "/multi.bin");
    ASSERT_TRUE(Build().written);
    const Bytes good = Image();
    NewMessages();
    // The menu and 20 ROMs need at least 21 * 4096 = 86016 bytes, more than the disk's 65536. The
    // ROM files themselves lie outside that disk.
    for (int row = 2; row <= 20; ++row)
        selection.AssignRom(row, Rom("r" + std::to_string(row) + ".bin", 4096, std::uint8_t(row)));
    disk.Fill();
    EXPECT_FALSE(Build({MissingRomRule::Refuse, ExistingImageRule::Replace, {}}).written);
    EXPECT_EQ(NewMessages(), std::vector<std::string>{"Error.|The multicart image " + selection.ImagePath() +
                                                      " could not be written: No space left on device"});
    EXPECT_EQ(Image(), good);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(disk.Folder()))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    // A temporary image left by the failed write would appear here as a third name.
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "multi.bin"}));
}

// The database's outcomes: the image is written and identified in every case.

} // namespace
