// FingerprintFile on files the system cannot read, with the causes Linux gives.
#include "catalogue/RomFingerprint.h"
#include "platform/FileError.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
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

// The fingerprint of path taken in a child, or the file error it gave: "NAME: CAUSE".
std::optional<std::string> FingerprintInChild(const std::string& path, ChildOptions options) {
    return RunInChild(
        [&](std::FILE* out) {
            try {
                std::fprintf(out, "fingerprint %s", FingerprintFile(path).c_str());
            } catch (const FileError& error) {
                std::fprintf(out, "%s: %s", error.FileName().c_str(), error.Cause().c_str());
            }
        },
        options);
}

// A FIFO would hold the open and /dev/zero would never end: both are refused at once.
TEST(FingerprintFile, WhatIsNoRegularFileIsRefusedAtOnce) {
    TempDir dir;
    const std::string fifo = dir.File("fifo.bin");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        const auto report = FingerprintInChild(path, {.timeLimit = std::chrono::seconds(5)});
        EXPECT_EQ(report.value_or("hung"), path + ": not a regular file");
    }
}

// Root reads every file, so as root the fingerprint is taken by a child that has given up its
// rights (user nobody); anyone else takes it directly.
TEST(FingerprintFile, FileWithoutReadPermissionThrows) {
    TempDir dir;
    const std::string path = dir.File("locked.bin");
    WriteFile(path, "abc");
    chmod(path.c_str(), 0);
    chmod(dir.Path().c_str(), 0755); // nobody may look into the folder, not into the file
    const auto report = FingerprintInChild(path, {.asNobody = geteuid() == 0});
    EXPECT_EQ(report.value_or("hung"), path + ": Permission denied");
}

} // namespace
