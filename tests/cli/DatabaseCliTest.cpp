// tessaland-cli's database commands, run as a user would, against real database files.
#include "database/RomDatabase.h"
#include "support/FakeMessageBox.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each test starts the built program as a child process and compares its exit status, standard
// output and standard error, often as whole texts. A temporary folder per test holds the ROM files
// and the databases. The database file carries data from one run to the next, so init must come
// before store, and store before identify. Exit status 0 means done, 1 refused or failed, 2 wrong
// usage and 4 identified without a database.
ProgramResult Cli(const std::vector<std::string>& arguments,
                  const std::string& program = TESSALAND_CLI_PATH) {
    return RunProgram(program, arguments);
}

const std::string kQuestionAnswered =
    "tessaland-cli: You can still run the Morravine Tessaland, but the Database is not available. \n You "
    "will "
    "have to choose the bankswitching mode by hand!\n Do you want to continue ? -> Yes\n";

TEST(DatabaseCli, InitStoreAndIdentify) {
    TempDir dir;
    const std::string database = dir.File("vcsbase.mdb");
    const std::string rom = dir.File("game.bin");
    WriteFile(rom, std::string(16384, 'g')); // md5sum gives bb50662e7467d0b8263421518ea2d5c6

    ProgramResult init = Cli({"db", "init", database});
    EXPECT_EQ(init.exitStatus, 0) << init.err;
    // These bytes are compared after the second init: the refusal must leave the existing database
    // as it was, which the exit status alone would not show.
    const std::vector<std::uint8_t> created = ReadFileBytes(database);
    init = Cli({"db", "init", database});
    EXPECT_EQ(init.exitStatus, 1);
    EXPECT_EQ(init.err, "tessaland-cli: will not overwrite " + database + ": File exists\n");
    EXPECT_EQ(ReadFileBytes(database), created);

    // Each pair is split at its first equals sign, so Note=a=b stores a=b and Rarity= stores an
    // empty value. A column name may be in lower case, as type=FASC fills Type. The semicolon and
    // quotes in the name must reach the row unchanged, though they have a meaning in SQL.
    const ProgramResult store = Cli({"db", "store", rom, "--database", database, "--set", "Name=Sky; 'Hop'",
                                     "--set", "type=FASC", "--set", "Note=a=b", "--set", "Rarity="});
    EXPECT_EQ(store.exitStatus, 0) << store.err;
    EXPECT_EQ(store.out, "Data stored.\n");

    const ProgramResult identify = Cli({"identify", rom, "--database", database});
    EXPECT_EQ(identify.exitStatus, 0) << identify.err;
    EXPECT_EQ(identify.err, "");
    // The whole list is compared, so an extra, missing or moved line fails. Columns not given to
    // store look the same as Rarity, which was set to nothing. Detection finds no rule, yet the
    // scheme is a 12K one for a 16 KB file, because the stored type FASC decides it.
    EXPECT_EQ(SplitLines(identify.out),
              (std::vector<std::string>{"MD5: BB50662E7467D0B8263421518EA2D5C6",
                                        "Name: Sky; 'Hop'",
                                        "Type: FASC",
                                        "Manufacturer: ",
                                        "ModelNo: ",
                                        "Note: a=b",
                                        "LeftDifficulty: ",
                                        "RightDifficulty: ",
                                        "Left: ",
                                        "Right: ",
                                        "Format: ",
                                        "Rarity: ",
                                        "CPU: ",
                                        "HmoveBlanks: ",
                                        "XStart: ",
                                        "YStart: ",
                                        "Width: ",
                                        "Height: ",
                                        "FrameRate: ",
                                        "Detected: unknown (no rule fits; the size decides)",
                                        "Scheme: 14 FA (CBS)   (12K)"}));
}

