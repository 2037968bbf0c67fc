// The library list's rows: the database looked up in one pass, the scheme as identification chooses
// it, the filter and the sort.
#include "library/LibraryRows.h"
#include "database/RomDatabase.h"
#include "library/LibraryFilter.h"
#include "support/FakeMessageBox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Builds the library's rows from four made-up scan results and a real database file, then checks
// what the list would show. The scan results go with a DatabaseIndex into BuildLibraryRows;
// ApplyStoredRecord and LookUpAgain then change the resulting vector in place, and LibraryFilter
// orders it. The filter answers with indexes into that vector, so the expected lists are row
// numbers in the order that Rows sets.
ScannedRom Scanned(const std::string& relative, std::uint64_t size, const std::string& md5,
                   std::optional<int> detected = std::nullopt) {
    return {{"/roms/" + relative, relative, size, 1}, md5, detected};
}

const std::string kKnown = "11111111111111111111111111111111";
const std::string kTyped = "22222222222222222222222222222222";
const std::string kTwice = "33333333333333333333333333333333";
const std::string kUnknown = "44444444444444444444444444444444";

class LibraryRowsTest : public ::testing::Test {
protected:
    // The file has to exist before it is opened. kUnknown gets no record here, which is what makes
    // the fourth file unknown.
    void SetUp() override {
        RomDatabase::Create(m_path);
        m_database.Open(m_path, m_messages);
        Store(kKnown, {{RomColumn::Name, "Kaboom!"},
                       {RomColumn::Manufacturer, "Activision"},
                       {RomColumn::Note, "1981"}});
        Store(kTyped, {{RomColumn::Name, "Combat"}, {RomColumn::Type, "F8SC"}});
        // Two rows of one fingerprint: identification treats it as unknown, and so does the list.
        Store(kTwice, {{RomColumn::Name, "first"}});
        m_database.Store("", std::vector<ColumnValue>{{RomColumn::MD5, kTwice}, {RomColumn::Name, "second"}});
    }
    void Store(const std::string& md5, std::vector<ColumnValue> columns) { m_database.Store(md5, columns); }

    // The order fixes the row numbers used throughout: 0 kaboom, 1 combat, 2 twice, 3 unknown
    // game. The index is read anew on each call, so a record stored in between is seen.
    std::vector<LibraryRow> Rows(const SchemeRules& rules = {}) {
        return BuildLibraryRows(
            {Scanned("Activision/kaboom.bin", 2048, kKnown), Scanned("Atari/combat.bin", 8192, kTyped, 18),
             Scanned("twice.bin", 8192, kTwice, 18), Scanned("Homebrew/unknown game.a26", 16384, kUnknown)},
            DatabaseIndex::Read(m_database), rules);
    }

    // m_path is initialised from m_dir, so m_dir must be declared first. The reverse order of
    // destruction also ends the database before its message box and folder.
    TempDir m_dir;
    std::string m_path = m_dir.File("vcsbase.mdb");
    FakeMessageBox m_messages;
    RomDatabase m_database;
};

TEST_F(LibraryRowsTest, EachFileGetsTheDatabasesEntryAndTheSchemeIdentificationWouldChoose) {
    const std::vector<LibraryRow> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(rows[0].known);
    EXPECT_EQ(rows[0].Name(), "Kaboom!");
    EXPECT_EQ(rows[0].rom.manufacturer, "Activision");
    // A known file can still lack a Type: this record has none and nothing was detected, so 2048
    // bytes decide.
    EXPECT_EQ(rows[0].SchemeText(), "4K (size)");
    EXPECT_EQ(rows[1].SchemeText(), "F8SC (database)"); // Type beats what the content shows
    EXPECT_FALSE(rows[2].known);
    EXPECT_EQ(rows[2].Name(), "twice.bin");
    EXPECT_EQ(rows[2].SchemeText(), "E0 (detected)");
    EXPECT_EQ(rows[3].Name(), "unknown game.a26");
    EXPECT_EQ(rows[3].SchemeText(), "F6 (size)");

    // Detection switched off: the size decides; the file last downloaded keeps its scheme.
    const std::vector<LibraryRow> plain = Rows({false, "/roms/Homebrew/unknown game.a26", 13});
    // The row still carries the detected 18, but with detection off its 8192 bytes count instead.
    EXPECT_EQ(plain[2].SchemeText(), "F8 (size)");
    // By size this would be F6; the full path in the rules matches this file, and its 13 reads as
    // 3E.
    EXPECT_EQ(plain[3].SchemeText(), "3E (last download)");
}

