/*
 * Checks how settings are turned into text and back, first on the bare decoding functions and then
 * through a real file. The file tests write raw text into a temporary folder, load it through an
 * ini storage and compare the fields, which ties each stored text to the value the program sees.
 * Further tests save and load again, and try places that cannot be written or opened. A missing
 * value and a value that is present but empty often decode differently, and the expectations
 * depend on that.
 */
#include "shell/SettingsStore.h"
#include "platform/IniSettingsStorage.h"
#include "shell/SettingsValues.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace SettingsValues;

// Blanks and a sign may lead, digits are taken until the first other character, and no digits at
// all give 0: "2abc" is 2, "-" is 0. Numbers beyond the range of int stop at its ends.
TEST(SettingsValues, IntegersAreDecodedLeniently) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"2", 2},
        {"2abc", 2},
        {" 3", 3},
        {"\t-1", -1},
        {"+7", 7},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483648LL},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(DecodeInteger(text), value) << text;
    EXPECT_EQ(EncodeInteger(-1), "-1");
}

// Decoding and encoding are not mirror images: every text but "False" reads as 1, even an empty
// one, while writing gives "True" for 1 and "False" for 0 and 2.
TEST(SettingsValues, OnlyTheExactTextFalseIsOff) {
    EXPECT_EQ(DecodeOption("False"), 0);
    // The length of 10 keeps the NUL and the four characters behind it in the string.
    EXPECT_EQ(DecodeOption(std::string("False\0junk", 10)), 0); // the comparison stops at the NUL
    for (const std::string text : {"True", "false", "FALSE", "Fals", "Falsey", "", "0", "no"})
        EXPECT_EQ(DecodeOption(text), 1) << text;
    EXPECT_EQ(EncodeOption(1), "True");
    EXPECT_EQ(EncodeOption(0), "False");
    EXPECT_EQ(EncodeOption(2), "False");
}

// GoogleTest makes a new fixture object for each test, so each test has its own folder and no
// settings file until it writes one.
class SettingsFile : public ::testing::Test {
protected:
    std::string Path() const { return m_dir.File("Zoroduruz/settings.ini"); }
    // Replaces the whole file, so a test can call it again with the next content.
    void WriteRaw(std::string_view content) {
        std::filesystem::create_directories(m_dir.Path() / "Zoroduruz");
        WriteFile(Path(), content);
    }
    // Uses a storage of its own for each call, so what it returns was read from the file and not
    // held over from an earlier storage.
    AppSettings LoadFromFile(bool* opened = nullptr) {
        IniSettingsStorage storage(Path(), "Zoroduruz");
        AppSettings settings;
        settings.retryCount = 3; // Load must replace everything, not merge
        const bool result = SettingsStore::Load(storage, settings);
        storage.Close();
        if (opened)
            *opened = result;
        return settings;
    }

    TempDir m_dir;
};

TEST_F(SettingsFile, MissingEmptyOrGarbageFilesGiveTheDefaults) {
    const std::vector<std::string> contents = {
        "",
        "\x01\x02\xff garbage\n===\n[x\n",
        "[Zoroduruz]\nRetryCount=2\nAutoVerify=False",
        "[Other]\nRetryCount=2\nAutoVerify=True\n",
    };
    for (const std::string& content : contents) {
        WriteRaw(content);
        // Only the third content has our section. The same RetryCount=2 under [Other] must not
        // count and leaves 0.
        const AppSettings settings = LoadFromFile();
        // Only the key's own section counts; a last line without its line end is read as written.
        EXPECT_EQ(settings.retryCount, content.starts_with("[Zoroduruz]") ? 2 : 0);
        EXPECT_EQ(settings.autoVerify, 0);
        EXPECT_EQ(settings.autoDownload, 0);
        EXPECT_EQ(settings.incrementalDownload, 0);
        EXPECT_EQ(settings.detectScheme, 1); // on unless turned off
        EXPECT_EQ(settings.currentSchemePosition, -1);
        for (const std::string& pick : settings.quickPicks)
            EXPECT_EQ(pick, "");
    }
    // The folder stays and only the file goes: a first start without a file counts as opened, with
    // the defaults.
    std::filesystem::remove(Path());
    bool opened = false;
    const AppSettings fresh = LoadFromFile(&opened);
    EXPECT_TRUE(opened);
    EXPECT_EQ(fresh.currentSchemePosition, -1);
    EXPECT_EQ(fresh.retryCount, 0);
}

