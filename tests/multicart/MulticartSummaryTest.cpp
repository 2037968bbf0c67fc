// What the page tells about a selection before it is built: size, free rows, menu positions and
// the entries a user may not have meant.
#include "multicart/MulticartSummary.h"
#include "support/FakeMessageBox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Size and fill character alone decide the content, so two calls that agree in both make the same
// ROM under two names. The stream is a temporary and closes at the end of its statement, so the
// file is complete before its path is returned.
std::string WriteRom(TempDir& dir, const std::string& name, std::size_t size, char fill) {
    const std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary) << std::string(size, fill);
    return path;
}

MulticartSelection OfType(int type) {
    MulticartSelection selection;
    selection.SelectType(type);
    selection.RebuildEntryTable();
    return selection;
}

TEST(MulticartSummary, CountsEntriesOfTheTypeAndTheImageSize) {
    struct Case {
        int type;
        int entries;
        std::string text;
    };
    // The image holds one slot per entry and one more for the menu. Type 0 has 4 KiB slots: (9 +
    // 1) * 4 = 40. Type 1 without entries is the menu slot alone, 8 KiB, and type 3 gives (15 + 1)
    // * 32 = 512.
    for (const Case& c : {Case{0, 9, "9 of 127 entries, 40 KiB"}, Case{1, 0, "0 of 63 entries, 8 KiB"},
                          Case{3, 15, "15 of 15 entries, 512 KiB"}}) {
        MulticartSelection selection = OfType(c.type);
        // None of these paths exists on disk: the count and the image size follow from the table
        // and the type alone.
        for (int row = 1; row <= c.entries; ++row)
            selection.SetEntry(row * 1, "GAME " + std::to_string(row),
                               "/nowhere/" + std::to_string(row) + ".bin");
        EXPECT_EQ(SummariseSelection(selection).text, c.text);
    }
    MulticartSelection none = OfType(0);
    FakeMessageBox answers;
    none.ChangeMulticartType(kNoMulticartType, answers);
    EXPECT_EQ(SummariseSelection(none).text, "");
}

TEST(MulticartSummary, MenuPositionsFollowTheTableOrderOfUsedRows) {
    MulticartSelection selection = OfType(3);
    selection.SetEntry(2, "B", "/b.bin");
    selection.SetEntry(5, "A", "/a.bin");
    selection.SetEntry(6, "NAME ONLY", "");
    selection.SetEntry(9, "C", "/c.bin");
    const std::vector<int> positions = MenuPositions(selection);
    // Element 0 belongs to row 1. Rows 2, 5 and 9 have a ROM and get 1, 2 and 3 in table order; 0
    // marks a row that is not in the menu, among them row 6, which has only a name.
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0}));
    selection.SortEntries(2); // by menu name: A, B, C, then the name alone and the empty rows
    EXPECT_EQ(MenuPositions(selection).front(), 1);
    EXPECT_EQ(selection.Entry(1).menuName, "A");
}

TEST(MulticartSummary, WarnsOfTheSameRomTwiceAndOfNamesTheMenuShowsAlike) {
    TempDir dir;
    const std::string duel = WriteRom(dir, "duel.bin", 4096, 'd');
    // The same bytes in a second file, to show that ROMs are compared by content and not by path.
    const std::string copy = WriteRom(dir, "duel copy.bin", 4096, 'd');
    const std::string other = WriteRom(dir, "other.bin", 4096, 'o');
    MulticartSelection selection = OfType(0);
    selection.SetEntry(1, "DUEL", duel);
    selection.SetEntry(2, "Space Game Part 1", other);
    selection.SetEntry(4, "SPACE GAME PART 2", WriteRom(dir, "space2.bin", 4096, '2'));
    selection.SetEntry(5, "DUEL AGAIN", copy);
    const MulticartSummary summary = SummariseSelection(selection);
    // Entries are numbered by menu position, not by row. Row 3 is empty, so the copy in row 5 is
    // entry 4, and rows 2 and 4 are entries 2 and 3. Those two names differ only after the 13
    // characters the menu shows, and in case, which the menu does not keep.
    EXPECT_EQ(summary.warnings,
              (std::vector<std::string>{"The same ROM (duel.bin) is in entries 1 and 4.",
                                        "The menu shows entries 2 and 3 alike: \"SPACE GAME PA\"."}));
    // Four entries and the menu at 4 KiB each make 20 KiB. The warnings follow in the same line,
    // each after a space.
    EXPECT_EQ(summary.text, "4 of 127 entries, 20 KiB. " + summary.warnings[0] + " " + summary.warnings[1]);
}

} // namespace
