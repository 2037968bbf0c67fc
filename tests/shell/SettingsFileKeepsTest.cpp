// A settings file the user wrote by hand: a save keeps every byte it does not own, writes through a
// link with the file's own rights, and a file that cannot be written or is no file is not fatal.
#include "platform/IniSettingsStorage.h"
#include "shell/SettingsStore.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies by iterators, not as a C string, so a NUL byte would stay in the text and the comparison
// covers the whole file.
std::string Text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

/// The settings a file of every value holds, as AppSettings.
AppSettings Everything() {
    // These are the values kHandWritten stands for in our section; a changed value here needs its
    // line changed there as well.
    AppSettings settings;
    // The array counts from 0 and the names from 1, so quickPicks[0] is "/roms/pick1.bin" and
    // belongs to QuickPick1.
    for (int i = 0; i < AppSettings::kQuickPickCount; ++i)
        settings.quickPicks[std::size_t(i)] = "/roms/pick" + std::to_string(i + 1) + ".bin";
    // Replaces the text the loop gave QuickPick2. The raw % shows that the storage treats it as an
    // ordinary character.
    settings.quickPicks[1] = "/roms/100%done.bin";
    settings.romFileText = "/roms/current.bin";
    settings.currentSchemePosition = 3;
    settings.infoFilePath = "";
    settings.retryCount = 1;
    settings.autoVerify = 1;
    return settings;
}

// Each oddity here must survive a save: CRLF line ends, a RetryCount of 3 in a section that is not
// ours, our section name and one value name in lower case, a comment between values, and a last
// line without a line end.
const std::string kHandWritten = "; my settings, by hand\r\n"
                                 "[Other]\r\n"
                                 "RetryCount=3\r\n"
                                 "\r\n"
                                 "[zoroduruz]\r\n"
                                 "quickpick1=/roms/pick1.bin\r\n"
                                 "QuickPick2=/roms/100%done.bin\r\n"
                                 "# the rest\r\n"
                                 "QuickPick3=/roms/pick3.bin\r\n"
                                 "QuickPick4=/roms/pick4.bin\r\n"
                                 "QuickPick5=/roms/pick5.bin\r\n"
                                 "QuickPick6=/roms/pick6.bin\r\n"
                                 "QuickPick7=/roms/pick7.bin\r\n"
                                 "QuickPick8=/roms/pick8.bin\r\n"
                                 "QuickPick9=/roms/pick9.bin\r\n"
                                 "QuickPick10=/roms/pick10.bin\r\n"
                                 "QuickPick11=/roms/pick11.bin\r\n"
                                 "QuickPick12=/roms/pick12.bin\r\n"
                                 "LastBin=/roms/current.bin\r\n"
                                 "LastBS=3\r\n"
                                 "LastMulti=\r\n"
                                 "RetryCount=1\r\n"
                                 "AutoVerify=True\r\n"
                                 "AutoDownload=False\r\n"
                                 "IncrementalDownload=False\r\n"
                                 "DetectScheme=True\r\n"
                                 "Port=\r\n"
                                 "WindowLeft=0\r\n"
                                 "WindowTop=0\r\n"
                                 "WindowWidth=0\r\n"
                                 "WindowHeight=0\r\n"
                                 "WindowMaximised=False\r\n"
                                 "LibraryFolders=\r\n"
                                 "LibraryExtensions=.bin .a26 .rom\r\n"
                                 "[Later]\r\n"
                                 "Kept=yes";

