// Row operations of the ROM database on real SQLite files in a temporary folder.
#include "database/RomDatabase.h"
#include "database/DatabaseError.h"
#include "database/SqliteConnection.h"
#include "platform/FileError.h"
#include "support/FakeMessageBox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The tests call RomDatabase and the RowSet cursors it hands out, then check both the reported
// outcome and the rows left in the table. OpenDatabase gives most tests a new file, so no rows
// carry over between tests or table cases. Tests that need a prepared, missing or foreign file set
// up their own TempDir. Most rows share this fingerprint, whose upper-case letters matter where
// letter case is tested.
const std::string kFingerprint = "0123456789ABCDEF0123456789ABCDEF";

/// A fresh database file, open and writable.
class OpenDatabase {
public:
    // Create has to run before Open, which reports NotAvailable for a missing file. The checks are
    // EXPECT because GoogleTest's ASSERT macros return from the function and so cannot be used in
    // a constructor.
    OpenDatabase() : path(dir.File("vcsbase.mdb")) {
        RomDatabase::Create(path);
        EXPECT_EQ(database.Open(path, messages), DatabaseOpenOutcome::Writable);
        EXPECT_TRUE(messages.Shown().empty());
    }

    /// Adds a row holding only MD5 (and Name when given), whatever rows the fingerprint has.
    void AddRow(const std::string& md5, const std::string& name = {}) {
        // Adding through a RowSet bypasses Store, which would edit a single existing row, and
        // EnsureRow, which would keep it. Neither could bring a fingerprint from one row to two.
        RowSet rows = database.OpenAllRows();
        rows.BeginAdd();
        rows.SetColumn(RomColumn::MD5, md5);
        if (!name.empty())
            rows.SetColumn(RomColumn::Name, name);
        rows.Commit();
    }

    int RowsOf(const std::string& fingerprint) { return database.OpenRowsOf(fingerprint).Count(); }

    // The order of these members matters: path is initialised from dir, and database, declared
    // last, is destroyed first, while the folder object still exists.
    TempDir dir;
    std::string path;
    FakeMessageBox messages;
    RomDatabase database;
};

// Lookup returns its values in the order of the columns asked for, so expected results read Name,
// then Type.
const std::vector<RomColumn> kNameAndType{RomColumn::Name, RomColumn::Type};

