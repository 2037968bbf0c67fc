// tessaland-cli import-pro run as a user would, on the real property files and real database files.
#include "database/SqliteConnection.h"
#include "database/SqliteStatement.h"
#include "support/DatabaseFixture.h"
#include "support/RunProgram.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each test runs import-pro as a child process and checks what it prints against the rows it
// leaves in the database. The program prints a line per new or changed entry and then a count of
// entries. Runs on the same database build on each other, so the order of the imports within a
// test matters. Status 0 means the whole file was handled, 1 that a conflict or the database
// stopped the run, and 2 an unreadable file or wrong usage.
const std::string kClassic = std::string(TESSALAND_TEST_DATA) + "/stella-release-1.3.pro";
const std::string kCurrent = std::string(TESSALAND_TEST_DATA) + "/stella-current.pro";

ProgramResult Import(const std::vector<std::string>& arguments) {
    std::vector<std::string> all{"import-pro"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunProgram(TESSALAND_CLI_PATH, all);
}

long CountStarting(const std::vector<std::string>& lines, std::string_view start) {
    return std::ranges::count_if(lines, [&](const std::string& line) { return line.starts_with(start); });
}

// dir must stay declared before path: members are initialised in that order, and path is made from
// the folder. The constructor also creates the database, so a test starts with one of its own that
// has no entries.
struct Database {
    Database() : path(dir.File("vcsbase.mdb")) { CreateDatabaseWithNames(path); }
    TempDir dir;
    std::string path;
};

TEST(ImportCli, ClassicFileIntoAnEmptyThenTheFilledDatabase) {
    Database db;
    ProgramResult first = Import({kClassic, "--database", db.path});
    EXPECT_EQ(first.exitStatus, 0) << first.err;
    std::vector<std::string> lines = SplitLines(first.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "1935 Entries Imported.");
    // The total counts entries read, not rows written, so the repeated fingerprint makes 1935
    // entries but 1934 new rows.
    EXPECT_EQ(CountStarting(lines, "New Entry: "), 1934); // one fingerprint occurs twice
    EXPECT_EQ(lines.front(),
              "New Entry: 11 Sprite Demo (Piero Cavina) (PD) (0685BD0BCB975CEEF7041749A5454A48)");
    EXPECT_EQ(StoredName(db.path, "0685BD0BCB975CEEF7041749A5454A48"), "11 Sprite Demo (Piero Cavina) (PD)");

    const ProgramResult again = Import({kClassic, "--database", db.path});
    EXPECT_EQ(again.exitStatus, 0) << again.err;
    EXPECT_EQ(SplitLines(again.out), std::vector<std::string>{"1935 Entries Imported."});
}

TEST(ImportCli, CurrentFileReadsTheCartPrefixIntoAnEmptyDatabase) {
    Database db;
    const ProgramResult result = Import({kCurrent, "--database", db.path});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::vector<std::string> lines = SplitLines(result.out);
    EXPECT_EQ(lines.back(), "3661 Entries Imported.");
    EXPECT_EQ(CountStarting(lines, "New Entry: "), 3661);
    EXPECT_EQ(StoredName(db.path, "000509D1ED2B8D30A9D94BE1B3B5FEBB"),
              "Jungle Jane (2003) (Greg Zumwalt) (Hack)");
}

// Rows edited by hand conflict with the classic file: without a terminal the first conflict stops the
// run; "existing" keeps every edit, "found" replaces them.
TEST(ImportCli, ConflictsWithEditedRowsStopOrAreSettledByTheOption) {
    Database db;
    const std::string edits = db.dir.File("edits.pro");
    WriteFile(
        edits,
        "\"Cartridge.MD5\" \"0685bd0bcb975ceef7041749a5454a48\"\n\"Cartridge.Name\" \"My Demo\"\n"
        "\"Cartridge.Note\" \"mine\"\n\"\"\n"
        "\"Cartridge.MD5\" \"1862fca4f98e66f363308b859b5863af\"\n\"Cartridge.Name\" \"My Console\"\n\"\"\n");
    ASSERT_EQ(Import({edits, "--database", db.path}).exitStatus, 0);

    const ProgramResult stopped = Import({kClassic, "--database", db.path});
    EXPECT_EQ(stopped.exitStatus, 1);
    const std::vector<std::string> lines = SplitLines(stopped.out);
    // The first entry of the classic file is the edited one, so the run stops at once, and that
    // entry counts although its row stays as it was. The hand-written Note is not listed: the
    // report gives only the Name as different.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "Existing Entry is Different from Found Entry. See Details above.",
                  "MD5: 0685BD0BCB975CEEF7041749A5454A48",
                  "* Name: found \"11 Sprite Demo (Piero Cavina) (PD)\", existing \"My Demo\"",
                  "Stopped at the first conflict; --conflicts ask, found or existing settles conflicts.",
                  "1 Entries Imported."}));
    EXPECT_EQ(StoredName(db.path, "0685BD0BCB975CEEF7041749A5454A48"), "My Demo");
    // StoredName gives this text when a fingerprint has no single row; here it shows that an entry
    // after the conflict was not imported.
    EXPECT_EQ(StoredName(db.path, "D597D35C6022C590D6E75E865738558A"), "<no single row>"); // not read

    const ProgramResult kept = Import({kClassic, "--database", db.path, "--conflicts", "existing"});
    EXPECT_EQ(kept.exitStatus, 0) << kept.err;
    EXPECT_EQ(SplitLines(kept.out).back(), "1935 Entries Imported.");
    EXPECT_EQ(StoredName(db.path, "0685BD0BCB975CEEF7041749A5454A48"), "My Demo");
    EXPECT_EQ(StoredName(db.path, "1862FCA4F98E66F363308B859B5863AF"), "My Console");

    const ProgramResult replaced = Import({kClassic, "--database", db.path, "--conflicts", "found"});
    EXPECT_EQ(replaced.exitStatus, 0) << replaced.err;
    // Only the two edited rows differ by now. The run before added the other entries, so they are
    // equal and pass without a line.
    EXPECT_EQ(CountStarting(SplitLines(replaced.out), "Changed Entry: "), 2);
    EXPECT_EQ(StoredName(db.path, "0685BD0BCB975CEEF7041749A5454A48"), "11 Sprite Demo (Piero Cavina) (PD)");
}

