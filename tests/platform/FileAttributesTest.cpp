// Read-only attribute and write state of real files.
#include "platform/FileAttributes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(FileAttributes, ClearingTheReadOnlyAttributeKeepsRightsAndTimeStamps) {
    TempDir dir;
    const std::string path = dir.File("file.bin");
    WriteFile(path, "content");
    // 0440 lets nobody write. Clearing adds the write bit of the owner only, which gives 0640 and
    // leaves the group with reading.
    ASSERT_EQ(chmod(path.c_str(), 0440), 0);
    struct stat before {};
    stat(path.c_str(), &before);

    EXPECT_EQ(ClearReadOnlyAttribute(path), ReadOnlyClearing::Cleared);
    EXPECT_EQ(ClearReadOnlyAttribute(path), ReadOnlyClearing::AlreadyWritable);
    struct stat after {};
    stat(path.c_str(), &after);
    // The mask keeps the permission bits and drops the file type, which st_mode also holds.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_atim.tv_nsec, before.st_atim.tv_nsec);
    EXPECT_EQ(QueryFileWriteState(path), FileWriteState::Writable);

    EXPECT_EQ(ClearReadOnlyAttribute(dir.File("missing.bin")), ReadOnlyClearing::Failed);

    // Restoring is the exact reverse for this file: 0640 becomes 0440 again.
    EXPECT_TRUE(RestoreReadOnlyAttribute(path));
    stat(path.c_str(), &after);
    EXPECT_EQ(after.st_mode & 07777, 0440u);
}

// A file that is not there and a question the system could not answer are separate states, so a
// caller can tell "may be created" from "unknown".
TEST(FileAttributes, WriteStateOfMissingAndUnreachableFiles) {
    TempDir dir;
    EXPECT_EQ(QueryFileWriteState(dir.File("missing.bin")), FileWriteState::Missing);
    const std::string file = dir.File("file.bin");
    WriteFile(file, "x");
    // A path through a file is no missing file: asking about it fails.
    EXPECT_EQ(QueryFileWriteState(file + "/inner.bin"), FileWriteState::QueryFailed);
}

} // namespace
