// The multicart selection's own rules: table, free rows, moves, sorting, type changes, readiness.
#include "multicart/MulticartSelection.h"
#include "multicart/MulticartSelectionView.h"
#include "support/FakeMessageBox.h"
#include "support/SliceStopwatch.h"

#include <gtest/gtest.h>

namespace {

// Writes every notification down as one line of text in the order it arrives, so a test can check
// order, row ranges and number of calls with one vector comparison.
class RecordingListener : public MulticartSelectionView {
public:
    void TableRebuilt() override { log.push_back("rebuilt"); }
    void RowsChanged(int first, int last) override {
        log.push_back("rows " + std::to_string(first) + "-" + std::to_string(last));
    }
    void FieldsChanged() override { log.push_back("fields"); }
    std::vector<std::string> log;
};

// Sets the type through SelectType and then lays the rows out for it, so unlike
// ChangeMulticartType it needs no message box. WithType(3) gives 16 rows: the header in row 0 and
// entries 1 to 15.
MulticartSelection WithType(int index) {
    MulticartSelection selection;
    selection.SelectType(index);
    selection.RebuildEntryTable();
    return selection;
}

// Row 0 holds the column headings, so the last entry row is one less than the row count: type 0
// has 128 rows and its entries are 1 to 127.
TEST(MulticartSelection, TableOfEachType) {
    struct Case {
        int type;
        int rows;
        int lastRow;
    };
    // With type -1 only the header row is left. LastEntryRow is then 0, so a loop from row 1 to
    // the last entry row does nothing.
    for (const Case& c :
         {Case{0, 128, 127}, Case{1, 64, 63}, Case{2, 32, 31}, Case{3, 16, 15}, Case{-1, 1, 0}}) {
        MulticartSelection selection;
        FakeMessageBox answers;
        selection.ChangeMulticartType(c.type, answers);
        EXPECT_EQ(selection.RowCount(), c.rows);
        EXPECT_EQ(selection.LastEntryRow(), c.lastRow);
        // The selection is still empty here, so no type change may ask a question.
        EXPECT_TRUE(answers.Shown().empty());
    }
    // A selection that nobody has touched already has type 0 and its full table; no rebuild has to
    // be called first.
    const MulticartSelection selection;
    EXPECT_EQ(selection.TypeIndex(), 0);
    EXPECT_EQ(selection.CellText(0, 1), "Pos.");
    EXPECT_EQ(selection.CellText(0, 2), "Menu Name");
    EXPECT_EQ(selection.CellText(0, 3), "Filename");
    EXPECT_EQ(selection.CellText(127, 1), "127");
    EXPECT_EQ(selection.CellText(5, 4), "...");
    // Row 128 is one past the end of the table. Its text is empty, so reading outside the table is
    // a defined case and not an error.
    EXPECT_EQ(selection.CellText(128, 1), "");
    // Editing needs both a name or file column and a row below the header: column 2 is refused in
    // row 0, and the position column is refused in row 1.
    EXPECT_TRUE(selection.IsEditableCell(1, 2));
    EXPECT_TRUE(selection.IsEditableCell(1, 3));
    EXPECT_FALSE(selection.IsEditableCell(0, 2));
    EXPECT_FALSE(selection.IsEditableCell(1, 1));
    const auto columns = MulticartSelection::Columns();
    // This has to be an ASSERT, because the sum below indexes all six columns and would read past
    // the end of a shorter list.
    ASSERT_EQ(columns.size(), 6u);
    // The sum is 678. Only the total is checked, so width may move from one column to another, but
    // widening one alone breaks the test.
    EXPECT_EQ(columns[0].width + columns[1].width + columns[2].width + columns[3].width + columns[4].width +
                  columns[5].width,
              28 + 40 + 100 + 450 + 30 + 30);
}

TEST(MulticartSelection, FindFreeRowAndEdits) {
    MulticartSelection selection = WithType(3);
    // The menu name comes from the file's base name, in upper case and cut to 13 characters.
    // "Sky-Hop (1983)" has 14, so the closing bracket is lost.
    selection.AssignRom(1, "C:\\ROMS\\Sky-Hop (1983).bin");
    EXPECT_EQ(selection.Entry(1).menuName, "SKY-HOP (1983");
    // Rows 2 and 3 are each half filled, to show which half counts: a row is in use when it has a
    // file path. Row 2, with only a name, is still free; row 3, with only a path, is not.
    selection.SetEntry(2, "NAME ONLY", "");
    selection.SetEntry(3, "", "x.bin");
    EXPECT_EQ(selection.FindFreeRow(0), 2);
    EXPECT_EQ(selection.FindFreeRow(3), 4);
    for (int row = 4; row <= 15; ++row)
        selection.SetEntry(row, "", "f.bin");
    // Row 2 is still free at this point, yet the search from row 3 finds nothing: it runs to the
    // end of the table and does not wrap around to the start.
    EXPECT_EQ(selection.FindFreeRow(3), std::nullopt);
    // Rows 1 and 3 and the twelve rows 4 to 15 have a path, which makes 14. Row 2 is not counted,
    // by the same rule that makes it free.
    EXPECT_EQ(selection.UsedRowCount(), 14);

    // Typing and finishing are two steps. SetCellText accepts the raw text, and FinishMenuNameEdit
    // turns it into a menu name: upper case, with everything from the dot on dropped.
    ASSERT_TRUE(selection.SetCellText(2, 2, "tank.duel"));
    selection.FinishMenuNameEdit(2);
    EXPECT_EQ(selection.Entry(2).menuName, "TANK");
    // The position label cannot be typed over; SetCellText reports the refusal with false.
    EXPECT_FALSE(selection.SetCellText(2, 1, "9"));
    selection.ClearEntry(1);
    EXPECT_EQ(selection.Entry(1).menuName, "");
    EXPECT_EQ(selection.Entry(1).filePath, "");
}

TEST(MulticartSelection, MovesActOnlyOnOneRowThatHasANeighbour) {
    struct Case {
        CellRange range;
        bool up;
        std::optional<int> result;
    };
    // A range is first row, last row, then the columns, which differ from case to case without
    // changing the result. Refused are row 1 upwards, since only the header is above it, row 15
    // downwards at the end of the table, the header row itself, and the two rows 2 to 3.
    const std::vector<Case> cases{
        {{3, 3, 0, 5}, true, 2},
        {{3, 3, 2, 2}, false, 4},
        {{1, 1, 2, 3}, true, std::nullopt},
        {{2, 3, 2, 2}, true, std::nullopt},
        {{15, 15, 1, 1}, false, std::nullopt},
        {{0, 0, 1, 1}, false, std::nullopt},
        {{2, 2, 3, 3}, true, 1},
        {{14, 14, 3, 3}, false, 15},
    };
    for (const Case& c : cases) {
        MulticartSelection selection = WithType(3);
        // Each row gets a name and path built from its own number, so the contents show afterwards
        // which row they came from.
        for (int row = 1; row <= 15; ++row)
            selection.SetEntry(row, "N" + std::to_string(row), "p" + std::to_string(row));
        const int row = c.range.firstRow;
        const std::optional<int> moved =
            c.up ? selection.MoveEntryUp(c.range) : selection.MoveEntryDown(c.range);
        EXPECT_EQ(moved, c.result) << row;
        // A move swaps the contents of two neighbours and returns the row the entry went to. For
        // row 3 upwards that is 2: row 2 now holds "p3", row 3 holds "N2", and row 2 still has
        // label 2.
        if (moved) {
            EXPECT_EQ(selection.Entry(*moved).filePath, "p" + std::to_string(row));
            EXPECT_EQ(selection.Entry(row).menuName, "N" + std::to_string(*moved));
            EXPECT_EQ(selection.Entry(*moved).positionLabel, *moved); // labels stay with their rows
        }
    }
    // Without a type the table is only its header, so row 1 does not exist and there is nothing to
    // move.
    MulticartSelection none;
    FakeMessageBox answers;
    none.ChangeMulticartType(kNoMulticartType, answers);
    EXPECT_EQ(none.MoveEntryDown({1, 1, 0, 0}), std::nullopt);
}

// Reads one column from row 1 on, leaving out the header, so that a whole sort order can be
// compared at once.
std::vector<std::string> Column(const MulticartSelection& selection, int column, int rows) {
    std::vector<std::string> texts;
    for (int row = 1; row <= rows; ++row)
        texts.push_back(selection.CellText(row, column));
    return texts;
}

TEST(MulticartSelection, SortPutsEmptyTextsLastInBothDirectionsAndFlips) {
    MulticartSelection selection = WithType(3);
    selection.SetEntry(1, "b", "3");
    selection.SetEntry(2, "", "1");
    selection.SetEntry(3, "A", "");
    // A byte above the ASCII range. It must come after the letters, which holds only if bytes are
    // compared as unsigned; as a signed char it would be negative and sort first.
    selection.SetEntry(4, "\xE9", "2");
    selection.SetEntry(5, "a", "");

    // The first sort of a column is ascending. "A" comes before "a" and both before "b", as their
    // byte values 0x41, 0x61 and 0x62 do.
    selection.SortEntries(2);
    EXPECT_EQ(Column(selection, 2, 6), (std::vector<std::string>{"A", "a", "b", "\xE9", "", ""}));
    selection.SortEntries(2);
    // The second sort on the same column reverses the four names, but the empty ones stay at the
    // end. Reversing the whole list would bring them to the top.
    EXPECT_EQ(Column(selection, 2, 6), (std::vector<std::string>{"\xE9", "b", "a", "A", "", ""}));
    // Unlike a move, a sort carries the position label along. The names now come from the original
    // rows 4, 1, 5 and 3, and the labels say so.
    EXPECT_EQ(Column(selection, 1, 4), (std::vector<std::string>{"4", "1", "5", "3"})); // whole rows moved

    selection.SortEntries(3); // another column: ascending again
    EXPECT_EQ(Column(selection, 3, 3), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(selection.CellText(16, 3), "");

    // Positions are ordered as numbers. As texts, "10" would come before "2" and the last row
    // would show "9" instead of "15".
    selection.SortEntries(1);
    EXPECT_EQ(Column(selection, 1, 15).front(), "1");
    EXPECT_EQ(Column(selection, 1, 15).back(), "15");
    selection.SortEntries(1);
    EXPECT_EQ(selection.CellText(1, 1), "15");
    EXPECT_EQ(selection.CellText(15, 1), "1");

    // A rebuild forgets the last sorted column: the next click on it sorts ascending.
    selection.RebuildEntryTable();
    selection.SortEntries(1);
    EXPECT_EQ(selection.CellText(1, 1), "1");
}

// A change of type empties the table, so the user is asked first, but only if something would be
// lost. The answer No must leave everything as it was.
TEST(MulticartSelection, TypeChangeAsksOnlyWhenThereIsContent) {
    struct Case {
        bool content;
        MessageAnswer answer;
        TypeChangeOutcome outcome;
        int rowsAfter;
    };
    // In the first case No is waiting as the answer, yet the change goes through, because an empty
    // selection never asks and the answer is not used.
    for (const Case& c : {Case{false, MessageAnswer::No, TypeChangeOutcome::Rebuilt, 64},
                          Case{true, MessageAnswer::Yes, TypeChangeOutcome::Rebuilt, 64},
                          Case{true, MessageAnswer::No, TypeChangeOutcome::Refused, 128}}) {
        MulticartSelection selection;
        // A name without a path is enough to count as content here, although FindFreeRow would
        // still call such a row free.
        if (c.content)
            selection.SetEntry(9, "NAME", "");
        FakeMessageBox answers;
        answers.AnswerNext(c.answer);
        EXPECT_EQ(selection.ChangeMulticartType(1, answers), c.outcome);
        EXPECT_EQ(selection.RowCount(), c.rowsAfter);
        EXPECT_EQ(answers.Shown().size(), c.content ? 1u : 0u);
        // After a refusal the old type, its 128 rows and the entry must all still be there; no
        // part of the change may happen before the answer is known.
        if (c.outcome == TypeChangeOutcome::Refused) {
            EXPECT_EQ(selection.TypeIndex(), 0);
            EXPECT_EQ(selection.Entry(9).menuName, "NAME");
            const UserMessage& question = answers.Shown()[0];
            EXPECT_EQ(question.caption, "Warning");
            EXPECT_EQ(question.icon, MessageIcon::Warning);
            EXPECT_EQ(question.buttons, MessageButtons::YesNo);
            EXPECT_EQ(question.text,
                      "Changing the multicart type will delete all file selections ! Do you really "
                      "want to change the multicart type ?");
        } else {
            // A change that went through is also the remembered type, and the rebuilt table starts
            // empty.
            EXPECT_EQ(selection.RememberedType(), 1);
            EXPECT_FALSE(selection.HasContent());
        }
    }
    MulticartSelection selection;
    selection.SetEntry(1, "", "a.bin");
    FakeMessageBox answers;
    // Choosing the type that is already set is a case of its own: the table is not rebuilt and the
    // entries stay.
    EXPECT_EQ(selection.ChangeMulticartType(0, answers), TypeChangeOutcome::Unchanged);
    EXPECT_EQ(selection.Entry(1).filePath, "a.bin");
}

TEST(MulticartSelection, Readiness) {
    struct Case {
        std::string image;
        std::string name;
        std::string path;
        std::string info;
        std::string text;
        bool create;
        bool saveDelete;
    };
    const std::string noRom =
        "Before you can create a multicart image, you have to select at least one ROM !";
    // Missing content is reported before a missing image name: the second case lacks both and gets
    // the ROM text. A name or a path in any row is enough to count as content. Save and delete
    // depend only on the info file path, so they can be enabled while create is not.
    const std::vector<Case> cases{
        {"", "X", "", "",
         "Before you can create a multicart image, you have to select a filename in the 'Create "
         "Multi-ROM' edit box !",
         false, false},
        {"", "", "", "a.mul", noRom, false, true},
        {"m.bin", "NAME", "", "", "Press 'Create' button to build your multicart image !", true, false},
        {"m.bin", "", "a.bin", "x", "Press 'Create' button to build your multicart image !", true, true},
        {"m.bin", "", "", "", noRom, false, false},
    };
    for (const Case& c : cases) {
        MulticartSelection selection;
        selection.SetImagePath(c.image);
        selection.SetInfoFilePath(c.info);
        // Row 127 is the last entry of the default type, so the check has to look through the
        // whole table to find it.
        selection.SetEntry(127, c.name, c.path);
        const MulticartReadiness readiness = selection.Readiness();
        EXPECT_EQ(readiness.statusText, c.text);
        EXPECT_EQ(readiness.createEnabled, c.create);
        EXPECT_EQ(readiness.saveAndDeleteEnabled, c.saveDelete);
    }
}

TEST(MulticartSelection, ListenerHearsEveryChangeAndRebuildRestartsTheClickStopwatch) {
    MulticartSelection selection;
    RecordingListener listener;
    SliceStopwatch stopwatch;
    selection.SetListener(&listener);
    selection.SetClickStopwatch(&stopwatch);
    // The stopwatch is used once before the change, and its starts are counted from here, so only
    // the restart made by the rebuild is measured.
    stopwatch.Slice();
    const int starts = stopwatch.starts;
    FakeMessageBox answers;
    selection.ChangeMulticartType(2, answers);
    EXPECT_EQ(stopwatch.starts, starts + 1);
    EXPECT_EQ(stopwatch.ElapsedSeconds(), 0.0);
    selection.AssignRom(3, "a.bin");
    selection.MoveEntryUp({3, 3, 0, 3});
    selection.SortEntries(3);
    selection.SetTv(TvStandard::Ntsc);
    // The type change reports the new table and then the fields. Assigning row 3 reports that row
    // alone, moving it up reports both swapped rows 2 to 3, and sorting reports all 31 entry rows
    // of type 2. The TV standard belongs to no row, so it counts as a field.
    EXPECT_EQ(listener.log,
              (std::vector<std::string>{"rebuilt", "fields", "rows 3-3", "rows 2-3", "rows 1-31", "fields"}));
}

} // namespace

TEST(MulticartSelection, RomChooserListsSizesInWholeKibibytes) {
    struct Case {
        int type;
        std::uint64_t bytes;
        bool listed;
    };
    // A size is rounded up to whole KiB before it is compared with the sizes the type lists. For
    // type 1, 7169 bytes is one more than 7 KiB, counts as 8 and is listed; for type 3, 32769
    // bytes counts as 33 and is not.
    const Case cases[] = {
        {0, 0, true},     {0, 1, true},      {0, 1024, true},   {0, 1025, true}, // 1025 shows as 2 KiB
        {0, 3000, false}, {0, 4097, false},  {0, 8192, false},  {1, 8192, true},
        {1, 7169, true},  {1, 16384, false}, {2, 16384, true},  {2, 24576, false},
        {2, 2048, true},  {3, 32768, true},  {3, 32769, false}, {3, 3073, true},
    };
    // The type is dereferenced without a check, so the cases may only use indexes that have one,
    // here 0 to 3.
    for (const Case& c : cases)
        EXPECT_EQ(RomSizeFilterLists(RomSizeFilterFor(*MulticartTypeAt(c.type)), c.bytes), c.listed)
            << "type " << c.type << ", " << c.bytes << " bytes";
}