TEST(ImportCli, AskReadsOneAnswerPerConflict) {
    Database db;
    const std::string edits = db.dir.File("edits.pro");
    const std::string file = db.dir.File("file.pro");
    auto entry = [](const std::string& md5, const std::string& name) {
        return "\"Cartridge.MD5\" \"" + md5 + "\"\n\"Cartridge.Name\" \"" + name + "\"\n\"\"\n";
    };
    // Thirty-two equal hex digits make three distinct, well-formed fingerprints. The names differ
    // only in case: the small letter is the existing name and the capital the found one, so a
    // change of case alone counts as a conflict.
    const std::string a(32, 'A'), b(32, 'B'), c(32, 'C');
    WriteFile(edits, entry(a, "a") + entry(b, "b") + entry(c, "c"));
    WriteFile(file, entry(a, "A") + entry(b, "B") + entry(c, "C"));
    ASSERT_EQ(Import({edits, "--database", db.path}).exitStatus, 0);
    // An unknown answer is asked again; 1 takes A, 3 keeps b, and the end of the input stops at c.
    const ProgramResult asked = RunProgram(
        "/bin/sh",
        {"-c", "printf 'x\\n1\\n3\\n' | \"$0\" import-pro \"$1\" --database \"$2\" --conflicts ask",
         TESSALAND_CLI_PATH, file, db.path});
    EXPECT_EQ(asked.exitStatus, 1) << asked.err;
    EXPECT_EQ(SplitLines(asked.out).back(), "3 Entries Imported.");
    EXPECT_EQ(StoredName(db.path, a), "A");
    EXPECT_EQ(StoredName(db.path, b), "b");
    EXPECT_EQ(StoredName(db.path, c), "c");
}

