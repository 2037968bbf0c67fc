// The one way a file of ours is replaced, against what a shared folder can hold: links and files
// planted where the temporary file would go, what killed runs left, devices, a full disk, two
// writers at once.
#include "platform/AtomicFileReplace.h"
#include "platform/TemporaryFileName.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Text(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

/// The names in folder, sorted.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no defined order, so the names must be sorted before they can be
    // compared.
    std::ranges::sort(names);
    return names;
}

/// The id of a process that has ended.
std::uint64_t EndedProcess() {
    // The child leaves through _exit, so it runs none of the test program's exit handlers and does
    // not write its buffered output twice. The waitpid matters too: until it is collected, an
    // ended child remains as a zombie and its id still counts as existing.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return std::uint64_t(child);
}

// Also checks for each caller that a cause is given exactly when the replacement fails.
bool Replace(const std::string& path, std::string_view content, LinkAtPath links = LinkAtPath::Replace) {
    std::string cause;
    const bool replaced = ReplaceFileAtomically(path, content, cause, links);
    EXPECT_EQ(replaced, cause.empty()) << cause;
    return replaced;
}

TEST(AtomicFileReplace, LinksPlantedWhereTheTemporaryFileWouldGoAreNeverWrittenThrough) {
    TempDir dir;
    const std::string victim = dir.File("victim.txt");
    const std::string image = dir.File("img.bin");
    WriteFile(victim, std::string_view("not ours"));
    WriteFile(image, std::string_view("old"));
    // The fixed name of earlier versions, and the names this run would take next.
    fs::create_symlink(victim, image + ".new");
    // Four links take the names built from this process's id and the numbers 0 to 3. Simply
    // opening such a name for writing would follow the link and overwrite the victim.
    for (std::uint32_t unique = 0; unique < 4; ++unique)
        fs::create_symlink(victim, dir.File(TemporaryFileName("img.bin", std::uint64_t(getpid()), unique)));

    ASSERT_TRUE(Replace(image, "new"));
    EXPECT_EQ(Text(victim), "not ours");
    EXPECT_EQ(Text(image), "new");
    EXPECT_FALSE(fs::is_symlink(image));
    EXPECT_TRUE(fs::is_symlink(image + ".new")); // not ours to remove
}

// The new content arrives in a new file with access rights of its own, so the old file's rights
// have to be carried over to it.
TEST(AtomicFileReplace, AccessRightsOfTheOldFileAreKept) {
    TempDir dir;
    const std::string path = dir.File("settings.ini");
    WriteFile(path, std::string_view("old"));
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0755)}) {
        fs::permissions(path, mode);
        ASSERT_TRUE(Replace(path, "new"));
        EXPECT_EQ(fs::status(path).permissions(), mode);
    }
}

TEST(AtomicFileReplace, ALinkAtThePathIsReplacedOrFollowedAsAsked) {
    TempDir dir;
    const std::string elsewhere = dir.File("elsewhere.ini");
    const std::string link = dir.File("link.ini");
    WriteFile(elsewhere, std::string_view("kept"));
    fs::create_symlink(elsewhere, link);

    // Following comes first, because the second replacement uses the link up. Here the link stays
    // and the file behind it gets the new content.
    ASSERT_TRUE(Replace(link, "followed", LinkAtPath::Follow));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Text(elsewhere), "followed");

    // By default the link itself gives way to a regular file, and the file it pointed to keeps
    // what the first write put there.
    ASSERT_TRUE(Replace(link, "own file"));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(Text(link), "own file");
    EXPECT_EQ(Text(elsewhere), "followed");
}

TEST(AtomicFileReplace, OnlyARegularFileIsReplaced) {
    TempDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.File("folder");
    fs::create_directory(folder);
    const std::string device = dir.File("null");
    // Making a device node needs privileges that a test run may not have, so a failure is
    // remembered and only this case is left out. Numbers 1 and 3 are the null device on Linux.
    const bool haveDevice = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    const std::string linkToDevice = dir.File("zero");
    fs::create_symlink("/dev/zero", linkToDevice);

    for (const std::string& path : {fifo, folder, device}) {
        // Without the node the path would simply be missing, and a missing file may be created, so
        // the refusal expected below would not come.
        if (path == device && !haveDevice)
            continue;
        SCOPED_TRACE(path);
        // symlink_status looks at the path itself and not through a link. The type must be the
        // same afterwards: a rename over the FIFO or the device would have turned it into a
        // regular file.
        const auto before = fs::symlink_status(path).type();
        std::string cause;
        EXPECT_FALSE(ReplaceFileAtomically(path, "bytes", cause));
        EXPECT_FALSE(cause.empty());
        EXPECT_EQ(fs::symlink_status(path).type(), before);
    }
    std::string cause;
    // When a link is followed, the check has to apply to what it leads to; the link alone does not
    // show that a device is behind it.
    EXPECT_FALSE(ReplaceFileAtomically(linkToDevice, "bytes", cause, LinkAtPath::Follow));
    EXPECT_TRUE(fs::is_character_file("/dev/zero"));
    for (const std::string& name : Names(dir.Path()))
        EXPECT_EQ(name.find(".new"), std::string::npos) << name;
}

