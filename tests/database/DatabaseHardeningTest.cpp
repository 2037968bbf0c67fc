// The ROM database on a full disk, with a log left by a crash, under odd names and odd files, and
// created by two runs at once: reads never write, and nothing goes missing quietly.
#include "database/DatabaseError.h"
#include "database/RomDatabase.h"
#include "database/SqliteConnection.h"
#include "database/SqliteStatement.h"
#include "platform/FileError.h"
#include "support/ChildProcess.h"
#include "support/FakeMessageBox.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <latch>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const std::string kFingerprint = "0123456789ABCDEF0123456789ABCDEF";
const std::vector<RomColumn> kName{RomColumn::Name};

/// Everything a read could change: the names in the folder, and each file's bytes, mode and mtime.
std::string FolderState(const std::filesystem::path& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        struct stat status {};
        stat(entry.path().c_str(), &status);
        const std::vector<std::uint8_t> bytes =
            S_ISREG(status.st_mode) ? ReadFileBytes(entry.path().string()) : std::vector<std::uint8_t>{};
        entries.push_back(entry.path().filename().string() + " " + std::to_string(bytes.size()) + " " +
                          std::to_string(std::hash<std::string>()(std::string(bytes.begin(), bytes.end()))) +
                          " mode " + std::to_string(status.st_mode & 07777) + " mtime " +
                          std::to_string(status.st_mtim.tv_sec) + "." +
                          std::to_string(status.st_mtim.tv_nsec));
    }
    std::sort(entries.begin(), entries.end());
    std::string state;
    for (const std::string& entry : entries)
        state += entry + "\n";
    return state;
}

void CreateWithRow(const std::string& path, const std::string& name) {
    RomDatabase::Create(path);
    FakeMessageBox messages;
    RomDatabase database;
    ASSERT_EQ(database.Open(path, messages), DatabaseOpenOutcome::Writable);
    database.Store(kFingerprint, std::vector<ColumnValue>{{RomColumn::Name, name}});
}

std::string LookedUpName(RomDatabase& database) {
    const auto found = database.Lookup(kFingerprint, kName);
    return found ? (*found)[0] : "nothing";
}

// Opening, looking up and closing leave the folder as it was, byte for byte and time stamp for time stamp.
TEST(DatabaseHardening, AReadWritesNothing) {
    TempDir dir;
    const std::string path = dir.File("vcsbase.mdb");
    CreateWithRow(path, "Kept");
    const std::string before = FolderState(dir.Path());
    for (int run = 0; run < 2; ++run) {
        FakeMessageBox messages;
        RomDatabase database;
        ASSERT_EQ(database.Open(path, messages), DatabaseOpenOutcome::Writable);
        EXPECT_EQ(LookedUpName(database), "Kept");
    }
    EXPECT_EQ(FolderState(dir.Path()), before);
}

// A full disk still allows every read; a write fails with SQLite's reason and loses nothing.
TEST(DatabaseHardening, AFullDiskStillAllowsEveryRead) {
    TempDir dir;
    const std::string folder = dir.File("disk");
    SmallDisk disk(folder);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    const std::string path = folder + "/vcsbase.mdb";
    CreateWithRow(path, "Kept");
    disk.Fill();
    const std::string before = FolderState(folder);

    struct Step {
        const char* name;
        std::function<std::string(RomDatabase&)> run;
    };
    const std::vector<Step> steps = {
        {"lookup", LookedUpName},
        {"store",
         [](RomDatabase& database) {
             try {
                 database.Store(kFingerprint,
                                std::vector<ColumnValue>{{RomColumn::Name, std::string(9000, 'x')}});
                 return std::string("stored");
             } catch (const DatabaseError& error) {
                 return error.Description();
             }
         }},
        {"lookup after the failed store", LookedUpName},
    };
    {
        FakeMessageBox messages;
        RomDatabase database;
        ASSERT_EQ(database.Open(path, messages), DatabaseOpenOutcome::Writable);
        EXPECT_TRUE(messages.Shown().empty());
        const std::vector<std::string> expected = {"Kept", "database or disk is full", "Kept"};
        for (std::size_t i = 0; i < steps.size(); ++i)
            EXPECT_EQ(steps[i].run(database), expected[i]) << steps[i].name;
    }
    EXPECT_EQ(FolderState(folder), before);
}