// Several rows may carry one fingerprint; each operation has its own answer for 0, 1 and 2 rows.
TEST(RomDatabase, OperationsByNumberOfRowsOfTheFingerprint) {
    struct Case {
        int rowsBefore;
        bool lookupFinds;
        int rowsAfterStore;
        EnsureRowOutcome ensureRow;
        int rowsAfterEnsureRow;
    };
    // One row is the only case where Lookup finds something and Store edits. With two rows Lookup
    // gives nothing and Store adds a third, while EnsureRow is content with both.
    const std::vector<Case> cases = {
        {0, false, 1, EnsureRowOutcome::Added, 1},
        {1, true, 1, EnsureRowOutcome::Existed, 1},
        {2, false, 3, EnsureRowOutcome::Existed, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rows before: " + std::to_string(c.rowsBefore));
        {
            // Store changes the number of rows, so EnsureRow gets a separate database below and
            // starts again from rowsBefore.
            OpenDatabase db;
            for (int i = 0; i < c.rowsBefore; ++i)
                db.AddRow(kFingerprint, "Row " + std::to_string(i));
            const auto found = db.database.Lookup(kFingerprint, kNameAndType);
            EXPECT_EQ(found.has_value(), c.lookupFinds);
            if (found) {
                // The extra parentheses keep the preprocessor from splitting the braced list at
                // its comma. Type was not set by AddRow and reads as an empty text.
                EXPECT_EQ(*found, (std::vector<std::string>{"Row 0", ""}));
            }

            const std::vector<ColumnValue> values{{RomColumn::Name, "Stored"}, {RomColumn::Type, "F8"}};
            db.database.Store(kFingerprint, values);
            EXPECT_EQ(db.RowsOf(kFingerprint), c.rowsAfterStore);
            // Starting from two rows, Store leaves three, and Lookup would again find nothing to
            // compare.
            if (c.rowsAfterStore == 1) {
                EXPECT_EQ(db.database.Lookup(kFingerprint, kNameAndType),
                          (std::vector<std::string>{"Stored", "F8"}));
            }
        }
        {
            OpenDatabase db;
            for (int i = 0; i < c.rowsBefore; ++i)
                db.AddRow(kFingerprint);
            EXPECT_EQ(db.database.EnsureRow(kFingerprint, db.messages), c.ensureRow);
            EXPECT_EQ(db.RowsOf(kFingerprint), c.rowsAfterEnsureRow);
            EXPECT_TRUE(db.messages.Shown().empty());
        }
    }
}

TEST(RomDatabase, FingerprintsMatchWhateverTheirLetterCase) {
    OpenDatabase db;
    const std::string lower = "0123456789abcdef0123456789abcdef";
    db.AddRow(lower, "Lower");

    // Comparing the optional with a plain vector also fails when nothing was found, so no separate
    // has_value check is needed.
    EXPECT_EQ(db.database.Lookup(kFingerprint, kNameAndType), (std::vector<std::string>{"Lower", ""}));
    EXPECT_EQ(db.database.EnsureRow(kFingerprint, db.messages), EnsureRowOutcome::Existed);
    // Only Type is given. A count still at 1 shows that the differently spelled key led to an edit
    // and not to a second row.
    db.database.Store(kFingerprint, std::vector<ColumnValue>{{RomColumn::Type, "F6"}});
    EXPECT_EQ(db.RowsOf(kFingerprint), 1);

    // The stored key keeps the spelling it had; an added row keeps the caller's.
    RowSet rows = db.database.OpenRowsOf(kFingerprint);
    // A newly opened RowSet already stands on its first row, so no call to First is needed.
    EXPECT_EQ(rows.GetColumn(RomColumn::MD5), lower);
    EXPECT_EQ(rows.GetColumn(RomColumn::Type), "F6");
    EXPECT_EQ(db.database.EnsureRow("ffffffffffffffffffffffffffffffff", db.messages),
              EnsureRowOutcome::Added);
    EXPECT_EQ(db.database.OpenRowsOf("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF").GetColumn(RomColumn::MD5),
              "ffffffffffffffffffffffffffffffff");
}

TEST(RomDatabase, ColumnsWithoutValueReadEmptyAndEmptyTextsOverwrite) {
    OpenDatabase db;
    ASSERT_EQ(db.database.EnsureRow(kFingerprint, db.messages), EnsureRowOutcome::Added);
    const std::vector<RomColumn> others(RomColumnsWithoutMd5().begin(), RomColumnsWithoutMd5().end());
    EXPECT_EQ(db.database.Lookup(kFingerprint, others), std::vector<std::string>(others.size()));

    db.database.Store(kFingerprint,
                      std::vector<ColumnValue>{{RomColumn::Name, "Name"}, {RomColumn::Note, "Note"}});
    // Note is left out on purpose: a store touches just the columns it is given, so "Note" must
    // survive while Name becomes empty.
    db.database.Store(kFingerprint, std::vector<ColumnValue>{{RomColumn::Name, ""}});
    EXPECT_EQ(db.database.Lookup(kFingerprint, std::vector<RomColumn>{RomColumn::Name, RomColumn::Note}),
              (std::vector<std::string>{"", "Note"}));

    // An empty fingerprint matches no row at first, so the first store adds one and later ones edit it.
    db.database.Store("", std::vector<ColumnValue>{{RomColumn::Name, "First"}});
    db.database.Store("", std::vector<ColumnValue>{{RomColumn::Name, "Second"}});
    EXPECT_EQ(db.RowsOf(""), 1);
    EXPECT_EQ(db.database.Lookup("", kNameAndType), (std::vector<std::string>{"Second", ""}));
}

TEST(RomDatabase, ValuesOfAnyBytesAndLengthRoundTrip) {
    OpenDatabase db;
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += char(byte);
    // The explicit length 12 counts 6 + 1 + 5 bytes; without it the string would end at the zero
    // byte. The last value holds single bytes above 127 that are not valid UTF-8, so it would
    // expose any text conversion.
    const std::vector<std::string> values = {
        "O'Brien's \"Game\"; --",
        "'); DROP TABLE ROMIMAGES; --",
        std::string("before\0after", 12),
        everyByte,
        "line one\r\nline two\n",
        std::string(100000, 'x'),
        "Caf\xE9 \xA9 1983",
    };
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE("value " + std::to_string(i));
        db.database.Store(kFingerprint, std::vector<ColumnValue>{{RomColumn::Note, values[i]},
                                                                 {RomColumn::Name, values[i]}});
        const auto found =
            db.database.Lookup(kFingerprint, std::vector<RomColumn>{RomColumn::Note, RomColumn::Name});
        // ASSERT stops the test here, because the next lines dereference the result.
        ASSERT_TRUE(found);
        EXPECT_EQ((*found)[0], values[i]);
        EXPECT_EQ((*found)[1], values[i]);
    }
    // The first of the seven values added the row and the other six edited it.
    EXPECT_EQ(db.RowsOf(kFingerprint), 1);
    // A fingerprint text with a quote is a value like any other, not part of the query.
    EXPECT_FALSE(db.database.Lookup("' OR '1'='1", kNameAndType));
}

