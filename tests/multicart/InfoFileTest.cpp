// .mul info files on disk: the layout of a saved file, files written elsewhere, and path normalisation.
#include "multicart/MulticartInfoFile.h"
#include "multicart/MulticartSelection.h"
#include "multicart/NormaliseFilePath.h"
#include "platform/ProfileFile.h"
#include "support/FakeMessageBox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Takes the raw bytes, so the CR LF pairs that the tests compare reach the string unchanged.
std::string ReadText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Compares the whole saved file byte for byte, then loads it into a second selection to check the
// round trip.
TEST(InfoFile, NewFileHoldsEveryRowInOrderWithCrLf) {
    TempDir dir;
    MulticartSelection selection;
    selection.SelectType(1);
    selection.RebuildEntryTable();
    selection.SetImagePath("C:\\CARTS\\MYMULTI.BIN");
    selection.SetEntry(1, "DUEL", "C:\\ROMS\\duel.bin");
    selection.SetEntry(2, "SKY-HOP", "C:\\ROMS\\Sky-Hop.bin");
    selection.SetInfoFilePath(dir.File("games.mul"));
    FakeMessageBox messages;
    ASSERT_EQ(SaveInfoFile(selection, messages).outcome, InfoFileSaveOutcome::Saved);
    // As this platform writes it: upper-cased where letter case does not count (Windows).
    EXPECT_EQ(selection.InfoFilePath(), NormaliseFilePath(dir.File("games.mul"), ".MUL"));

    // Empty rows are written too: type 1 has 64 rows counted from 0, and rows 1 to 63 each get a
    // Menu and a File key, while row 0 gets none.
    std::string expected = "[IMAGES]\r\nTYPE=1\r\nBINPATH=C:\\CARTS\\MYMULTI.BIN\r\nTVTYPE=PAL\r\n"
                           "Menu001=DUEL\r\nFile001=C:\\ROMS\\duel.bin\r\nMenu002=SKY-HOP\r\n"
                           "File002=C:\\ROMS\\Sky-Hop.bin\r\n";
    for (int row = 3; row <= 63; ++row) {
        char line[64];
        std::snprintf(line, sizeof line, "Menu%03d=\r\nFile%03d=\r\n", row, row);
        expected += line;
    }
    EXPECT_EQ(ReadText(selection.InfoFilePath()), expected);

    // A separate selection, so that values set on the first one cannot pass for loaded ones.
    MulticartSelection loaded;
    loaded.SetInfoFilePath(selection.InfoFilePath());
    LoadInfoFile(loaded);
    EXPECT_EQ(loaded.TypeIndex(), 1);
    EXPECT_EQ(loaded.RememberedType(), 1);
    EXPECT_EQ(loaded.RowCount(), 64);
    EXPECT_EQ(loaded.ImagePath(), "C:\\CARTS\\MYMULTI.BIN");
    EXPECT_EQ(loaded.Entry(2).filePath, "C:\\ROMS\\Sky-Hop.bin");
    // The 61 pairs with empty values do not count as used.
    EXPECT_EQ(loaded.UsedRowCount(), 2);
}