TEST(AtomicFileReplace, TemporaryFilesOfEndedRunsAreRemovedAtTheNextWriteAndNoOtherFile) {
    TempDir dir;
    const std::string path = dir.File("settings.ini");
    WriteFile(path, std::string_view("old"));
    const std::uint64_t ended = EndedProcess();
    // This name and the next two are the forms a temporary file of an ended run can have: the
    // current one, one with a plain counter, and one without a process id. All three have to go.
    const std::string stale = TemporaryFileName("settings.ini", ended, 0x1234);
    const std::string earlierCounter = "settings.ini.new-" + std::to_string(ended) + "-0";
    const std::string earlierFixed = "settings.ini.new";
    // The parent process is alive while the test runs, so a temporary file with its id may still
    // be in use and has to stay.
    const std::string running = TemporaryFileName("settings.ini", std::uint64_t(getppid()), 7);
    const std::string otherFile = TemporaryFileName("other.ini", ended, 1);
    // Begins like a temporary name, but "backup" is no number, so the file belongs to someone
    // else.
    const std::string notOurs = "settings.ini.new-" + std::to_string(ended) + "-backup";
    for (const std::string& name : {stale, earlierCounter, earlierFixed, running, otherFile, notOurs})
        WriteFile(dir.File(name), std::string_view("left"));
    // A link is kept even though its name fits and its process has ended: only regular files are
    // cleared away.
    const std::string staleLink = TemporaryFileName("settings.ini", ended, 0x5678);
    fs::create_symlink(path, dir.File(staleLink));

    ASSERT_TRUE(Replace(path, "new"));
    std::vector<std::string> expected{"settings.ini", running, otherFile, notOurs, staleLink};
    std::ranges::sort(expected);
    EXPECT_EQ(Names(dir.Path()), expected);
}

TEST(AtomicFileReplace, AFullDiskKeepsTheOldFileAndLeavesNoTemporaryFile) {
    TempDir dir;
    SmallDisk disk(dir.File("disk"));
    // The small disk may not be available on the machine; that skips the test and does not fail
    // it.
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    const std::string path = disk.Folder() + "/LastImage.bin";
    ASSERT_TRUE(Replace(path, std::string(4096, 'o')));
    // From here on there is no room for the 64 KiB of new content, while the old 4096 bytes are
    // already on the disk.
    disk.Fill();

    std::string cause;
    EXPECT_FALSE(ReplaceFileAtomically(path, std::string(64 * 1024, 'n'), cause));
    EXPECT_EQ(cause, std::strerror(ENOSPC));
    EXPECT_EQ(Text(path), std::string(4096, 'o'));
    // Only the old image and the file that fills the disk are left; the temporary file that could
    // not be finished has been removed.
    EXPECT_EQ(Names(disk.Folder()), (std::vector<std::string>{"LastImage.bin", "filler"}));

    // With room again the same write succeeds, so the failed attempt left nothing that blocks
    // later ones.
    disk.Empty();
    ASSERT_TRUE(Replace(path, std::string(64 * 1024, 'n')));
    EXPECT_EQ(Text(path).size(), 64u * 1024);
}

TEST(AtomicFileReplace, TwoWritersAtOnceEachWriteWholeAndLeaveNothingBehind) {
    TempDir dir;
    const std::string path = dir.File("LastJob.id");
    constexpr int kWrites = 300;
    // The contents differ in letter and length, so a cut or mixed file equals neither of them.
    const std::string contents[2] = {std::string(1000, 'a'), std::string(2000, 'b')};
    int failures[2] = {0, 0};
    std::set<std::string> seen;
    {
        // The threads are joined when they go out of scope at the inner brace, so the failures and
        // the texts seen are read only after all have ended. No lock is needed: each writer counts
        // in its own element, and only the reader uses the set.
        std::jthread writers[2];
        for (int w = 0; w < 2; ++w)
            writers[w] = std::jthread([&, w] {
                for (int i = 0; i < kWrites; ++i) {
                    std::string cause;
                    failures[w] += !ReplaceFileAtomically(path, contents[w], cause);
                }
            });
        std::jthread reader([&] {
            for (int i = 0; i < kWrites; ++i)
                seen.insert(Text(path));
        });
    }
    EXPECT_EQ(failures[0] + failures[1], 0);
    seen.erase(""); // before the first write
    for (const std::string& text : seen)
        EXPECT_TRUE(text == contents[0] || text == contents[1])
            << "a mixed file of " << text.size() << " bytes";
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"LastJob.id"});
}

TEST(TemporaryFileName, NamesOfOursAreToldApart) {
    // The answer is the id of the process that wrote the file. The fixed name carries no id and
    // gives 0, which is different from no value, the answer for names that are not ours.
    EXPECT_EQ(TemporaryFileWriter(TemporaryFileName("a.bin", 42, 0xdeadbeef), "a.bin"), 42u);
    EXPECT_EQ(TemporaryFileWriter("a.bin.new-42-0", "a.bin"), 42u);
    EXPECT_EQ(TemporaryFileWriter("a.bin.new", "a.bin"), 0u);
    // Each of these misses the pattern in one point: no id, no number after it, an id that is not
    // decimal, capital hex digits, nine digits where eight is the most, or another file's name.
    for (const char* other : {"a.bin", "a.bin.new-", "a.bin.new-42", "a.bin.new-42-", "a.bin.new-x-1",
                              "a.bin.new-42-ABC", "a.bin.new-42-123456789", "a.bin.newer", "b.bin.new-42-1"})
        EXPECT_EQ(TemporaryFileWriter(other, "a.bin"), std::nullopt) << other;
}

} // namespace