TEST(RomDatabase, RowSetWalksEditsAndAddsRows) {
    OpenDatabase db;
    db.AddRow("A", "First");
    db.AddRow("B", "Second");
    db.AddRow("C", "Third");

    RowSet rows = db.database.OpenAllRows();
    ASSERT_EQ(rows.Count(), 3);
    // Moves from "First" to "Second"; the checks rely on the rows coming back in the order they
    // were added.
    rows.Next();
    EXPECT_EQ(rows.Count(), 3); // counting does not move the current row
    EXPECT_EQ(rows.GetColumn(RomColumn::Name), "Second");
    rows.BeginEdit();
    // Between BeginEdit and the first SetColumn, the row still reads with its stored value.
    EXPECT_EQ(rows.GetColumn(RomColumn::Name), "Second");
    rows.SetColumn(RomColumn::Name, "Edited");
    rows.Commit();
    EXPECT_EQ(rows.GetColumn(RomColumn::Name), "Edited");

    std::vector<std::string> names;
    // First rewinds the cursor from the edited row, and the loop leaves it past the last row, the
    // state the three throwing calls below need.
    for (rows.First(); !rows.AtEnd(); rows.Next())
        names.push_back(rows.GetColumn(RomColumn::MD5) + "=" + rows.GetColumn(RomColumn::Name));
    EXPECT_EQ(names, (std::vector<std::string>{"A=First", "B=Edited", "C=Third"}));
    EXPECT_THROW(rows.Next(), DatabaseError);
    EXPECT_THROW(rows.GetColumn(RomColumn::Name), DatabaseError);
    EXPECT_THROW(rows.BeginEdit(), DatabaseError);

    // Adding needs no current row, so it works even though the cursor is past the end.
    rows.BeginAdd();
    rows.SetColumn(RomColumn::MD5, "D");
    rows.Commit();
    // A second RowSet does the counting, which shows that the row reached the table.
    EXPECT_EQ(db.database.OpenAllRows().Count(), 4);

    rows.Close();
    // After Close, Count answers 0 without throwing, whereas moving or setting a column throws.
    EXPECT_EQ(rows.Count(), 0);
    EXPECT_THROW(rows.First(), DatabaseError);
    EXPECT_THROW(rows.SetColumn(RomColumn::Name, "x"), DatabaseError);

    RowSet empty = db.database.OpenRowsOf("no such fingerprint");
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_TRUE(empty.AtEnd());
    EXPECT_THROW(empty.GetColumn(RomColumn::Name), DatabaseError);
    EXPECT_THROW(empty.SetColumn(RomColumn::Name, "x"), DatabaseError); // nothing is being edited
}

