/*
 * Checks how a path is taken apart into folder and base name, and how a typed folder is matched to
 * what is on disk. The first part works on text alone and accepts both kinds of separator. The
 * second walks real folders in a temporary directory, one path component after another, and
 * answers with the spelling found there.
 */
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

// Paths compared as the platform spells them: a Windows build answers with backslashes.
std::string Normal(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
}

TEST(FindFolderIgnoringCase, FollowsTheFoldersThatExistWhateverTheirCase) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Roms" / "Atari 2600");
    WriteFile(dir.File("Roms/file"), "not a folder");
    const std::string base = dir.Path().string();

    // On a file system that ignores case the typed spelling exists too; the answer is the disk's.
    EXPECT_EQ(Normal(FindFolderIgnoringCase(base + "/roms")), Normal(base + "/Roms"));
    // Spaces after the last separator name no folder and are ignored.
    EXPECT_EQ(Normal(FindFolderIgnoringCase(base + "/ROMS/atari 2600/  ")),
              Normal(base + "/Roms/Atari 2600"));
    // The walk ends at the first component that does not exist and answers with the deepest folder
    // reached, so the "deeper" below it is never looked for. A file in that place, as in the next
    // check, ends it in the same way.
    EXPECT_EQ(Normal(FindFolderIgnoringCase(base + "/roms/missing/deeper")), Normal(base + "/Roms"));
    EXPECT_EQ(Normal(FindFolderIgnoringCase(base + "/roms/FILE")), Normal(base + "/Roms"));
    EXPECT_EQ(FindFolderIgnoringCase(""), "");
}

TEST(FindFolderIgnoringCase, PrefersTheByteEqualNameAmongFoldersThatDifferInCase) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Games");
    std::filesystem::create_directories(dir.Path() / "GAMES");
    // If both names lead to the same folder, the file system ignores case and there is nothing to
    // choose between.
    if (std::filesystem::equivalent(dir.Path() / "Games", dir.Path() / "GAMES"))
        GTEST_SKIP() << "the file system ignores case: one folder only";
    const std::string base = dir.Path().string();

    EXPECT_EQ(Normal(FindFolderIgnoringCase(base + "/GAMES")), Normal(base + "/GAMES"));
    EXPECT_EQ(Normal(FindFolderIgnoringCase(base + "/Games")), Normal(base + "/Games"));
    // No name matches byte for byte, so either folder is a correct answer; which one comes first
    // depends on the directory's order.
    const std::string either = Normal(FindFolderIgnoringCase(base + "/games"));
    EXPECT_TRUE(either == Normal(base + "/Games") || either == Normal(base + "/GAMES")) << either;
}

} // namespace