// A file as the Windows profile functions leave it (CR LF, other sections, keys in any letter case,
// unknown keys): it loads, and a save keeps what it does not own.
TEST(InfoFile, WindowsFileLoadsAndASmallerTypeKeepsTheRest) {
    TempDir dir;
    const std::string path = dir.File("old.mul");
    std::string text =
        "[Other]\r\nkeep=me\r\n\r\n[images]\r\ntype=0\r\nBinPath=C:\\OUT.BIN\r\nTVTYPE=NTSC\r\n"
        "Comment=unknown key\r\n";
    for (int row = 1; row <= 127; ++row) {
        char line[96];
        std::snprintf(line, sizeof line, "Menu%03d=GAME %d\r\nFILE%03d=C:\\ROMS\\g%d.bin\r\n", row, row, row,
                      row);
        text += line;
    }
    text += "\r\n[Tail]\r\nx=1\r\n";
    WriteFile(path, text);

    MulticartSelection selection;
    selection.SetInfoFilePath(path);
    LoadInfoFile(selection);
    EXPECT_EQ(selection.TypeIndex(), 0);
    EXPECT_EQ(selection.Tv(), TvStandard::Ntsc);
    EXPECT_EQ(selection.ImagePath(), "C:\\OUT.BIN");
    EXPECT_EQ(selection.Entry(127).filePath, "C:\\ROMS\\g127.bin");

    FakeMessageBox messages;
    // The change drops the entries but keeps the image path: after the save Menu001 is empty while
    // BinPath still holds C:\OUT.BIN.
    selection.ChangeMulticartType(2, messages); // answered Yes
    // Type 2 has 32 rows counted from 0, so 31 is its last.
    selection.SetEntry(31, "LAST", "C:\\ROMS\\last.bin");
    selection.SetTv(TvStandard::Pal);
    ASSERT_EQ(SaveInfoFile(selection, messages).outcome, InfoFileSaveOutcome::Saved);

    const ProfileFile saved = ProfileFile::Load(path);
    EXPECT_EQ(saved.GetString("IMAGES", "TYPE", "", 20), "2");
    // The default "x" tells a key with an empty value from a missing key, which would give back
    // "x".
    EXPECT_EQ(saved.GetString("IMAGES", "Menu001", "x", 500), "");
    EXPECT_EQ(saved.GetString("IMAGES", "Menu031", "", 500), "LAST");
    // Rows 32 to 127 lie beyond type 2, so the save leaves what the larger type had stored there.
    EXPECT_EQ(saved.GetString("IMAGES", "Menu032", "", 500), "GAME 32");
    EXPECT_EQ(saved.GetString("IMAGES", "File127", "", 500), "C:\\ROMS\\g127.bin");
    EXPECT_EQ(saved.GetString("IMAGES", "Comment", "", 500), "unknown key");
    EXPECT_EQ(saved.GetString("Other", "keep", "", 500), "me");
    EXPECT_EQ(saved.GetString("Tail", "x", "", 500), "1");
    const std::string written = ReadText(path);
    // Values are replaced where they stand, under the spelling the file already uses: type=0 turns
    // into type=2 instead of gaining a second TYPE line.
    EXPECT_TRUE(written.starts_with(
        "[Other]\r\nkeep=me\r\n\r\n[images]\r\ntype=2\r\nBinPath=C:\\OUT.BIN\r\nTVTYPE=PAL\r\n"));
    EXPECT_TRUE(written.ends_with("FILE127=C:\\ROMS\\g127.bin\r\n\r\n[Tail]\r\nx=1\r\n"));

    MulticartSelection again;
    again.SetInfoFilePath(path);
    LoadInfoFile(again);
    // The leftover rows from 32 on are not loaded with type 2, which leaves row 31 as the one used
    // row.
    EXPECT_EQ(again.RowCount(), 32);
    EXPECT_EQ(again.UsedRowCount(), 1);
}

TEST(InfoFile, ValuesOutsideTheListAndOverlongValues) {
    TempDir dir;
    const std::string path = dir.File("odd.mul");
    WriteFile(path, "[IMAGES]\nTYPE=7\nTVTYPE=ntsc\nBINPATH=" + std::string(1200, 'p') +
                        "\nMenu005=abcdefghijklmnopqrst\nFile005=" + std::string(600, 'f') + "\n");
    MulticartSelection selection;
    FakeMessageBox messages;
    // Starts from type 3, so that a type left alone can be told from one reset to 0.
    selection.ChangeMulticartType(3, messages);
    selection.SetInfoFilePath(path);
    LoadInfoFile(selection);
    EXPECT_EQ(selection.TypeIndex(), 3); // TYPE=7 leaves the type as it was
    // Key names match in any letter case, but this value does not: ntsc is not taken for NTSC.
    EXPECT_EQ(selection.Tv(), TvStandard::Pal);
    // Overlong values are cut, not refused: 1200 characters come back as 999, the 20-letter menu
    // name as 13 and the 600-character file path as 499.
    EXPECT_EQ(selection.ImagePath(), std::string(999, 'p'));
    EXPECT_EQ(selection.Entry(5).menuName, "abcdefghijklm");
    EXPECT_EQ(selection.Entry(5).filePath, std::string(499, 'f'));

    MulticartSelection defaults;
    defaults.SelectType(2);
    // With no file to read, the type goes from 2 to 0. An absent TYPE therefore differs from the
    // out-of-range TYPE=7 above, which changes nothing.
    defaults.SetInfoFilePath(dir.File("missing.mul"));
    LoadInfoFile(defaults);
    EXPECT_EQ(defaults.TypeIndex(), 0);
    EXPECT_EQ(defaults.Tv(), TvStandard::Pal);
    EXPECT_EQ(defaults.ImagePath(), "");
    EXPECT_FALSE(defaults.HasContent());
}