TEST(SettingsFileKeeps, ASaveChangesOnlyTheLinesOfChangedValues) {
    struct Case {
        const char* name;
        std::string before;
        std::function<void(AppSettings&)> change;
        std::string after;
    };
    // The expected texts also fix the order in which missing values are added. A value already
    // present keeps its place, so LastBS stays first in the third case, and the new lines go
    // before the blank line and the comment that precede the next section.
    const std::vector<Case> cases = {
        {"nothing changed: not even rewritten", kHandWritten, [](AppSettings&) {}, kHandWritten},
        {"one value changed: its line only, with its line end", kHandWritten,
         [](AppSettings& settings) { settings.currentSchemePosition = 12; },
         [] {
             // Swaps the 8 characters of "LastBS=3" for the 9 of "LastBS=12", so everything behind
             // them moves by one byte while the CRLF stays.
             std::string after = kHandWritten;
             after.replace(after.find("LastBS=3"), 8, "LastBS=12");
             return after;
         }()},
        {"a new value: at the end of the section", "[Zoroduruz]\nLastBS=3\n\n; next\n[Later]\nKept=yes",
         [](AppSettings& settings) { settings = AppSettings{}; },
         "[Zoroduruz]\nLastBS=-1\nQuickPick1=\nQuickPick2=\nQuickPick3=\nQuickPick4=\nQuickPick5="
         "\nQuickPick6=\n"
         "QuickPick7=\nQuickPick8=\nQuickPick9=\nQuickPick10=\nQuickPick11=\nQuickPick12=\nLastBin=\n"
         "LastMulti=\nRetryCount=0\nAutoVerify=False\nAutoDownload=False\nIncrementalDownload="
         "False\nDetectScheme=True\nPort=\nWindowLeft=0\nWindowTop=0\nWindowWidth=0\nWindowHeight="
         "0\nWindowMaximised=False\nLibraryFolders=\nLibraryExtensions=.bin .a26 .rom\n\n; "
         "next\n"
         "[Later]\nKept=yes"},
        {"no section of ours: added after the last line", "[Later]\nKept=yes",
         [](AppSettings& settings) {
             // Starts from the defaults, so the added section lists a line for values that were
             // never set too, such as LastBS=-1. The old last line "Kept=yes" first gets the line
             // end it lacked.
             settings = AppSettings{};
             settings.quickPicks[0] = "/a b/c%d.bin";
         },
         "[Later]\nKept=yes\n[Zoroduruz]\nQuickPick1=/a b/c%d.bin\nQuickPick2=\nQuickPick3=\nQuickPick4=\n"
         "QuickPick5=\nQuickPick6=\nQuickPick7=\nQuickPick8=\nQuickPick9=\nQuickPick10=\nQuickPick11=\n"
         "QuickPick12=\nLastBin=\nLastBS=-1\nLastMulti=\nRetryCount=0\nAutoVerify=False\nAutoDownload=False\n"
         "IncrementalDownload=False\nDetectScheme=True\nPort=\nWindowLeft=0\nWindowTop=0\nWindowWidth="
         "0\nWindowHeight=0\nWindowMaximised=False\nLibraryFolders=\nLibraryExtensions=.bin .a26 .rom\n"},
    };
    // Each case gets its own folder and goes through load, change, save and a second load with the
    // same storage object.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("settings.ini");
        WriteFile(path, c.before);
        // Taken after the test's own write and before the storage touches the file, so a later
        // difference can only come from the storage.
        struct stat before {};
        stat(path.c_str(), &before);

        IniSettingsStorage storage(path, "Zoroduruz");
        AppSettings settings;
        ASSERT_TRUE(SettingsStore::Load(storage, settings));
        storage.Close();
        // Holds for the first two cases, which start from the same text; the other two have
        // nothing of this to check.
        if (c.before == kHandWritten) {
            // Read as written: the raw % and the values of our section only.
            EXPECT_EQ(settings.quickPicks, Everything().quickPicks);
            // The 3 under [Other] comes first in the file, so reading without regard to sections
            // would give 3 here.
            EXPECT_EQ(settings.retryCount, 1);
            EXPECT_EQ(settings.currentSchemePosition, 3);
        }
        c.change(settings);
        ASSERT_TRUE(SettingsStore::Save(storage, settings));
        // Read without a Close in between: Save must have brought the text to the file by the time
        // it returns.
        EXPECT_EQ(Text(ReadFileBytes(path)), c.after);
        // Rewriting the same bytes would pass the comparison above, so the modification time has
        // to show that no write took place.
        if (c.before == c.after) {
            struct stat after {};
            stat(path.c_str(), &after);
            EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        }
        // A fresh object, so the values compared below come from the file and not from the
        // settings just saved.
        AppSettings again;
        SettingsStore::Load(storage, again);
        storage.Close();
        EXPECT_EQ(again.quickPicks, settings.quickPicks);
        EXPECT_EQ(again.currentSchemePosition, settings.currentSchemePosition);
    }
}

TEST(SettingsFileKeeps, ASaveWritesThroughALinkAndKeepsTheFileMode) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    const std::string target = dir.File("real/mine.ini");
    WriteFile(target, "[Zoroduruz]\nLastBS=3\n");
    // Readable by the owner alone, unlike what a newly created file gets under a common umask, so
    // a replacement that forgot the mode would show.
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    const std::string link = dir.File("Zoroduruz/settings.ini");
    std::filesystem::create_directory(dir.File("Zoroduruz"));
    // A relative link is resolved from the folder it lies in, here Zoroduruz, and so leads to
    // real/mine.ini. Resolving it from the working directory would miss the file.
    std::filesystem::create_symlink("../real/mine.ini", link);

    IniSettingsStorage storage(link, "Zoroduruz");
    AppSettings settings;
    ASSERT_TRUE(SettingsStore::Load(storage, settings));
    storage.Close();
    // The value has to differ from the stored 3, as a save without a change does not write at all.
    settings.currentSchemePosition = 7;
    ASSERT_TRUE(SettingsStore::Save(storage, settings));

    // Renaming a new file over the link's own path would leave a regular file here and the target
    // with its old text.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // The first 20 characters are the 12 of the section line with its line end and the 8 of
    // "LastBS=7"; the values added behind them are not of interest.
    EXPECT_EQ(Text(ReadFileBytes(target)).substr(0, 20), "[Zoroduruz]\nLastBS=7");
    struct stat status {};
    stat(target.c_str(), &status);
    // The mask drops the file type bits that st_mode also carries and leaves the permissions with
    // the set-id and sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("real")), {}), 1);
}