TEST_F(LibraryRowsTest, AStoredRecordShowsAtOnceAndAnImportAfterALookUpAgain) {
    std::vector<LibraryRow> rows = Rows();
    // No database is passed in: the rows with this fingerprint, the text of kUnknown, take the
    // record directly, and their indexes come back.
    const std::vector<std::size_t> changed =
        ApplyStoredRecord(rows, "44444444444444444444444444444444", {"My Game", "Me", "2026", "F6SC"}, {});
    EXPECT_EQ(changed, std::vector<std::size_t>{3});
    EXPECT_TRUE(rows[3].known);
    EXPECT_EQ(rows[3].Name(), "My Game");
    EXPECT_EQ(rows[3].SchemeText(), "F6SC (database)");

    Store(kUnknown, {{RomColumn::Name, "Imported"}});
    // The index is a reading of the database at one moment, so it must be read again after the
    // Store to contain the new record.
    LookUpAgain(rows, DatabaseIndex::Read(m_database), {});
    EXPECT_EQ(rows[3].Name(), "Imported");
    EXPECT_EQ(rows[0].Name(), "Kaboom!");
}

TEST_F(LibraryRowsTest, TheFilterMatchesEveryWordInNameMakerOrFileAndSortsByAnyColumn) {
    const std::vector<LibraryRow> rows = Rows();
    LibraryFilter filter;
    filter.SetRows(rows);
    // Name order: Combat, Kaboom!, twice.bin, unknown game.a26.
    EXPECT_EQ(filter.Shown(), (std::vector<std::size_t>{1, 0, 2, 3}));

    struct Case {
        const char* text;
        bool unknownOnly;
        std::vector<std::size_t> shown;
    };
    for (const Case& c :
         {Case{"kab", false, {0}}, Case{"ACTIVISION", false, {0}}, Case{"homebrew", false, {3}},
          Case{"atari comb", false, {1}}, Case{"atari kaboom", false, {}}, Case{"", true, {2, 3}},
          Case{"game", true, {3}}, Case{"  ", false, {1, 0, 2, 3}}}) {
        filter.SetFilter(rows, c.text, c.unknownOnly);
        EXPECT_EQ(filter.Shown(), c.shown) << c.text;
    }
    filter.SetFilter(rows, "", false);
    filter.Sort(rows, LibraryColumn::Size, false);
    // Descending by size: 16384, then two of 8192, then 2048. The tie goes by name, Combat before
    // twice.bin, although the sort is descending.
    EXPECT_EQ(filter.Shown(), (std::vector<std::size_t>{3, 1, 2, 0}));
    filter.Sort(rows, LibraryColumn::Known, true);
    // Unknown comes before known. Ties go by name and not by the previous order, which had row 3
    // before row 2.
    EXPECT_EQ(filter.Shown(), (std::vector<std::size_t>{2, 3, 1, 0}));
    // The filter keeps the order it is given.
    filter.SetFilter(rows, "bin", false);
    EXPECT_EQ(filter.Shown(), (std::vector<std::size_t>{2, 1, 0}));

    EXPECT_EQ(LibraryCellText(rows[0], LibraryColumn::Note), "1981");
    EXPECT_EQ(LibraryCellText(rows[0], LibraryColumn::File), "Activision/kaboom.bin");
    EXPECT_EQ(LibraryCellText(rows[3], LibraryColumn::Known), "No");
}

} // namespace