// Runs both commands through a table of cases. New asks just when there are entries to lose, and
// No then keeps them. Delete asks in both of its cases, and No spares the file but still empties
// the selection.
TEST(InfoFile, NewAndDelete) {
    TempDir dir;
    const std::string path = dir.File("keep.mul");
    WriteFile(path, std::string_view("[IMAGES]\r\n"));
    struct Case {
        bool deleting;
        bool content;
        MessageAnswer answer;
        bool emptied;
        bool fileStays;
        std::size_t questions;
    };
    // The file is written once, before the loop, so the case that really deletes it has to stay
    // last; the four before it expect the file to exist.
    for (const Case& c : {Case{false, false, MessageAnswer::No, true, true, 0},
                          Case{false, true, MessageAnswer::No, false, true, 1},
                          Case{false, true, MessageAnswer::Yes, true, true, 1},
                          Case{true, true, MessageAnswer::No, true, true, 1},
                          Case{true, false, MessageAnswer::Yes, true, false, 1}}) {
        MulticartSelection selection;
        selection.SetInfoFilePath(path);
        // An image path alone is not content: the first case has one and still expects no
        // question.
        selection.SetImagePath(dir.File("out.bin"));
        if (c.content)
            selection.SetEntry(4, "A", "a.bin");
        FakeMessageBox messages;
        messages.AnswerNext(c.answer);
        if (c.deleting)
            DeleteInfoFile(selection, messages);
        else
            NewInfoFile(selection, messages);
        EXPECT_EQ(messages.Shown().size(), c.questions);
        EXPECT_EQ(selection.HasContent(), !c.emptied);
        // Emptying strips the file name from both paths and keeps the folder.
        EXPECT_EQ(selection.InfoFilePath(), c.emptied ? dir.File("") : path);
        EXPECT_EQ(selection.ImagePath(), c.emptied ? dir.File("") : dir.File("out.bin"));
        EXPECT_EQ(std::filesystem::exists(path), c.fileStays);
        if (c.deleting) {
            // The question names the file without folder or extension: keep.mul is shown as keep.
            EXPECT_EQ(messages.Shown()[0].text, "Do you really want to delete Multicart Info File keep ?");
            EXPECT_EQ(messages.Shown()[0].caption, "Morravine Tessaland");
            EXPECT_EQ(messages.Shown()[0].icon, MessageIcon::Question);
        }
    }
}

// A missing type stops the save before the file is created, and the user gets one message.
TEST(InfoFile, SaveWithoutTypeWritesNothing) {
    TempDir dir;
    MulticartSelection selection;
    FakeMessageBox messages;
    selection.ChangeMulticartType(kNoMulticartType, messages);
    selection.SetInfoFilePath(dir.File("x.mul"));
    EXPECT_EQ(SaveInfoFile(selection, messages).outcome, InfoFileSaveOutcome::NoType);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, "Please select a multicart type !");
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.mul")));
}

