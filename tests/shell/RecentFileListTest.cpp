/*
 * Exercises the recent file list through a real ini file in a temporary folder, then the path
 * shortening and the quick pick captions, which need no storage. Entries pass from one list object
 * to the next only through the shared storage.
 */
#include "shell/RecentFileList.h"
#include "platform/IniSettingsStorage.h"
#include "shell/QuickPicks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(RecentFileList, NewestFirstTenAtMostAndKeptAcrossRuns) {
    TempDir dir;
    IniSettingsStorage storage(dir.File("recent/Recent File List.ini"), "Recent File List");
    {
        RecentFileList list(storage);
        list.Load();
        EXPECT_TRUE(list.Entries().empty());
        // Twelve additions leave game12 down to game3. Adding game5 again moves it to the front
        // without pushing anything out, so game3 is still at index 9. The empty path after it is
        // ignored.
        for (int i = 1; i <= 12; ++i)
            list.Add("/roms/game" + std::to_string(i) + ".bin");
        list.Add("/roms/game5.bin"); // moves up, not listed twice
        list.Add("");
        ASSERT_EQ(list.Entries().size(), 10u);
        EXPECT_EQ(list.Entries()[0], "/roms/game5.bin");
        EXPECT_EQ(list.Entries()[1], "/roms/game12.bin");
        EXPECT_EQ(list.Entries()[9], "/roms/game3.bin");
    }
    // The first list is gone by now and no save was called on it, so keeping the entries is the
    // list's own job.
    RecentFileList again(storage);
    again.Load();
    ASSERT_EQ(again.Entries().size(), 10u);
    EXPECT_EQ(again.Entries()[0], "/roms/game5.bin");
    EXPECT_EQ(again.MenuText(0), "&1 /roms/game5.bin");
    // The tenth entry's mnemonic is its 0; an ampersand in a path shows as itself.
    EXPECT_EQ(again.MenuText(9), "1&0 /roms/game3.bin");
    again.Add("/roms/Rock & Roll.bin");
    EXPECT_EQ(again.MenuText(0), "&1 /roms/Rock && Roll.bin");
}

TEST(RecentFileList, MenuTextsAreAbbreviatedTo30Characters) {
    // Folders are dropped from the left until the text fits. Keeping "collection" before "2600"
    // would take 31 characters, so it goes; before "26" it takes 29 and stays.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"C:\\roms\\game.bin", "C:\\roms\\game.bin"},
        {"C:\\roms\\atari\\collection\\2600\\game.bin", "C:\\...\\2600\\game.bin"},
        {"C:\\roms\\atari\\collection\\26\\game.bin", "C:\\...\\collection\\26\\game.bin"},
        {"/home/someone/roms/atari/2600/game.bin", "/.../roms/atari/2600/game.bin"},
        {"/home/someone/a-very-long-name-of-a-game-file.bin", "a-very-long-name-of-a-game-file.bin"},
        {"no-separators-in-this-very-long-name.bin", "no-separators-in-this-very-long-name.bin"},
    };
    for (const auto& [path, text] : cases) {
        EXPECT_EQ(RecentFileList::AbbreviatePath(path, 30), text) << path;
        // A file name is never cut, even when it alone is longer than 30, so the limit is checked
        // just for texts with an ellipsis.
        if (text.find("...") != std::string::npos) {
            EXPECT_LE(text.size(), 30u) << path;
        }
    }
}

TEST(QuickPicks, CaptionIsTheBaseNameCutTo20Characters) {
    EXPECT_EQ(QuickPicks::Caption("C:\\roms\\A very long game name here.bin"), "A very long game nam");
    EXPECT_EQ(QuickPicks::Caption("/roms/Duel.bin"), "Duel");
    EXPECT_EQ(QuickPicks::Caption(""), "");
    // Button ids run in step with the numbers: 1073 + 1 = 1074 and 1073 + 12 = 1085.
    EXPECT_EQ(QuickPicks::ButtonFor(1), 1074);
    EXPECT_EQ(QuickPicks::ButtonFor(12), 1085);
}

} // namespace