TEST_F(SettingsFile, DecodingRulesOfTheStoredTexts) {
    WriteRaw("[Zoroduruz]\n"
             "RetryCount=7\n"
             "AutoVerify=false\n"
             "AutoDownload=False\n"
             "IncrementalDownload=\n"
             "DetectScheme=False\n"
             "LastBS=\n"
             "LastBin=/roms/a.bin\n"
             "QuickPick5=" +
             std::string(1200, 'x') +
             "\n"
             "QuickPick6=" +
             std::string(1000, 'y') +
             "\n"
             "QuickPick7=" +
             std::string(999, 'z') +
             "\n"
             "QuickPick8=%zz broken\n"
             "QuickPick9=a%25b%0Ac\n");
    // The file gives every value a text that is odd in its own way; the fields not named in it are
    // not checked.
    const AppSettings settings = LoadFromFile();
    // 7 is a valid number but outside 0 to 3, so it becomes 0 and not the nearest limit.
    EXPECT_EQ(settings.retryCount, 0);
    // The lower case "false" is not the exact text and therefore reads as on.
    EXPECT_EQ(settings.autoVerify, 1);
    EXPECT_EQ(settings.autoDownload, 0);
    // Present but empty is on, whereas a missing IncrementalDownload is off.
    EXPECT_EQ(settings.incrementalDownload, 1);
    EXPECT_EQ(settings.detectScheme, 0);
    // An empty text decodes to 0; only a missing LastBS gives -1.
    EXPECT_EQ(settings.currentSchemePosition, 0); // present but empty
    EXPECT_EQ(settings.romFileText, "/roms/a.bin");
    EXPECT_EQ(settings.quickPicks[4], ""); // over the buffer
    EXPECT_EQ(settings.quickPicks[5], ""); // 1000 characters and the NUL do not fit into 1000
    // The longest text that fits: 999 characters and the NUL make 1000.
    EXPECT_EQ(settings.quickPicks[6], std::string(999, 'z'));
    // Values are read as written: no escapes.
    EXPECT_EQ(settings.quickPicks[7], "%zz broken");
    EXPECT_EQ(settings.quickPicks[8], "a%25b%0Ac");

    // Without a section line the values count as ours. The 0 expected here would also come from a
    // missing value, so it is the 2 and the 3 below that prove it.
    WriteRaw("RetryCount=-1\n");
    EXPECT_EQ(LoadFromFile().retryCount, 0);
    WriteRaw("RetryCount=2abc\n");
    EXPECT_EQ(LoadFromFile().retryCount, 2);
    WriteRaw("retrycount= 3\n"); // value names ignore case, as the registry's do
    EXPECT_EQ(LoadFromFile().retryCount, 3);
}

TEST_F(SettingsFile, RetryCountKeepsZeroToThreeAndTakesZeroForAnythingElse) {
    // There are four menu entries, "0" to "3"; any other count would check none of them.
    const std::vector<std::pair<std::string, int>> cases = {
        {"0", 0}, {"1", 1}, {"3", 3}, {"4", 0}, {"-1", 0}, {"7", 0}, {"2147483647", 0},
    };
    for (const auto& [text, count] : cases) {
        SCOPED_TRACE(text);
        WriteRaw("[Zoroduruz]\nRetryCount=" + text + "\n");
        // Does not use LoadFromFile, because that starts from 3, which is the answer of one row.
        IniSettingsStorage storage(Path(), "Zoroduruz");
        AppSettings settings;
        settings.retryCount = 2; // no row's answer: the value read must replace it
        ASSERT_TRUE(SettingsStore::Load(storage, settings));
        storage.Close();
        EXPECT_EQ(settings.retryCount, count);
    }
}

