// Outside files that are not files: every reader refuses them at once instead of waiting or reading
// without end.
#include "platform/RegularFile.h"
#include "platform/BinaryFile.h"
#include "platform/FileError.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <sys/stat.h>

namespace {

/// What each reader makes of a path, as one line.
std::string HowReadersSee(const std::string& path) {
    std::string seen;
    try {
        // Only this reader reports by exception, thrown on opening or reading, so its part of the
        // line holds either the count or the cause.
        RegularFile file(path);
        std::array<std::uint8_t, 16> buffer{};
        seen += "opened " + std::to_string(file.Read(buffer));
    } catch (const FileError& error) {
        seen += "refused: " + error.Cause();
    }
    // The buffer is larger than the three bytes of the test file, so the count shows where the
    // file ended and not where the buffer did.
    std::array<std::uint8_t, 16> buffer{};
    seen += " | can open " + std::to_string(CanOpenForReading(path));
    seen += " | read " + std::to_string(ReadFileInto(path, buffer));
    seen += " | size " + std::to_string(FileSizeOf(path));
    seen += " | regular " + std::to_string(IsRegularFile(path));
    return seen;
}

TEST(RegularFile, OnlyRegularFilesAreReadAndNothingWaits) {
    TempDir dir;
    const std::string file = dir.File("game.bin");
    WriteFile(file, "abc");
    const std::string fifo = dir.File("fifo.bin");
    // Opening a FIFO for reading normally waits until someone opens it for writing, which nobody
    // does here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string link = dir.File("link.bin");
    std::filesystem::create_symlink(file, link);

    struct Case {
        std::string path;
        std::string seen;
    };
    // A link to a regular file is read like the file itself. Whatever is refused gives 0 from the
    // other readers, and only the cause tells a folder or a missing file from a FIFO or a device.
    const std::vector<Case> cases = {
        {file, "opened 3 | can open 1 | read 3 | size 3 | regular 1"},
        {link, "opened 3 | can open 1 | read 3 | size 3 | regular 1"},
        {fifo, "refused: not a regular file | can open 0 | read 0 | size 0 | regular 0"},
        {"/dev/zero", "refused: not a regular file | can open 0 | read 0 | size 0 | regular 0"},
        {dir.Path().string(), "refused: Is a directory | can open 0 | read 0 | size 0 | regular 0"},
        {dir.File("missing.bin"),
         "refused: No such file or directory | can open 0 | read 0 | size 0 | regular 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A reader that blocks on the FIFO or reads /dev/zero to its end is killed at the limit.
        const auto report =
            RunInChild([&](std::FILE* out) { std::fprintf(out, "%s", HowReadersSee(c.path).c_str()); },
                       {.timeLimit = std::chrono::seconds(5)});
        // No report means that the child ran into its time limit, so a blocked reader fails this
        // one case and does not stop the whole test run.
        ASSERT_TRUE(report.has_value()) << "hung";
        EXPECT_EQ(*report, c.seen);
    }
}

TEST(RegularFile, ReadRegularFileStopsAtItsLimit) {
    TempDir dir;
    const std::string path = dir.File("big.bin");
    // The file is 4096 bytes longer than the limit used below, so a reader that ignored the limit
    // would return too much.
    WriteFile(path, std::vector<std::uint8_t>(530001 + 4096, 0x5A));
    // Reaching the limit is not an error: the result is simply the first part of the file. A
    // shorter file gives all it has, without padding.
    EXPECT_EQ(ReadRegularFile(path, 530001).size(), 530001u);
    EXPECT_EQ(ReadRegularFile(path, 0).size(), 0u);
    WriteFile(path, "short");
    EXPECT_EQ(ReadRegularFile(path, 530001), (std::vector<std::uint8_t>{'s', 'h', 'o', 'r', 't'}));
    // The device could easily deliver 16 bytes, so it is the kind of file that is refused here,
    // not its length.
    EXPECT_THROW(ReadRegularFile("/dev/zero", 16), FileError);
}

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
    // A folder often has a size of its own in the file system; the answer must still be 0, because
    // it is not a regular file.
    EXPECT_EQ(FileSizeOf(dir.Path().string()), 0u);
}

} // namespace
