// The import's merge against real database files: new rows, filled columns, conflicts and their
// answers, stops, skipped entries and database errors.
#include "import/ProFileImport.h"
#include "database/RomDatabase.h"
#include "database/SqliteConnection.h"
#include "support/DatabaseFixture.h"
#include "support/FakeImportDialog.h"
#include "support/FakeMessageBox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Runs the .PRO import against database files in a temporary folder, with a scripted dialog and
// message box in place of the user interface. A test builds a rig with its starting rows, hands
// over property file text, and then compares the counts, what the dialog recorded and what the
// database holds. The import and the dialog share one run state: a scripted answer puts a choice
// or a stop request there during a wait, and the import reads it afterwards. The crash test and
// the read-only test do without the rig, because they need control over when the database is
// opened.
const std::string kA = "0123456789ABCDEF0123456789ABCDEF";
const std::string kB = "FEDCBA9876543210FEDCBA9876543210";
const std::string kC = "00112233445566778899AABBCCDDEEFF";
const std::string kD = "FFEEDDCCBBAA99887766554433221100";

using Values = std::vector<std::pair<RomColumn, std::string>>;

/// One entry of a property file in the classic form.
std::string ProEntryText(const std::string& md5, const Values& values) {
    // The lines end in CR LF. The entry is closed by a line holding just two quotes, and without
    // that line the reader hands over nothing. Values go in without escaping.
    std::string text = "\"Cartridge.MD5\" \"" + md5 + "\"\r\n";
    for (const auto& [column, value] : values)
        text += "\"Cartridge." + std::string(ColumnName(column)) + "\" \"" + value + "\"\r\n";
    return text + "\"\"\r\n\r\n";
}

/// A database file holding rows given beforehand, open writable; a property file beside it.
class ImportRig {
public:
    // The starting rows go in through a database object of their own, and prepare then gets a
    // plain connection for what Store is not used for here, such as a trigger or two rows under
    // one fingerprint. Both are out of scope before the database under test opens the file.
    explicit ImportRig(const std::vector<std::pair<std::string, Values>>& rows = {},
                       const std::function<void(SqliteConnection&)>& prepare = {})
        : path(dir.File("vcsbase.mdb")) {
        RomDatabase::Create(path);
        {
            // A separate message box keeps anything shown during the setup out of messages, which
            // tests count.
            FakeMessageBox quiet;
            RomDatabase setup;
            setup.Open(path, quiet);
            for (const auto& [fingerprint, values] : rows)
                setup.Store(fingerprint, std::vector<ColumnValue>(values.begin(), values.end()));
        }
        if (prepare) {
            SqliteConnection connection(path, SqliteConnection::Mode::ReadWrite);
            prepare(connection);
        }
        database.Open(path, messages);
    }

    // Each call overwrites the same file and uses the same run and dialog again, so the dialog's
    // counters and lists add up over several imports in one test.
    ImportResult Import(const std::string& fileText) {
        const std::string file = dir.File("import.pro");
        WriteFile(file, fileText);
        return run.Run(file, dialog);
    }

    // A lookup without a result gives a marker text instead of an empty string, so a missing row
    // cannot pass for a row whose column is empty.
    std::string Column(const std::string& fingerprint, RomColumn column) {
        const auto values = database.Lookup(fingerprint, std::vector<RomColumn>{column});
        return values ? values->front() : "<no single row>";
    }
    // Tells no row from two rows, which Column cannot do.
    int Rows(const std::string& fingerprint) { return database.OpenRowsOf(fingerprint).Count(); }

    // The order of the members matters: path is made from dir, run is given database and messages,
    // and dialog is given the state of run. Destruction goes the other way round, so the database
    // is gone before its folder.
    TempDir dir;
    std::string path;
    FakeMessageBox messages;
    RomDatabase database;
    ProFileImport run{database, messages};
    FakeImportDialog dialog{run.RunState()};
};

