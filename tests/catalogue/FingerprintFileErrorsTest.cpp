// FingerprintFile on files the system cannot read, with the causes Linux gives.
#include "catalogue/RomFingerprint.h"
#include "platform/FileError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(FingerprintFile, FileThatCannotBeReadThrowsWithNameAndCause) {
    TempDir dir;
    const std::string missing = dir.File("missing.bin");
    try {
        FingerprintFile(missing);
        FAIL() << "no FileError for a missing file";
    } catch (const FileError& error) {
        EXPECT_EQ(error.FileName(), missing);
        EXPECT_EQ(error.Cause(), "No such file or directory");
    }

    // A folder opens on Linux but its first read fails: still no fingerprint.
    try {
        FingerprintFile(dir.Path().string());
        FAIL() << "no FileError for a folder";
    } catch (const FileError& error) {
        EXPECT_EQ(error.FileName(), dir.Path().string());
        EXPECT_EQ(error.Cause(), "Is a directory");
    }
}

// Root reads every file, so as root the fingerprint is taken by a child that has given up its
// rights (user nobody); anyone else takes it directly.
TEST(FingerprintFile, FileWithoutReadPermissionThrows) {
    TempDir dir;
    const std::string path = dir.File("locked.bin");
    WriteFile(path, "abc");
    chmod(path.c_str(), 0);
    const auto fingerprintFails = [&path] {
        try {
            FingerprintFile(path);
            return false;
        } catch (const FileError& error) {
            return error.FileName() == path && error.Cause() == "Permission denied";
        }
    };
    if (geteuid() != 0) {
        EXPECT_TRUE(fingerprintFails());
        return;
    }
    chmod(dir.Path().c_str(), 0755); // nobody may look into the folder, not into the file
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        _exit(fingerprintFails() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "running as root, and the child could not become nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
