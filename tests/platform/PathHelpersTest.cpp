#include "platform/FolderSearch.h"
#include "platform/PathParts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(PathHelpers, FolderAndBaseNameOfAPath) {
    EXPECT_EQ(FolderOfPath("C:\\roms\\game.bin"), "C:\\roms\\");
    EXPECT_EQ(BaseNameOfPath("C:\\roms\\game.bin"), "game");
    EXPECT_EQ(FolderOfPath("/home/me/roms/game.v2.bin"), "/home/me/roms/");
    EXPECT_EQ(BaseNameOfPath("/home/me/roms/game.v2.bin"), "game.v2");
    EXPECT_EQ(FolderOfPath("game.bin"), "");
    EXPECT_EQ(FolderOfPath(""), "");
}

TEST(FindFolderIgnoringCase, FollowsTheFoldersThatExistWhateverTheirCase) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Roms" / "Atari 2600");
    WriteFile(dir.File("Roms/file"), "not a folder");
    const std::string base = dir.Path().string();

    EXPECT_EQ(FindFolderIgnoringCase(base + "/roms"), base + "/Roms");
    EXPECT_EQ(FindFolderIgnoringCase(base + "/ROMS/atari 2600/  "), base + "/Roms/Atari 2600");
    EXPECT_EQ(FindFolderIgnoringCase(base + "/roms/missing/deeper"), base + "/Roms");
    EXPECT_EQ(FindFolderIgnoringCase(base + "/roms/FILE"), base + "/Roms");
    EXPECT_EQ(FindFolderIgnoringCase(""), "");
}

} // namespace