// The file gives the fingerprint in lower case and the row is looked up under kA, its upper-case
// form. Each column gets a different text, so a value landing in the wrong column would show.
TEST(ProFileImport, NewEntryGetsEveryFoundValueAndTheFingerprintInUpperCase) {
    ImportRig rig;
    Values every;
    for (RomColumn column : RomColumnsWithoutMd5())
        every.emplace_back(column, "found " + std::string(ColumnName(column)));
    const ImportResult result = rig.Import(ProEntryText("0123456789abcdef0123456789abcdef", every));
    EXPECT_EQ(result.imported, 1);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(ProFileImport::FinalText(result.imported), "1 Entries Imported.");
    EXPECT_EQ(rig.dialog.statusLines, std::vector<std::string>{"New Entry: found Name"});
    const auto row = rig.database.Lookup(kA, AllRomColumns());
    ASSERT_TRUE(row);
    // The lookup returns the values in the order of AllRomColumns. MD5 comes first, and the loop
    // below relies on a column's enum value being its index in that order.
    EXPECT_EQ((*row)[0], kA);
    for (RomColumn column : RomColumnsWithoutMd5())
        EXPECT_EQ((*row)[std::size_t(column)], "found " + std::string(ColumnName(column)));
    EXPECT_EQ(rig.dialog.waits, 0);
    EXPECT_EQ(rig.dialog.dispatches, 1); // after the entry with a name
}

// A conflict needs two non-empty values that differ. Here Name agrees, Type is empty on the found
// side and Note is empty in the row, so nothing is asked. The entry is reported as unchanged
// although its Note is written.
TEST(ProFileImport, ExistingRowWithoutConflictGetsItsEmptyColumnsFilled) {
    ImportRig rig({{kA, {{RomColumn::Name, "Pac"}, {RomColumn::Type, "F8"}}}});
    rig.Import(ProEntryText(kA, {{RomColumn::Name, "Pac"}, {RomColumn::Note, "a note"}}));
    EXPECT_EQ(rig.dialog.statusLines, std::vector<std::string>{"Existing Entry unchanged: Pac"});
    EXPECT_EQ(rig.Column(kA, RomColumn::Note), "a note");
    EXPECT_EQ(rig.Column(kA, RomColumn::Type), "F8");
    EXPECT_EQ(rig.dialog.waits, 0);
    EXPECT_EQ(rig.dialog.kinds, std::vector<ImportedEntryKind>{ImportedEntryKind::Unchanged});
}

// Name differs, so the dialog has to wait. Keeping the existing row still adds Rarity, which was
// empty, and the entry counts as imported.
TEST(ProFileImport, ConflictShowsBothSidesWaitsAndKeepExistingFillsOnlyEmptyColumns) {
    ImportRig rig({{kA, {{RomColumn::Name, "Pac-Man"}, {RomColumn::Manufacturer, "Atari"}}}});
    rig.dialog.answers = {FakeImportDialog::Click(ImportChoice::KeepExisting)};
    const ImportResult result =
        rig.Import(ProEntryText(kA, {{RomColumn::Name, "PacMan"}, {RomColumn::Rarity, "Common"}}));
    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(rig.dialog.waits, 1);
    // The choices are enabled during the wait and disabled again afterwards, so a click between
    // two conflicts has nothing to act on.
    EXPECT_EQ(rig.dialog.enabledDuringWaits, std::vector<bool>{true});
    EXPECT_FALSE(rig.dialog.choicesEnabled);
    EXPECT_EQ(rig.dialog.statusLine, "Existing Entry is Different from Found Entry. See Details above.");
    EXPECT_EQ(rig.dialog.foundSide[RomColumn::MD5], kA);
    EXPECT_EQ(rig.dialog.foundSide[RomColumn::Name], "PacMan");
    EXPECT_EQ(rig.dialog.existingSide[RomColumn::MD5], kA);
    EXPECT_EQ(rig.dialog.existingSide[RomColumn::Manufacturer], "Atari");
    EXPECT_EQ(rig.Column(kA, RomColumn::Name), "Pac-Man");
    EXPECT_EQ(rig.Column(kA, RomColumn::Rarity), "Common");
}