TEST(DatabaseCli, WithoutDatabaseIdentifiesBySizeAndStoreRefuses) {
    TempDir dir;
    const std::string missing = dir.File("vcsbase.mdb");
    const std::string rom = dir.File("game.bin");
    WriteFile(rom, std::string(8192, 'g'));
    const std::string notFound =
        "tessaland-cli: Error.: The database was not found ! The file 'vcsbase.mdb' has to be "
        "copied to the same directory as the Morravine Tessaland !\nLooked in: " +
        dir.Path().string() + "\nTo make an empty one: tessaland-cli db init " + missing + "\n";

    // Exit status 4: identified, but without the database.
    const ProgramResult identify = Cli({"identify", rom, "--database", missing});
    EXPECT_EQ(identify.exitStatus, 4);
    EXPECT_EQ(identify.err, notFound + kQuestionAnswered);
    EXPECT_EQ(LastLine(identify.out), "Scheme: 2 F8   (8K)");

    const ProgramResult store = Cli({"db", "store", rom, "--database", missing, "--set", "Name=x"});
    EXPECT_EQ(store.exitStatus, 1);
    EXPECT_EQ(store.err,
              notFound + kQuestionAnswered +
                  "tessaland-cli: The Morravine Database is in Read Only Mode. Writing is not possible\n");
    // SQLite can create a missing file when it opens one, so the refused store is checked to have
    // left none behind. An empty database there would silence the next not-found message.
    EXPECT_FALSE(std::filesystem::exists(missing));

    const std::string junk = dir.File("junk.mdb");
    // This file is found but cannot be read as a database, so SQLite's reason replaces the
    // not-found text and the status stays 4. An empty file would not do, because SQLite takes one
    // for an empty database.
    WriteFile(junk, "not a database at all, just some text that is long enough to have a header");
    const ProgramResult onJunk = Cli({"identify", rom, "--database", junk});
    EXPECT_EQ(onJunk.exitStatus, 4);
    EXPECT_EQ(onJunk.err, "tessaland-cli: Error.: The Database '" + junk +
                              "' could not be opened: file is not a database\n" + kQuestionAnswered);
}

// The command the not-found message gives makes the database it was looking for, even in a folder
// whose name a shell would otherwise split or unquote.
TEST(DatabaseCli, TheNotFoundMessagesCommandMakesTheMissingDatabase) {
    TempDir dir;
    // The spaces and the single quotes make an unquoted path fall apart in a shell, so the printed
    // command works only if the program quotes the path.
    const std::string folder = dir.File("my roms 'n' more");
    std::filesystem::create_directories(folder);
    const std::string missing = folder + "/vcsbase.mdb";
    const std::string rom = dir.File("game.bin");
    WriteFile(rom, std::string(4096, 'g'));

    const ProgramResult first = Cli({"identify", rom, "--database", missing});
    const std::string prefix = "To make an empty one: tessaland-cli ";
    std::string command;
    // The command is taken from the program's own message: a line that starts with the prefix
    // gives the arguments after it. The bare program name is replaced by the path of the program
    // under test, which need not be on the search path.
    for (const std::string& line : SplitLines(first.err))
        if (line.rfind(prefix, 0) == 0)
            command = std::string(TESSALAND_CLI_PATH) + " " + line.substr(prefix.size());
    // An empty command must stop the test here, because sh -c with an empty string succeeds and
    // would hide that the line was not found.
    ASSERT_FALSE(command.empty()) << first.err;
    EXPECT_EQ(RunProgram("/bin/sh", {"-c", command}).exitStatus, 0) << command;

    const ProgramResult second = Cli({"identify", rom, "--database", missing});
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(second.exitStatus, 0);
}

// While this process holds the database, another process cannot open it.
TEST(DatabaseCli, DatabaseInUseByAnotherProcessCannotBeOpened) {
    TempDir dir;
    const std::string path = dir.File("vcsbase.mdb");
    const std::string rom = dir.File("game.bin");
    WriteFile(rom, std::string(4096, 'g'));
    RomDatabase::Create(path);
    FakeMessageBox messages;
    RomDatabase holder;
    // The holder stays open until the test ends, so both child runs meet its lock.
    ASSERT_EQ(holder.Open(path, messages), DatabaseOpenOutcome::Writable);

    const ProgramResult identify = Cli({"identify", rom, "--database", path});
    EXPECT_EQ(identify.err, "tessaland-cli: Error.: The Database '" + path +
                                "' could not be opened: database is locked\nAnother Tessaland seems to "
                                "be running.\n" +
                                kQuestionAnswered);
    const ProgramResult store = Cli({"db", "store", rom, "--database", path, "--set", "Name=x"});
    EXPECT_EQ(store.exitStatus, 1);
    EXPECT_FALSE(holder.Lookup("", std::vector<RomColumn>{RomColumn::Name}));
    EXPECT_EQ(holder.OpenAllRows().Count(), 0);
}

// Without --database the tool uses vcsbase.mdb beside its own executable, like the application.
TEST(DatabaseCli, DefaultDatabaseLiesBesideTheProgram) {
    TempDir dir;
    const std::string program = dir.File("tessaland-cli");
    // The program looks in the folder of its own executable, so a copy in the temporary folder
    // keeps the test away from any database beside the built program.
    std::filesystem::copy_file(TESSALAND_CLI_PATH, program);
    const std::string rom = dir.File("game.bin");
    WriteFile(rom, std::string(32768, 'g'));

    // init is given the path in full, since it has no default; the next two commands leave
    // --database out and must find that same file. If identify missed it, the status would be 4
    // instead of 0.
    EXPECT_EQ(Cli({"db", "init", dir.File("vcsbase.mdb")}, program).exitStatus, 0);
    EXPECT_EQ(Cli({"db", "store", rom, "--set", "Type=E7"}, program).exitStatus, 0);
    const ProgramResult identify = Cli({"identify", rom}, program);
    EXPECT_EQ(identify.exitStatus, 0) << identify.err;
    EXPECT_EQ(LastLine(identify.out), "Scheme: 19 E7 (M-Network)");
}

