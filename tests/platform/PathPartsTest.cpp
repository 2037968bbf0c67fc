/*
 * Checks that SplitPath cuts a path into drive, folder, file name and extension by its text alone,
 * without looking at the disk, and that the file name part is limited to 255 characters.
 */
#include "platform/PathParts.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitPath, DriveFolderNameAndExtension) {
    struct Case {
        std::string path;
        PathParts parts;
    };
    // The folder ends at the last separator of either kind and the extension starts at the last
    // dot, so "b.c.d" becomes "b.c" and ".d". A name with only a leading dot is all extension, and
    // a colon with no letter before it makes no drive.
    const std::vector<Case> cases = {
        {"C:\\ROMS\\game.bin", {"C:", "\\ROMS\\", "game", ".bin"}},
        {"/home/me/game.bin", {"", "/home/me/", "game", ".bin"}},
        {"D:roms/a\\b.c.d", {"D:", "roms/a\\", "b.c", ".d"}},
        {"game", {"", "", "game", ""}},
        {".hidden", {"", "", "", ".hidden"}},
        {"folder/", {"", "folder/", "", ""}},
        {"", {"", "", "", ""}},
        {":x", {"", "", ":x", ""}},
    };
    for (const Case& c : cases) {
        const PathParts parts = SplitPath(c.path);
        EXPECT_EQ(parts.drive, c.parts.drive) << c.path;
        EXPECT_EQ(parts.folder, c.parts.folder) << c.path;
        EXPECT_EQ(parts.fileName, c.parts.fileName) << c.path;
        EXPECT_EQ(parts.extension, c.parts.extension) << c.path;
    }
}

TEST(SplitPath, FileNameIsCutTo255Characters) {
    const std::string longName(300, 'x');
    EXPECT_EQ(SplitPath("C:\\" + longName + ".bin").fileName, std::string(255, 'x'));
}

} // namespace