// The found entry for kA has no Note, and choosing it must not blank the stored one. The second
// conflict needs an answer of its own: a plain choice left standing in the run state would
// overwrite "x" with "y" and leave the count at one wait.
TEST(ProFileImport, ChooseFoundOverwritesWithNonEmptyFoundValuesAndTheNextConflictWaitsAgain) {
    ImportRig rig(
        {{kA, {{RomColumn::Name, "old"}, {RomColumn::Note, "kept"}}}, {kB, {{RomColumn::Name, "x"}}}});
    rig.dialog.answers = {FakeImportDialog::Click(ImportChoice::ChooseFound),
                          FakeImportDialog::Click(ImportChoice::KeepExisting)};
    rig.Import(ProEntryText(kA, {{RomColumn::Name, "new"}}) + ProEntryText(kB, {{RomColumn::Name, "y"}}));
    EXPECT_EQ(rig.dialog.waits, 2);
    EXPECT_EQ(rig.Column(kA, RomColumn::Name), "new");
    EXPECT_EQ(rig.Column(kA, RomColumn::Note), "kept");
    EXPECT_EQ(rig.Column(kB, RomColumn::Name), "x");
}

// Values are compared exactly: "NTSC" against "ntsc" leads to a wait, and the chosen spelling
// replaces the stored one.
TEST(ProFileImport, LetterCaseAloneIsAConflict) {
    ImportRig rig({{kA, {{RomColumn::Format, "NTSC"}}}});
    rig.dialog.answers = {FakeImportDialog::Click(ImportChoice::ChooseFound)};
    rig.Import(ProEntryText(kA, {{RomColumn::Format, "ntsc"}}));
    EXPECT_EQ(rig.dialog.waits, 1);
    EXPECT_EQ(rig.Column(kA, RomColumn::Format), "ntsc");
}

// The answer to the first conflict also settles kB, kC and kD, so one scripted answer is enough.
// The new fingerprint in the middle shows that the standing choice does not disturb the insertion
// of a row.
TEST(ProFileImport, AlwaysChooseFoundSettlesTheNextThreeConflictsWithoutWaiting) {
    ImportRig rig({{kA, {{RomColumn::Name, "a"}}},
                   {kB, {{RomColumn::Name, "b"}}},
                   {kC, {{RomColumn::Name, "c"}, {RomColumn::Type, "F8"}}},
                   {kD, {{RomColumn::Name, "d"}}}});
    rig.dialog.answers = {FakeImportDialog::Click(ImportChoice::AlwaysChooseFound)};
    const std::string kNew = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    rig.Import(ProEntryText(kA, {{RomColumn::Name, "A"}}) + ProEntryText(kB, {{RomColumn::Name, "B"}}) +
               ProEntryText(kNew, {{RomColumn::Name, "new"}, {RomColumn::Type, "4K"}}) +
               ProEntryText(kC, {{RomColumn::Name, "C"}, {RomColumn::Type, "F6"}}) +
               ProEntryText(kD, {{RomColumn::Name, "D"}}));
    EXPECT_EQ(rig.dialog.waits, 1);
    // The first element spells out std::pair because the list's element type is deduced from it;
    // the bare braces after it are then converted to that type.
    for (const auto& [fingerprint, name] : {std::pair{kA, "A"}, {kB, "B"}, {kC, "C"}, {kD, "D"}})
        EXPECT_EQ(rig.Column(fingerprint, RomColumn::Name), name);
    EXPECT_EQ(rig.Column(kC, RomColumn::Type), "F6");
    // A new fingerprint between existing rows gets every found value.
    EXPECT_EQ(rig.Column(kNew, RomColumn::Type), "4K");
}