// A write the store refuses half-way leaves the row exactly as it was, and the error carries
// SQLite's description.
TEST(RomDatabase, FailedStoreCommitsNothing) {
    TempDir dir;
    const std::string path = dir.File("vcsbase.mdb");
    RomDatabase::Create(path);
    {
        // The inner scope ends this connection before RomDatabase opens the file.
        SqliteConnection connection(path, SqliteConnection::Mode::ReadWrite);
        connection.Execute(
            "INSERT INTO ROMIMAGES (MD5, Name, Note) VALUES ('0123456789ABCDEF0123456789ABCDEF', "
            "'Kept', 'Kept note')");
        // The trigger fires only for the note 'refused'; RAISE(ABORT) makes the statement fail
        // with the given text, which the test expects back as the error's description.
        connection.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON ROMIMAGES WHEN NEW.Note = 'refused' "
                           "BEGIN SELECT RAISE(ABORT, 'note refused by the store'); END");
        connection.Execute("CREATE TRIGGER refuseNew BEFORE INSERT ON ROMIMAGES WHEN NEW.Note = 'refused' "
                           "BEGIN SELECT RAISE(ABORT, 'new row refused by the store'); END");
    }
    FakeMessageBox messages;
    RomDatabase database;
    ASSERT_EQ(database.Open(path, messages), DatabaseOpenOutcome::Writable);

    // Name alone would be accepted, so finding "Kept" afterwards proves that the refused Note took
    // the whole store down with it.
    const std::vector<ColumnValue> refused{{RomColumn::Name, "Changed"}, {RomColumn::Note, "refused"}};
    // A try block is used in place of EXPECT_THROW so that the description can be inspected.
    try {
        database.Store(kFingerprint, refused);
        ADD_FAILURE() << "Store did not fail";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.Description(), "note refused by the store");
    }
    EXPECT_EQ(database.Lookup(kFingerprint, std::vector<RomColumn>{RomColumn::Name, RomColumn::Note}),
              (std::vector<std::string>{"Kept", "Kept note"}));

    // No row has this fingerprint, so Store has to add one. The count of 1 is the row inserted
    // during setup, with no partly filled row beside it.
    EXPECT_THROW(database.Store("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", refused), DatabaseError);
    EXPECT_EQ(database.OpenAllRows().Count(), 1);
}

TEST(RomDatabase, OperationsWithoutAnOpenDatabase) {
    TempDir dir;
    FakeMessageBox messages;
    RomDatabase database;
    ASSERT_EQ(database.Open(dir.File("vcsbase.mdb"), messages), DatabaseOpenOutcome::NotAvailable);
    // Open may show messages of its own, so the count taken here lets the later check see just the
    // one from EnsureRow.
    const std::size_t shownByOpen = messages.Shown().size();

    // Without a database the calls fail differently: Lookup finds nothing, Store and OpenAllRows
    // throw, even for an empty list of values, and EnsureRow shows a message and returns Failed.
    EXPECT_FALSE(database.Lookup(kFingerprint, kNameAndType));
    EXPECT_THROW(database.Store(kFingerprint, std::vector<ColumnValue>{}), DatabaseError);
    EXPECT_THROW(database.OpenAllRows(), DatabaseError);
    EXPECT_EQ(database.EnsureRow(kFingerprint, messages), EnsureRowOutcome::Failed);
    // This must be an ASSERT, since back() on an empty list is undefined.
    ASSERT_EQ(messages.Shown().size(), shownByOpen + 1);
    EXPECT_EQ(messages.Shown().back().caption, "Info.");
    EXPECT_EQ(messages.Shown().back().icon, MessageIcon::Information);
    EXPECT_EQ(messages.Shown().back().text, "The ROM database is not open.");
}

TEST(RomDatabase, CreateRefusesAnExistingFile) {
    TempDir dir;
    const std::string path = dir.File("vcsbase.mdb");
    WriteFile(path, "precious");
    EXPECT_THROW(RomDatabase::Create(path), FileError);
    // Comparing the bytes shows that Create threw before truncating or overwriting the file.
    EXPECT_EQ(ReadFileBytes(path), (std::vector<std::uint8_t>{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
}

} // namespace