TEST(DatabaseCli, WrongUsageAndUnreadableFiles) {
    TempDir dir;
    const std::string database = dir.File("vcsbase.mdb");
    ASSERT_EQ(Cli({"db", "init", database}).exitStatus, 0);
    const std::string rom = dir.File("game.bin");
    WriteFile(rom, "rom");

    // Besides missing words, the list holds a column that does not exist, a pair without an equals
    // sign, and MD5, which cannot be set because the row is found by it.
    const std::vector<std::vector<std::string>> wrongUsages = {
        {"db"},
        {"db", "drop"},
        {"db", "init"},
        {"db", "store", rom, "--database", database, "--set", "NoSuchColumn=1"},
        {"db", "store", rom, "--database", database, "--set", "MD5=00"},
        {"db", "store", rom, "--database", database, "--set", "Name"},
        {"db", "store", "--database", database},
        {"identify"},
        {"identify", rom, "--unknown"},
    };
    for (const std::vector<std::string>& arguments : wrongUsages) {
        const ProgramResult result = Cli(arguments);
        EXPECT_EQ(result.exitStatus, 2) << arguments.back();
        EXPECT_NE(result.err.find("usage: tessaland-cli"), std::string::npos);
    }

    const std::string missing = dir.File("missing.bin");
    const ProgramResult identify = Cli({"identify", missing, "--database", database});
    EXPECT_EQ(identify.exitStatus, 1);
    EXPECT_EQ(identify.out, "");
    EXPECT_EQ(identify.err, "tessaland-cli: cannot read " + missing + ": No such file or directory\n");
    const ProgramResult store = Cli({"db", "store", missing, "--database", database, "--set", "Name=x"});
    EXPECT_EQ(store.exitStatus, 1);
    EXPECT_EQ(store.err, "tessaland-cli: cannot read " + missing + ": No such file or directory\n");

    const ProgramResult help = Cli({"--help"});
    for (const char* usage : {"db init PATH | store FILE --set COLUMN=VALUE... [--database PATH]",
                              "identify FILE [--database PATH]"})
        EXPECT_NE(help.out.find(usage), std::string::npos) << usage;
}

} // namespace

namespace {

// Every database path is a file name: no URI, no memory database; an empty one is wrong usage.
TEST(DatabaseCli, DatabasePathsAreFileNames) {
    TempDir dir;
    const std::string rom = dir.File("game.bin");
    WriteFile(rom, std::string(4096, 'g'));
    // An empty createdFile means no file is checked. The cases share one working folder and run in
    // order: identify on file:foo.mdb needs the file which the init before it made.
    struct Case {
        std::vector<std::string> arguments;
        int exitStatus;
        std::string createdFile; ///< a file of this name in the working folder afterwards
    };
    // SQLite can read these names in its own way: :memory: and mode=memory would leave no file,
    // and file:foo.mdb as a URI would make foo.mdb. A file under the full literal name shows that
    // none of this happened.
    const std::vector<Case> cases = {
        {{"db", "init", ""}, 2, ""},
        {{"db", "init", ":memory:"}, 0, ":memory:"},
        {{"db", "init", "file:u.mdb?mode=memory"}, 0, "file:u.mdb?mode=memory"},
        {{"db", "init", "file:foo.mdb"}, 0, "file:foo.mdb"},
        {{"identify", rom, "--database", "file:foo.mdb"}, 0, "file:foo.mdb"},
        {{"identify", rom, "--database", ""}, 2, ""},
        {{"identify", "", "--database", "file:foo.mdb"}, 2, ""},
        {{"db", "store", rom, "--database", "", "--set", "Name=x"}, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        // The database paths are relative, so the program must run inside the temporary folder for
        // the files to land there.
        const ProgramResult result = RunProgram(TESSALAND_CLI_PATH, c.arguments, dir.Path().string());
        EXPECT_EQ(result.exitStatus, c.exitStatus) << result.err;
        if (c.exitStatus == 2)
            EXPECT_NE(result.err.find("an empty path names no file"), std::string::npos) << result.err;
        if (!c.createdFile.empty())
            EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / c.createdFile));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "foo.mdb"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "u.mdb"));
}

} // namespace