// The standing choice belongs to one run. The first run waits once and leaves both names as they
// were, so the second run meets the same two conflicts and waits for each: 1 + 2 = 3 waits in
// total.
TEST(ProFileImport, AlwaysKeepExistingKeepsEveryLaterConflictAndANewRunAsksAgain) {
    ImportRig rig({{kA, {{RomColumn::Name, "a"}}}, {kB, {{RomColumn::Name, "b"}}}});
    rig.dialog.answers = {FakeImportDialog::Click(ImportChoice::AlwaysKeepExisting)};
    const std::string file =
        ProEntryText(kA, {{RomColumn::Name, "A"}}) + ProEntryText(kB, {{RomColumn::Name, "B"}});
    rig.Import(file);
    EXPECT_EQ(rig.dialog.waits, 1);
    EXPECT_EQ(rig.Column(kB, RomColumn::Name), "b");
    rig.dialog.answers = {FakeImportDialog::Click(ImportChoice::KeepExisting),
                          FakeImportDialog::Click(ImportChoice::KeepExisting)};
    rig.Import(file);
    EXPECT_EQ(rig.dialog.waits, 3);
}

TEST(ProFileImport, CancelWhileWaitingCommitsTheEntryOnShowUnchangedAndReadsNoFurther) {
    ImportRig rig({{kB, {{RomColumn::Name, "b"}}}});
    // The answer sets just the stop request and no choice, so the import must notice the stop
    // after the wait and must not fall back on one of the choices.
    rig.dialog.answers = {[](ImportRunState& state) { state.stopRequested = true; }};
    const ImportResult result =
        rig.Import(ProEntryText(kA, {{RomColumn::Name, "A"}}) +
                   ProEntryText(kB, {{RomColumn::Name, "B"}, {RomColumn::Note, "n"}}) +
                   ProEntryText(kC, {{RomColumn::Name, "C"}}));
    EXPECT_TRUE(result.stopped);
    // kA is new and counts, kB is on show when the stop comes and counts too, and kC is not read.
    EXPECT_EQ(result.imported, 2); // the entry on show included
    EXPECT_EQ(rig.Column(kA, RomColumn::Name), "A");
    EXPECT_EQ(rig.Column(kB, RomColumn::Name), "b");
    EXPECT_EQ(rig.Column(kB, RomColumn::Note), ""); // not even its empty columns filled
    EXPECT_EQ(rig.Rows(kC), 0);
    EXPECT_EQ(rig.dialog.kinds.back(), ImportedEntryKind::NotSettled);
}

TEST(ProFileImport, StopOutsideAWaitEndsTheRunAfterTheEntry) {
    ImportRig rig;
    // The fake calls this when the import lets the dialog handle its events, which happens after
    // the first entry because that entry has a name. The stop is therefore set with no conflict
    // open, and kB is not read.
    rig.dialog.onDispatch = [&] { rig.run.RunState().stopRequested = true; };
    const ImportResult result =
        rig.Import(ProEntryText(kA, {{RomColumn::Name, "A"}}) + ProEntryText(kB, {{RomColumn::Name, "B"}}));
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(rig.Rows(kB), 0);
}

// An entry without a fingerprint is neither counted nor reported to the dialog. An entry whose
// fingerprint has two rows is counted and reported as NotOneRow, but no row is changed because
// there is no single row to merge into.
TEST(ProFileImport, EntryWithoutMd5IsSkippedAndTwoRowsAreCountedAndPassedOver) {
    // The rows are inserted by plain SQL, since the test needs the same fingerprint twice.
    ImportRig rig({}, [](SqliteConnection& connection) {
        const std::string sql =
            "INSERT INTO ROMIMAGES (MD5, Name) VALUES ('" + kB + "', 'one'), ('" + kB + "', 'two')";
        connection.Execute(sql.c_str());
    });
    const std::string noMd5 = "\"Cartridge.Name\" \"nameless\"\r\n\"\"\r\n";
    const ImportResult result = rig.Import(noMd5 + ProEntryText(kB, {{RomColumn::Name, "three"}}));
    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(rig.Rows(kB), 2);
    EXPECT_EQ(rig.dialog.kinds, std::vector<ImportedEntryKind>{ImportedEntryKind::NotOneRow});
    EXPECT_TRUE(rig.dialog.statusLines.empty());
    // The nameless entry must not leave a row with an empty fingerprint behind.
    EXPECT_EQ(rig.Rows(""), 0);
}