enum class Leftover { WriteAheadLog, UnfinishedCommit };

/// A database as a crash leaves it: its last commit still only in the write-ahead log (the row
/// "Committed" lives there), or an unfinished commit's journal beside it (the row "Committed" is in
/// the file, the commit in flight renames it).
void MakeLeftover(const std::string& path, Leftover leftover) {
    const std::string scratch = path + ".scratch";
    RomDatabase::Create(scratch);
    {
        SqliteConnection writer(scratch, SqliteConnection::Mode::ReadWrite);
        const std::string insert =
            "INSERT INTO ROMIMAGES (MD5, Name) VALUES ('" + kFingerprint + "', 'Committed')";
        if (leftover == Leftover::WriteAheadLog) {
            writer.Execute("PRAGMA journal_mode = WAL");
            writer.Execute("PRAGMA wal_autocheckpoint = 0");
            writer.Execute(insert.c_str());
        } else {
            writer.Execute(insert.c_str());
            // A cache of one page makes the commit in flight write the file before it ends.
            writer.Execute("PRAGMA cache_size = 1");
            writer.Execute("BEGIN");
            writer.Execute("UPDATE ROMIMAGES SET Name = 'Unfinished'");
            for (int i = 0; i < 50; ++i)
                writer.Execute(
                    ("INSERT INTO ROMIMAGES (MD5, Note) VALUES ('x', '" + std::string(3000, 'n') + "')")
                        .c_str());
        }
        // Copied while the writer still holds them: the state a killed process leaves.
        std::filesystem::copy_file(scratch, path);
        for (const char* log : {"-wal", "-journal"})
            if (std::filesystem::exists(scratch + log))
                std::filesystem::copy_file(scratch + log, path + log);
    }
    std::filesystem::remove(scratch);
}

// Writable: the log is settled (folded in, or the unfinished commit rolled back) and the file is in
// the rollback journal mode. Read-only (a child running as "nobody" in a folder it may not write):
// the log is read just the same, and nothing at all is written.
TEST(DatabaseHardening, ALogLeftByACrashIsSettledOrReadWithoutWriting) {
    for (Leftover leftover : {Leftover::WriteAheadLog, Leftover::UnfinishedCommit}) {
        SCOPED_TRACE(leftover == Leftover::WriteAheadLog ? "write-ahead log" : "unfinished commit");
        {
            TempDir dir;
            const std::string path = dir.File("vcsbase.mdb");
            MakeLeftover(path, leftover);
            ASSERT_TRUE(
                std::filesystem::exists(path + (leftover == Leftover::WriteAheadLog ? "-wal" : "-journal")));
            FakeMessageBox messages;
            {
                RomDatabase database;
                ASSERT_EQ(database.Open(path, messages), DatabaseOpenOutcome::Writable);
                EXPECT_EQ(LookedUpName(database), "Committed");
            }
            EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
            const std::vector<std::uint8_t> header = ReadFileBytes(path);
            ASSERT_GT(header.size(), 20u);
            EXPECT_EQ(header[18], 1); // rollback journal
        }
        if (geteuid() != 0) {
            std::printf("read-only half skipped: needs root to run a child as nobody\n");
            continue;
        }
        TempDir dir;
        const std::string folder = dir.File("readonly");
        std::filesystem::create_directory(folder);
        const std::string path = folder + "/vcsbase.mdb";
        MakeLeftover(path, leftover);
        chmod(dir.Path().c_str(), 0755);
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            chmod(entry.path().c_str(), 0444);
        chmod(folder.c_str(), 0555);
        const std::string before = FolderState(folder);
        const auto report = RunInChild(
            [&](std::FILE* out) {
                FakeMessageBox messages;
                RomDatabase database;
                const DatabaseOpenOutcome outcome = database.Open(path, messages);
                std::fprintf(out, "outcome %d, found: %s\n", int(outcome), LookedUpName(database).c_str());
                for (const UserMessage& message : messages.Shown())
                    std::fprintf(out, "%s\n", message.text.c_str());
            },
            {.asNobody = true});
        EXPECT_EQ(report.value_or("hung"),
                  "outcome 1, found: Committed\n"
                  "The Morravine Tessaland can not write to the database. Writing is disabled.\n");
        EXPECT_EQ(FolderState(folder), before);
    }
}