TEST(SettingsFileKeeps, AValueThatCannotStandOnOneLineIsNotStored) {
    TempDir dir;
    const std::string path = dir.File("settings.ini");
    WriteFile(path, "[Zoroduruz]\nLastBin=/roms/old.bin\n");
    IniSettingsStorage storage(path, "Zoroduruz");
    // Write is called directly here, between Open and Close, to see the answer for each value.
    ASSERT_TRUE(storage.Open());
    // Stored as it is, the part after the line feed would become a line of its own in the file.
    EXPECT_FALSE(storage.Write("LastBin", "/roms/two\nlines.bin"));
    // The length of 8 is needed: without it the string would end at the NUL and be a harmless
    // "nul".
    EXPECT_FALSE(storage.Write("LastBin", std::string("nul\0byte", 8)));
    EXPECT_TRUE(storage.Write("LastMulti", "/roms/tab\there.mul"));
    // Refused values do not make the Close fail, and the accepted LastMulti still reaches the
    // file. LastBin keeps its old text.
    EXPECT_TRUE(storage.Close());
    EXPECT_EQ(Text(ReadFileBytes(path)),
              "[Zoroduruz]\nLastBin=/roms/old.bin\nLastMulti=/roms/tab\there.mul\n");
}

// What cannot be saved is read and used; the save then fails quietly and the file stays as it was.
TEST(SettingsFileKeeps, AFileThatCannotBeSavedIsReadNotReplaced) {
    TempDir dir;
    // The child running as nobody must be able to pass through the folder to read the file, yet
    // not write in it.
    chmod(dir.Path().c_str(), 0755);
    const std::string readOnly = dir.File("readonly.ini");
    WriteFile(readOnly, "[Zoroduruz]\nRetryCount=2\n");
    // No one has the right to write, but root is not held back by that, which is why this case
    // runs as nobody.
    chmod(readOnly.c_str(), 0444);
    const std::string fifo = dir.File("fifo.ini");
    // Opening a FIFO for reading normally blocks until a writer comes, so a storage that opened it
    // without a check would hang.
    mkfifo(fifo.c_str(), 0644);
    const std::string toZero = dir.File("zero.ini");
    // Reading this device to its end never finishes. The link also shows that the kind of the
    // target counts, not that of the link.
    std::filesystem::create_symlink("/dev/zero", toZero);

    struct Case {
        std::string path;
        bool asNobody;
        std::string seen;
    };
    const std::vector<Case> cases = {
        {readOnly, true,
         "opened 1, retry 2, saved 0, problem: " + readOnly + ": the file or its folder may not be written"},
        {fifo, false, "opened 1, retry 0, saved 0, problem: " + fifo + ": not a regular file"},
        {toZero, false, "opened 1, retry 0, saved 0, problem: " + toZero + ": not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Only this case is left out for an ordinary user; the FIFO and the device are still
        // tried.
        if (c.asNobody && geteuid() != 0) {
            std::printf("skipped %s: needs root to run a child as nobody\n", c.path.c_str());
            continue;
        }
        // A hang then costs five seconds and one failed case instead of the whole run. The body
        // only prints, as a failed expectation in the child would not reach this process.
        const auto report = RunInChild(
            [&](std::FILE* out) {
                IniSettingsStorage storage(c.path, "Zoroduruz");
                AppSettings settings;
                const bool opened = SettingsStore::Load(storage, settings);
                storage.Close();
                // Kept before the next line overwrites it, since the report is printed after the
                // save.
                const int retry = settings.retryCount;
                // Differs from the 2 or 0 loaded, so the save has something to write and must run
                // into the problem.
                settings.retryCount = 3;
                const bool saved = SettingsStore::Save(storage, settings);
                std::fprintf(out, "opened %d, retry %d, saved %d, problem: %s", opened, retry, saved,
                             storage.SaveProblem().c_str());
            },
            {.asNobody = c.asNobody, .timeLimit = std::chrono::seconds(5)});
        EXPECT_EQ(report.value_or("hung"), c.seen);
    }
    // Checked in the parent after the children have ended: neither a failed nor a skipped case may
    // have touched the three paths.
    EXPECT_EQ(Text(ReadFileBytes(readOnly)), "[Zoroduruz]\nRetryCount=2\n");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_symlink(toZero));
}

} // namespace