// Note is empty when the conflict is shown, and it is filled during the wait. Keeping the existing
// row fills empty columns, so which ones are empty has to be judged from the row as it is after
// the wait; judged from the earlier state, "found note" would replace the saved text.
TEST(ProFileImport, OtherCommandsWritingTheRowDuringTheWaitAreNotOverwritten) {
    ImportRig rig({{kA, {{RomColumn::Name, "a"}}}});
    rig.dialog.answers = {[&](ImportRunState& state) {
        rig.database.Store(kA, std::vector<ColumnValue>{{RomColumn::Note, "saved meanwhile"}});
        state.choice = ImportChoice::KeepExisting;
    }};
    rig.Import(ProEntryText(kA, {{RomColumn::Name, "A"}, {RomColumn::Note, "found note"}}));
    EXPECT_EQ(rig.Column(kA, RomColumn::Note), "saved meanwhile");
}

// A write the database refuses ends the run: the batch it hit is rolled back, the count and the
// dialog hold only what is on disk, and one message names the cause.
TEST(ProFileImport, ADatabaseErrorEndsTheRunWithTheCommittedCountOnly) {
    // The trigger fires on UPDATE and not on INSERT, so the test depends on the import writing a
    // new entry's name with an update. ABORT undoes just the failing statement and leaves the
    // transaction open, so the missing rows checked below come from the import rolling back its
    // batch.
    ImportRig rig({}, [](SqliteConnection& connection) {
        connection.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON ROMIMAGES WHEN NEW.Name = 'bad' "
                           "BEGIN SELECT RAISE(ABORT, 'no more rows wanted'); END");
    });
    // Opening the database may already have shown messages, so the test counts from here.
    const std::size_t before = rig.messages.Shown().size();
    // The first entry's name makes the import commit at once; the next ones share a batch.
    const ImportResult result = rig.Import(
        ProEntryText(kC, {{RomColumn::Name, "first"}}) + ProEntryText(kD, {{RomColumn::Name, "second"}}) +
        ProEntryText(kA, {{RomColumn::Note, "in the failing batch"}}) +
        ProEntryText(kB, {{RomColumn::Name, "bad"}}) + ProEntryText(kA, {{RomColumn::Name, "never read"}}));
    // The entry for kC was committed on its own. kD, kA and the failing kB share the next batch
    // and disappear together, and the last entry is not reached.
    EXPECT_EQ(result.imported, 1);
    ASSERT_TRUE(result.databaseError);
    EXPECT_EQ(*result.databaseError,
              "The database could not be written: no more rows wanted; 1 entries were imported before it.");
    ASSERT_EQ(rig.messages.Shown().size(), before + 1);
    EXPECT_EQ(rig.messages.Shown().back().caption, "Error.");
    EXPECT_EQ(rig.messages.Shown().back().text, *result.databaseError);
    // The two entries written before the failure in the same batch must not be reported as new,
    // because they are no longer on disk.
    EXPECT_EQ(rig.dialog.kinds, std::vector<ImportedEntryKind>{ImportedEntryKind::New});
    EXPECT_EQ(rig.Column(kC, RomColumn::Name), "first");
    EXPECT_EQ(rig.Rows(kD), 0);
    EXPECT_EQ(rig.Rows(kA), 0);
    EXPECT_EQ(rig.Rows(kB), 0);
}