TEST_F(SettingsFile, SaveThenLoadGivesTheSameValuesAndKeepsOtherValues) {
    // MultiFilePath is not among the fields Save writes, so it must come through the save
    // untouched.
    WriteRaw("[Zoroduruz]\nMultiFilePath=/roms/multi/\n");
    AppSettings saved;
    saved.quickPicks[0] = "/roms/first game.bin";
    // The last slot, with a % and a tab that must come back unescaped.
    saved.quickPicks[11] = "/roms/odd%name\tx.bin";
    saved.romFileText = "/roms/current.bin";
    saved.currentSchemePosition = -1;
    saved.infoFilePath = "/roms/set.mul";
    saved.retryCount = 2;
    saved.autoVerify = 1;
    saved.autoDownload = 0;
    saved.incrementalDownload = 1;
    saved.detectScheme = 0;
    IniSettingsStorage storage(Path(), "Zoroduruz");
    ASSERT_TRUE(SettingsStore::Save(storage, saved));

    const AppSettings loaded = LoadFromFile();
    EXPECT_EQ(loaded.quickPicks, saved.quickPicks);
    EXPECT_EQ(loaded.romFileText, saved.romFileText);
    EXPECT_EQ(loaded.currentSchemePosition, -1);
    EXPECT_EQ(loaded.infoFilePath, saved.infoFilePath);
    EXPECT_EQ(loaded.retryCount, 2);
    EXPECT_EQ(loaded.autoVerify, 1);
    EXPECT_EQ(loaded.autoDownload, 0);
    EXPECT_EQ(loaded.incrementalDownload, 1);
    EXPECT_EQ(loaded.detectScheme, 0);
    EXPECT_EQ(SettingsStore::ReadMultiFilePath(storage), "/roms/multi/");

    // Written on its own, without a Save; the values saved before must still be there afterwards.
    SettingsStore::WriteMultiFilePath(storage, "/elsewhere/");
    EXPECT_EQ(SettingsStore::ReadMultiFilePath(storage), "/elsewhere/");
    EXPECT_EQ(LoadFromFile().romFileText, "/roms/current.bin");
}

TEST_F(SettingsFile, AReadOnlyKeyIsReadButNotSaved) {
    WriteRaw("RetryCount=2\n");
    namespace fs = std::filesystem;
    fs::permissions(Path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Root may write in spite of the mode, so an append is tried. It opens the file without
    // changing it, and the temporary stream closes at once.
    if (std::ofstream(Path(), std::ios::app))
        GTEST_SKIP() << "this user writes through file permissions (root); see SettingsHardening";
    bool opened = false;
    const AppSettings settings = LoadFromFile(&opened);
    EXPECT_TRUE(opened);
    EXPECT_EQ(settings.retryCount, 2);
    IniSettingsStorage storage(Path(), "Zoroduruz");
    // The defaults would turn the 2 into 0, so a save that got through would show in the bytes
    // compared below.
    EXPECT_FALSE(SettingsStore::Save(storage, AppSettings{}));
    EXPECT_NE(storage.SaveProblem(), "");
    const std::string unchanged = "RetryCount=2\n";
    EXPECT_EQ(ReadFileBytes(Path()), std::vector<std::uint8_t>(unchanged.begin(), unchanged.end()));
}

TEST_F(SettingsFile, AKeyWhoseFolderCannotBeCreatedFailsToOpen) {
    // A regular file takes the name of the folder, so the folder can neither be found nor created.
    WriteFile(m_dir.File("Zoroduruz"), "a file where the folder should be");
    // Starts as true, so that the false below must come from Load.
    bool opened = true;
    LoadFromFile(&opened);
    EXPECT_FALSE(opened);
    IniSettingsStorage storage(Path(), "Zoroduruz");
    EXPECT_FALSE(SettingsStore::Save(storage, AppSettings{}));
    // When the storage cannot be opened the path reads as empty, the same as when none is stored.
    EXPECT_EQ(SettingsStore::ReadMultiFilePath(storage), "");
}

} // namespace
