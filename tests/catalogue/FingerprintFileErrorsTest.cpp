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

// A FIFO would hold the open and /dev/zero would never end: both are refused at once.
TEST(FingerprintFile, WhatIsNoRegularFileIsRefusedAtOnce) {
    TempDir dir;
    const std::string fifo = dir.File("fifo.bin");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        const auto report = RunInChild(
            [&](std::FILE* out) {
                try {
                    std::fprintf(out, "fingerprint %s", FingerprintFile(path).c_str());
                } catch (const FileError& error) {
                    std::fprintf(out, "%s: %s", error.FileName().c_str(), error.Cause().c_str());
                }
            },
            {.timeLimit = std::chrono::seconds(5)});
        EXPECT_EQ(report.value_or("hung"), path + ": not a regular file");
    }
}

TEST(FingerprintFile, FileWithoutReadPermissionThrows) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TempDir dir;
    const std::string path = dir.File("locked.bin");
    WriteFile(path, "abc");
    chmod(path.c_str(), 0);
    EXPECT_THROW(FingerprintFile(path), FileError);
}

} // namespace
