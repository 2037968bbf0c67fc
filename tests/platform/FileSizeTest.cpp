/*
 * Checks that FileSizeOf gives the byte count of a file and 0 for an empty path, a missing file
 * and a folder, so that 0 alone does not tell an empty file from an absent one.
 */
#include "platform/FileSize.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(FileSizeOf, SizeOfFilesAndZeroForEverythingElse) {
    TempDir dir;
    const std::string rom = dir.File("rom.bin");
    WriteFile(rom, std::string(8192, 'r'));
    const std::string empty = dir.File("empty.bin");
    WriteFile(empty, "");

    EXPECT_EQ(FileSizeOf(rom), 8192u);
    EXPECT_EQ(FileSizeOf(empty), 0u);
    EXPECT_EQ(FileSizeOf(""), 0u);
    EXPECT_EQ(FileSizeOf(dir.File("missing.bin")), 0u);
    EXPECT_EQ(FileSizeOf(dir.Path().string()), 0u);
}

} // namespace