// Passes the working folder and path style explicitly, so the rules of both platforms are tested
// whichever one runs the test.
TEST(NormaliseFilePath, OnWindowsAndHere) {
    const PathStyle windows{'\\', false};
    const PathStyle posix{'/', true};
    struct Case {
        std::string path;
        std::string extension;
        PathStyle style;
        std::string expected;
    };
    // A different extension is replaced, so games.txt becomes games.MUL, but my.set.mul loses its
    // last part and ends as my.set with nothing added. An empty path gives the bare extension in
    // the working folder. A bare name such as abc is placed in that folder too, while roms\Multi,
    // which has a folder part, stays relative.
    const std::vector<Case> cases{
        {"C:\\Carts\\games.mul", ".MUL", windows, "C:\\CARTS\\GAMES.MUL"},
        {"C:\\Carts\\games.txt", ".MUL", windows, "C:\\CARTS\\GAMES.MUL"},
        {"C:\\Carts\\my.set.mul", ".MUL", windows, "C:\\CARTS\\MY.SET"},
        {"", ".MUL", windows, "C:\\WORK\\.MUL"},
        {"abc", ".BIN", windows, "C:\\WORK\\ABC.BIN"},
        {"C:/Carts/x", ".MUL", windows, "C:\\CARTS\\X.MUL"},
        {"/home/Ann/Carts/games.mul", ".MUL", posix, "/home/Ann/Carts/games.mul"},
        {"/home/Ann/Carts/Games", ".MUL", posix, "/home/Ann/Carts/Games.MUL"},
        {"/home/Ann/Carts/games.txt", ".MUL", posix, "/home/Ann/Carts/games.MUL"},
        {"/home/Ann/my.set.mul", ".MUL", posix, "/home/Ann/my.set"},
        {"", ".MUL", posix, "/home/Ann/Work/.MUL"},
        {"abc", ".BIN", posix, "/home/Ann/Work/abc.BIN"},
        {"roms\\Multi", ".BIN", posix, "roms/Multi.BIN"},
    };
    for (const Case& c : cases) {
        // Mixed case on purpose: the Windows results expect C:\WORK, so the upper-casing must
        // cover the added folder as well.
        const std::string work = c.style.letterCaseCounts ? "/home/Ann/Work" : "C:\\Work";
        EXPECT_EQ(NormaliseFilePath(c.path, c.extension, work, c.style), c.expected) << c.path;
    }
}

TEST(ProfileFile, ReplacesInPlaceAppendsAtSectionEndAndRefusesLineBreaks) {
    TempDir dir;
    const std::string path = dir.File("p.ini");
    // Bare LF line ends and an unfinished last line; the saved text has CR LF throughout and ends
    // z=2 properly.
    WriteFile(path, std::string_view("[A]\nk=1\n\n[B]\nz=2"));
    ProfileFile file = ProfileFile::Load(path);
    EXPECT_EQ(file.GetString("a", "K", "d", 20), "1");
    EXPECT_EQ(file.GetString("B", "z", "d", 20), "2");
    EXPECT_EQ(file.GetString("C", "z", "d", 20), "d");
    // The size includes a terminator, so 1 leaves no room for text and even an existing value
    // comes back empty.
    EXPECT_EQ(file.GetString("A", "k", "", 1), "");
    // Finds k despite the capital K and keeps the key as the file spells it, giving k=one.
    EXPECT_TRUE(file.SetString("A", "K", "one"));
    // Goes in after the last key of [A], ahead of the blank line that separates it from [B].
    EXPECT_TRUE(file.SetString("A", "new", " blanks kept "));
    EXPECT_TRUE(file.SetString("C", "c", "%41"));
    // A line break in the value or an equals sign in the key would read back as something else, so
    // both calls are refused and leave no trace in the saved text.
    EXPECT_FALSE(file.SetString("A", "bad", "two\nlines"));
    EXPECT_FALSE(file.SetString("A", "a=b", "x"));
    ASSERT_NO_THROW(file.Save(path));
    EXPECT_EQ(ReadText(path), "[A]\r\nk=one\r\nnew= blanks kept \r\n\r\n[B]\r\nz=2\r\n[C]\r\nc=%41\r\n");
    EXPECT_EQ(ProfileFile::Load(path).GetString("A", "new", "", 500), " blanks kept ");
}

} // namespace