// A file the open fails on is left as it was: the read-only bit put back, no byte written.
TEST(DatabaseHardening, AFailedOpenChangesNothing) {
    TempDir dir;
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string description;
    };
    const std::vector<Case> cases = {
        {"read-only text file", [](const std::string& path) { WriteFile(path, std::string(5000, 't')); },
         "file is not a database"},
        {"database in UTF-16",
         [](const std::string& path) {
             SqliteConnection connection(path, SqliteConnection::Mode::Create);
             connection.Execute("PRAGMA encoding = 'UTF-16le'");
             std::string sql = "CREATE TABLE ROMIMAGES (MD5 TEXT";
             for (RomColumn column : AllRomColumns())
                 if (column != RomColumn::MD5)
                     sql += ", \"" + std::string(ColumnName(column)) + "\" TEXT";
             connection.Execute((sql + ")").c_str());
         },
         "its text is kept in UTF-16le; only a database in UTF-8 keeps the bytes of every value"},
        {"FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0644); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(std::string(c.name) + ".mdb");
        c.make(path);
        chmod(path.c_str(), 0444);
        const std::string before = FolderState(dir.Path());
        const auto report = RunInChild(
            [&](std::FILE* out) {
                FakeMessageBox messages;
                RomDatabase database;
                const DatabaseOpenOutcome outcome = database.Open(path, messages);
                std::fprintf(out, "%d %s", int(outcome), messages.Shown().at(0).text.c_str());
            },
            {.timeLimit = std::chrono::seconds(5)});
        EXPECT_EQ(report.value_or("hung"),
                  "2 The Database '" + path + "' could not be opened: " + c.description);
        EXPECT_EQ(FolderState(dir.Path()), before);
    }
    // A device is refused as well, without being touched.
    FakeMessageBox messages;
    RomDatabase onDevice;
    EXPECT_EQ(onDevice.Open("/dev/zero", messages), DatabaseOpenOutcome::NotAvailable);
    EXPECT_EQ(messages.Shown().at(0).text,
              "The Database '/dev/zero' could not be opened: not a regular file");
}

// Of two runs creating the same database at once exactly one succeeds, and its file stays.
TEST(DatabaseHardening, TwoCreatesAtOnceLeaveOneDatabase) {
    TempDir dir;
    for (int pair = 0; pair < 200; ++pair) {
        const std::string path = dir.File("race" + std::to_string(pair) + ".mdb");
        std::latch start(2);
        std::atomic<int> created{0};
        std::atomic<int> refused{0};
        auto run = [&] {
            start.arrive_and_wait();
            try {
                RomDatabase::Create(path);
                ++created;
            } catch (const FileError&) {
                ++refused;
            }
        };
        std::thread first(run);
        std::thread second(run);
        first.join();
        second.join();
        ASSERT_EQ(created, 1) << pair;
        ASSERT_EQ(refused, 1) << pair;
        FakeMessageBox messages;
        RomDatabase database;
        ASSERT_EQ(database.Open(path, messages), DatabaseOpenOutcome::Writable) << pair;
    }
}

// Names SQLite would read as a URI or a memory database are files like any other.
TEST(DatabaseHardening, EveryNameIsAFileName) {
    TempDir dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    for (const std::string name : {":memory:", "file:u.mdb?mode=memory", "file:foo.mdb", "file::memory:"}) {
        SCOPED_TRACE(name);
        RomDatabase::Create(name);
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / name));
        FakeMessageBox messages;
        RomDatabase database;
        ASSERT_EQ(database.Open(name, messages), DatabaseOpenOutcome::Writable);
        database.Store(kFingerprint, std::vector<ColumnValue>{{RomColumn::Name, name}});
        EXPECT_EQ(LookedUpName(database), name);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "u.mdb"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "foo.mdb"));
    std::filesystem::current_path(previous);
    EXPECT_THROW(SqliteConnection("", SqliteConnection::Mode::Create), DatabaseError);
}

} // namespace