#ifndef _WIN32
// The batch is committed before the dialog waits: a crash during the wait keeps every entry before
// the one on show.
TEST(ProFileImport, CrashDuringAWaitKeepsEveryEntryBeforeTheOneOnShow) {
    TempDir dir;
    const std::string path = dir.File("vcsbase.mdb");
    // kC is the one existing row, and "c" differs from "C". The first two entries are therefore
    // inserted without a question, and the wait comes at the third.
    CreateDatabaseWithNames(path, {{kC, "c"}});
    const std::string file = dir.File("import.pro");
    WriteFile(file, ProEntryText(kA, {{RomColumn::Name, "A"}}) + ProEntryText(kB, {{RomColumn::Name, "B"}}) +
                        ProEntryText(kC, {{RomColumn::Name, "C"}}));
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child opens its own database after the fork, since an SQLite connection must not be
        // carried over into a child process.
        FakeMessageBox messages;
        RomDatabase database;
        database.Open(path, messages);
        ProFileImport run(database, messages);
        FakeImportDialog dialog(run.RunState());
        // _exit ends the process in the middle of the wait without running destructors, so nothing
        // can be committed late and the shared temporary folder is left to the parent.
        dialog.answers = {[](ImportRunState&) { _exit(7); }};
        run.Run(file, dialog);
        // Reached if the import ends without a wait. The exit code 0 then fails the check for 7
        // below.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 7);

    // The parent reads the file again after the child is gone: both new names are there, and kC
    // still has its old one.
    for (const auto& [fingerprint, name] : {std::pair{kA, "A"}, {kB, "B"}, {kC, "c"}})
        EXPECT_EQ(StoredName(path, fingerprint), name);
}
#endif

TEST(ProFileImport, ReadOnlyDatabaseRefusesWithItsMessage) {
    TempDir dir;
    FakeMessageBox messages;
    // This answers the question that opening the missing file brings up, and it has to be queued
    // before Open.
    messages.AnswerNext(MessageAnswer::Yes);
    RomDatabase database;
    database.Open(dir.File("missing.mdb"), messages); // not available, so read-only
    const std::size_t before = messages.Shown().size();
    EXPECT_FALSE(ProFileImport::ImportAllowed(database, messages));
    ASSERT_EQ(messages.Shown().size(), before + 1);
    const UserMessage& shown = messages.Shown().back();
    EXPECT_EQ(shown.caption, "");
    EXPECT_EQ(shown.text,
              "The Morravine Database is in Read Only Mode. Import of .PRO Files is not possible.");
    EXPECT_EQ(shown.icon, MessageIcon::Information);
}

TEST(ProFileImport, UnreadableFileImportsNothingAndSaysWhy) {
    ImportRig rig;
    // The path is the rig's own folder, which exists but cannot be read as a file. The failure
    // comes back in the result together with a count of 0.
    const ImportResult result = rig.run.Run(rig.dir.Path().string(), rig.dialog);
    EXPECT_EQ(result.imported, 0);
    ASSERT_TRUE(result.fileError);
    EXPECT_EQ(*result.fileError, "Is a directory");
}

// The real file goes into an empty database without one conflict. The second run meets the rows
// the first one wrote, so a value changed on its way into the database would turn up as a wait or
// as another kind than Unchanged.
TEST(ProFileImport, RealFilesIntoAnEmptyThenTheFilledDatabase) {
    ImportRig rig;
    const std::string classic = std::string(TESSALAND_TEST_DATA) + "/stella-release-1.3.pro";
    ImportResult result = rig.run.Run(classic, rig.dialog);
    EXPECT_EQ(result.imported, 1935);
    EXPECT_EQ(rig.dialog.waits, 0);
    // Again into the filled database: every entry is there already and agrees.
    rig.dialog.kinds.clear();
    result = rig.run.Run(classic, rig.dialog);
    EXPECT_EQ(result.imported, 1935);
    EXPECT_EQ(rig.dialog.waits, 0);
    EXPECT_EQ(std::ranges::count(rig.dialog.kinds, ImportedEntryKind::Unchanged), 1935);
}

} // namespace