TEST(ImportCli, BadFilesOptionsAndDatabases) {
    Database db;
    const ProgramResult missing = Import({db.dir.File("none.pro"), "--database", db.path});
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_EQ(missing.err,
              "tessaland-cli: cannot read " + db.dir.File("none.pro") + ": No such file or directory\n");
    // The total is printed even if the file could not be read, whereas a database that cannot be
    // opened leaves standard output empty, as the checks further down show.
    EXPECT_EQ(missing.out, "0 Entries Imported.\n");

    // On Linux a folder can be opened for reading and fails only at the first read, so this can
    // take a different error path from the missing file.
    const ProgramResult folder = Import({db.dir.Path().string(), "--database", db.path});
    EXPECT_EQ(folder.exitStatus, 2);
    EXPECT_NE(folder.err.find("Is a directory"), std::string::npos);

    const ProgramResult option = Import({kClassic, "--database", db.path, "--conflicts", "later"});
    EXPECT_EQ(option.exitStatus, 2);
    EXPECT_NE(option.err.find("--conflicts takes ask, found, existing or stop, not 'later'"),
              std::string::npos);
    for (const auto& [arguments, reason] :
         {std::pair{std::vector<std::string>{}, "tessaland-cli: import-pro takes one FILE, none was named"},
          std::pair{std::vector<std::string>{kClassic, kCurrent},
                    "tessaland-cli: import-pro takes one FILE, not 2"}}) {
        const ProgramResult usage = Import(arguments);
        EXPECT_EQ(usage.exitStatus, 2);
        EXPECT_EQ(SplitLines(usage.err).at(0), reason);
        EXPECT_EQ(SplitLines(usage.err).at(1).rfind("usage: ", 0), 0u);
    }

    // Binary garbage: no entry, no crash.
    std::string garbage;
    // The formula gives the same bytes on each run, with values from 1 to 251 and no zero: i = 0
    // gives 14, and i = 1 gives 7932 % 251 + 1 = 152. Quotes and line ends are among them, so the
    // parser meets its own marks in a senseless order.
    for (unsigned i = 0; i < 300000; ++i)
        garbage += char((i * 7919u + 13u) % 251u + 1u);
    const std::string junk = db.dir.File("junk.pro");
    WriteFile(junk, garbage);
    const ProgramResult junkResult = Import({junk, "--database", db.path});
    EXPECT_EQ(junkResult.exitStatus, 0) << junkResult.err;
    EXPECT_EQ(junkResult.out, "0 Entries Imported.\n");

    // No database file at the path given: that path is named, and nothing else is said.
    const std::string none = db.dir.File("none.mdb");
    const ProgramResult noDatabase = Import({kClassic, "--database", none});
    EXPECT_EQ(noDatabase.exitStatus, 1);
    EXPECT_EQ(noDatabase.err, "tessaland-cli: Error.: The database " + none +
                                  " was not found !\nTo make an empty one: tessaland-cli db init " + none +
                                  "\n");
    EXPECT_EQ(noDatabase.out, "");

    // Locked by another program: said, without a word of read-only mode.
    SqliteConnection holder(db.path, SqliteConnection::Mode::ReadWrite);
    // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first access.
    // The lock lasts until the holder is destroyed at the end of the test, so this check has to
    // come last.
    holder.Execute("BEGIN EXCLUSIVE");
    const ProgramResult locked = Import({kClassic, "--database", db.path});
    EXPECT_EQ(locked.exitStatus, 1);
    EXPECT_EQ(SplitLines(locked.err),
              (std::vector<std::string>{"tessaland-cli: Error.: The Database '" + db.path +
                                            "' could not be opened: database is locked",
                                        "Another Tessaland seems to be running."}));
    EXPECT_EQ(locked.out, "");
}

// A fresh read-only connection sees only what was committed to the file. COUNT gives one row even
// for an empty table, so a single step is enough.
long RowsIn(const std::string& path) {
    SqliteConnection connection(path, SqliteConnection::Mode::ReadOnly);
    SqliteStatement count(connection, "SELECT COUNT(*) FROM ROMIMAGES");
    count.Step();
    return long(count.ColumnInt64(0));
}

// On a disk that fills up during the import, and on one full before it: the count is what is on
// disk, one message names the cause, the exit status says the run failed.
TEST(ImportCli, AFullDiskEndsTheImportWithWhatIsOnDisk) {
    for (const bool fullBefore : {false, true}) {
        SCOPED_TRACE(fullBefore ? "full before" : "filling up");
        TempDir dir;
        SmallDisk disk(dir.File("disk"));
        if (!disk.Mounted())
            GTEST_SKIP() << disk.Why();
        const std::string path = disk.Folder() + "/vcsbase.mdb";
        CreateDatabaseWithNames(path);
        if (fullBefore)
            disk.Fill();
        const ProgramResult result = Import({kCurrent, "--database", path});
        EXPECT_EQ(result.exitStatus, 1);
        const long rows = RowsIn(path);
        EXPECT_EQ(rows == 0, fullBefore) << rows;
        EXPECT_LT(rows, 3661);
        const std::vector<std::string> lines = SplitLines(result.out);
        // The total, the New Entry lines and the error must all give the number of rows on disk,
        // so an entry announced but then lost with a failed write would fail the test.
        EXPECT_EQ(lines.back(), std::to_string(rows) + " Entries Imported.");
        EXPECT_EQ(CountStarting(lines, "New Entry: "), rows);
        EXPECT_EQ(result.err, "tessaland-cli: Error.: The database is full: database or disk is full; " +
                                  std::to_string(rows) + " entries were imported before it.\n");
    }
}

} // namespace
