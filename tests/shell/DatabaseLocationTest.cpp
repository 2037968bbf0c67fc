// Where the ROM database of a run lies: beside the program, or in the user's data folder for an
// installed copy.
#include "shell/DatabaseLocation.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(DatabaseLocation, BesideTheProgramWinsAnInstalledCopyUsesTheDataFolder) {
    TempDir dir;
    const std::string data = dir.File("data");
    const std::string installed = dir.File("usr/bin") + "/";
    const std::string built = dir.File("build/src/app") + "/";
    std::filesystem::create_directories(installed);
    std::filesystem::create_directories(built);

    // Installed, nothing beside it: the data folder, made for the file to be created in.
    EXPECT_EQ(DatabaseLocation::DatabasePath(installed, data),
              (std::filesystem::path(data) / "tessaland" / "vcsbase.mdb").string());
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(data) / "tessaland"));
    // A portable copy: the file beside the program wins.
    WriteFile(installed + "vcsbase.mdb", "");
    EXPECT_EQ(DatabaseLocation::DatabasePath(installed, data), installed + "vcsbase.mdb");
    // Not in a bin folder (the build tree, a folder of its own): beside the program, as always.
    EXPECT_EQ(DatabaseLocation::DatabasePath(built, data), built + "vcsbase.mdb");
    // Nothing known: the Part's fallbacks.
    EXPECT_EQ(DatabaseLocation::DatabasePath(dir.File("other/bin") + "/", ""),
              dir.File("other/bin") + "/vcsbase.mdb");
    EXPECT_EQ(DatabaseLocation::DatabasePath("", data), "./vcsbase.mdb");
}

} // namespace
