// SIGKILL at random moments, a hundred times each, while tessaland-cli stores rows, imports a .PRO
// file, builds a multicart (and rewrites its info file) and downloads (rewriting LastImage.bin):
// the database stays sound and keeps every row it confirmed, and every file is the old or the new one.
#include "database/SqliteConnection.h"
#include "database/SqliteStatement.h"
#include "support/JobRig.h"
#include "support/KilledProgram.h"
#include "support/LastImageRecord.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>

namespace {

// Passes of each kill loop; every pass starts the program at least once and checks the files
// afterwards.
constexpr int kKills = 100;

using Microseconds = std::chrono::microseconds;

ProgramResult Cli(const std::vector<std::string>& arguments, const std::string& folder = {}) {
    return RunProgram(TESSALAND_CLI_PATH, arguments, folder);
}

/// Random kill moments spread over a run of the measured length and a little beyond.
class KillMoments {
public:
    // The range reaches 6/5 of the measured time: for a run of 100 ms the moments lie between 0
    // and 120 ms, so about one in six falls after the usual end and lets a run finish.
    explicit KillMoments(Microseconds runLength) : m_spread(0, runLength.count() * 6 / 5) {}
    Microseconds Next() { return Microseconds(m_spread(m_random)); }

private:
    // The fixed seed repeats the same random sequence, but the moments still scale with the
    // measured run length.
    std::mt19937 m_random{18};
    std::uniform_int_distribution<long long> m_spread;
};

// Uses the steady clock, which a change of the system time cannot move.
template <typename Run> Microseconds TimeOf(Run run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration_cast<Microseconds>(std::chrono::steady_clock::now() - start);
}

std::string IntegrityOf(const std::string& database) {
    SqliteConnection connection(database,
                                SqliteConnection::Mode::ReadWrite); // a killed writer leaves a log to fold in
    SqliteStatement& check = connection.Prepared("PRAGMA integrity_check");
    // SQLite answers "ok" in a single row for a sound database; any other text makes the callers'
    // comparison fail and appears in its message.
    return check.Step() ? check.ColumnText(0) : "no answer";
}

/// The names stored for each fingerprint.
std::map<std::string, std::string> NamesIn(const std::string& database) {
    SqliteConnection connection(database,
                                SqliteConnection::Mode::ReadWrite); // a killed writer leaves a log to fold in
    SqliteStatement& rows = connection.Prepared("SELECT MD5, Name FROM ROMIMAGES");
    std::map<std::string, std::string> names;
    while (rows.Step()) {
        std::string md5 = rows.ColumnText(0);
        // Keys are put in upper case to match the fingerprints the program prints. The unsigned
        // char parameter matters because toupper is undefined for negative values.
        std::transform(md5.begin(), md5.end(), md5.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        names[md5] = rows.ColumnText(1);
    }
    return names;
}

std::vector<std::string> Lines(const std::string& text) {
    return SplitLines(text);
}

std::string Fingerprint(const std::string& path) {
    const std::string line = Cli({"fingerprint", path}).out;
    // The line is the digest, two blanks and the path, so the first 32 characters are the digest.
    return line.substr(0, 32);
}

} // namespace

TEST(CrashSafety, KilledWhileStoringRowsKeepsEveryConfirmedRow) {
    TempDir dir;
    const std::string database = dir.File("vcsbase.mdb");
    ASSERT_EQ(Cli({"db", "init", database}).exitStatus, 0);
    // Writes the ROM as well as returning the arguments, but leaves running the program to the
    // caller. The image depends on i, so each pass stores a row under a fingerprint of its own.
    auto store = [&](int i) {
        const std::string rom = dir.File("rom" + std::to_string(i) + ".bin");
        WriteFile(rom, PatternImage(4096, std::uint8_t(i)));
        return std::vector<std::string>{
            "db", "store", rom, "--database", database, "--set", "Name=row " + std::to_string(i)};
    };
    // This complete run sets the range of kill moments and also leaves row 0, the first confirmed
    // row.
    KillMoments moments(TimeOf([&] { Cli(store(0)); }));

    std::map<std::string, std::string> confirmed{{Fingerprint(dir.File("rom0.bin")), "row 0"}};
    int killed = 0;
    for (int i = 1; i <= kKills; ++i) {
        const KilledRun run = RunAndKill(TESSALAND_CLI_PATH, store(i), dir.Path().string(), moments.Next());
        killed += run.killed;
        // Only runs that printed the message are held to their row. A run killed after storing but
        // before printing may leave its row or not, and both are accepted.
        if (run.out.find("Data stored.") != std::string::npos)
            confirmed[Fingerprint(dir.File("rom" + std::to_string(i) + ".bin"))] = "row " + std::to_string(i);

        ASSERT_EQ(IntegrityOf(database), "ok") << "after kill " << i;
        const auto names = NamesIn(database);
        for (const auto& [md5, name] : confirmed)
            ASSERT_EQ(names.count(md5) ? names.at(md5) : "(lost)", name) << "after kill " << i;
    }
    EXPECT_GT(killed, 0); // the kills came while it ran (how many depends on the machine's load)
}

TEST(CrashSafety, KilledDuringAnImportKeepsEveryEntryItReported) {
    TempDir dir;
    const std::string empty = dir.File("empty.mdb");
    const std::string database = dir.File("vcsbase.mdb");
    ASSERT_EQ(Cli({"db", "init", empty}).exitStatus, 0);
    const std::string pro = std::string(TESSALAND_TEST_DATA) + "/stella-release-1.3.pro";
    const std::vector<std::string> import{"import-pro", pro,           "--database",
                                          database,     "--conflicts", "existing"};
    // Copying the empty database is part of the measured time, which makes the range slightly
    // longer than the import itself.
    KillMoments moments(TimeOf([&] {
        std::filesystem::copy_file(empty, database, std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(Cli(import).exitStatus, 0);
    }));

    int killed = 0;
    for (int i = 1; i <= kKills; ++i) {
        // The log files of the killed run must go before the fresh copy is put in place; SQLite
        // could otherwise apply the old log to the new file.
        std::filesystem::remove(database + "-wal");
        std::filesystem::remove(database + "-shm");
        std::filesystem::copy_file(empty, database, std::filesystem::copy_options::overwrite_existing);
        const KilledRun run = RunAndKill(TESSALAND_CLI_PATH, import, dir.Path().string(), moments.Next());
        killed += run.killed;

        ASSERT_EQ(IntegrityOf(database), "ok") << "after kill " << i;
        const auto names = NamesIn(database);
        // "New Entry: NAME (MD5)" is printed once the entry is on disk; a line the kill cut short
        // (no line end yet) confirms nothing.
        const std::string whole = run.out.substr(0, run.out.rfind('\n') + 1);
        for (const std::string& line : Lines(whole)) {
            if (!line.starts_with("New Entry: ") || !line.ends_with(")"))
                continue;
            // The line ends with 32 digits and a closing bracket, so the digest starts 33
            // characters before the end.
            const std::string md5 = line.substr(line.size() - 33, 32);
            ASSERT_TRUE(names.count(md5)) << line << " lost after kill " << i;
        }
    }
    EXPECT_GT(killed, 0);
}

TEST(CrashSafety, KilledDuringAMulticartBuildLeavesTheOldOrTheNewImageAndInfoFile) {
    TempDir dir;
    const std::string database = dir.File("vcsbase.mdb");
    ASSERT_EQ(Cli({"db", "init", database}).exitStatus, 0);
    std::vector<std::string> roms;
    for (int i = 0; i < 3; ++i) {
        roms.push_back(dir.File("game" + std::to_string(i) + ".bin"));
        WriteFile(roms.back(), PatternImage(4096, std::uint8_t(40 + i)));
    }
    const std::string info = dir.File("games.mul");
    const std::string image = dir.File("multi.bin");
    // Arguments that write an info file listing the first count ROMs. --force is needed because
    // the file already exists in all but the first call.
    auto create = [&](std::size_t count) {
        std::vector<std::string> arguments{"multicart", "create", info,         "--type", "F8",
                                           "--image",   image,    "--database", database, "--force"};
        arguments.insert(arguments.end(), roms.begin(), roms.begin() + std::ptrdiff_t(count));
        return arguments;
    };
    const std::vector<std::string> build{"multicart", "build", info, "--database", database, "--force"};

    // The order matters: the info file and image with one ROM are read as the old state, then
    // those with three as the new. The info file is left in its new state, which the timed build
    // and the first pass rely on.
    ASSERT_EQ(Cli(create(1)).exitStatus, 0);
    const std::vector<std::uint8_t> oldInfo = ReadFileBytes(info);
    ASSERT_EQ(Cli({"multicart", "build", info, "--database", database}).exitStatus, 0);
    const std::vector<std::uint8_t> oldImage = ReadFileBytes(image);
    ASSERT_EQ(Cli(create(3)).exitStatus, 0);
    const std::vector<std::uint8_t> newInfo = ReadFileBytes(info);
    KillMoments moments(TimeOf([&] { ASSERT_EQ(Cli(build).exitStatus, 0); }));
    const std::vector<std::uint8_t> newImage = ReadFileBytes(image);
    // If both images were equal, the check in the loop could not tell an old file from a new one.
    ASSERT_NE(oldImage, newImage);

    int killed = 0;
    for (int i = 1; i <= kKills; ++i) {
        // Puts the old image back, so that an early kill must leave exactly this one and a
        // finished build must have replaced it.
        WriteFile(image, oldImage);
        killed += RunAndKill(TESSALAND_CLI_PATH, build, dir.Path().string(), moments.Next()).killed;
        const std::vector<std::uint8_t> now = ReadFileBytes(image);
        ASSERT_TRUE(now == oldImage || now == newImage)
            << "a mixed image of " << now.size() << " bytes, kill " << i;
        ASSERT_EQ(IntegrityOf(database), "ok") << "after kill " << i;

        // The info file rewritten with the other selection.
        const bool toNew = i % 2 == 0;
        // The starting content is always the opposite of what create will write: even passes go
        // from one ROM to three, odd passes from three to one.
        WriteFile(info, toNew ? oldInfo : newInfo);
        RunAndKill(TESSALAND_CLI_PATH, create(toNew ? 3 : 1), dir.Path().string(), moments.Next());
        const std::vector<std::uint8_t> infoNow = ReadFileBytes(info);
        ASSERT_TRUE(infoNow == oldInfo || infoNow == newInfo) << "a mixed info file, kill " << i;
        // The next build reads this file and is compared with newImage, so the three-ROM version
        // has to be back in place.
        WriteFile(info, newInfo);
    }
    EXPECT_GT(killed, 0);

    // What the kills left half written is cleared away by the next writes of the same files.
    ASSERT_EQ(Cli(build).exitStatus, 0);
    ASSERT_EQ(Cli(create(3)).exitStatus, 0);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().filename().string().find(".new") != std::string::npos)
            left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{});
}

// One simulated cartridge serves the whole test, so its flash carries over from kill to kill, and
// each pass compares the record in LastImage.bin with what the flash really holds.
TEST(CrashSafety, KilledDuringADownloadLeavesARecordThatClaimsNothingUntrue) {
    SimulatedCartridge cart;
    TempDir dir;
    const std::string database = dir.File("vcsbase.mdb");
    ASSERT_EQ(Cli({"db", "init", database}).exitStatus, 0);
    const std::string first = dir.File("first.bin"), second = dir.File("second.bin");
    WriteFile(first, PatternImage(8192, 1));
    WriteFile(second, PatternImage(8192, 2));
    // The callers pass the temporary folder as the working folder, and that is where LastImage.bin
    // is then read.
    auto download = [&](const std::string& rom) {
        return std::vector<std::string>{"download",      rom,      "--scheme",        "F8",
                                        "--incremental", "--port", cart.DevicePath(), "--database",
                                        database};
    };
    KillMoments moments(TimeOf([&] { ASSERT_EQ(Cli(download(first), dir.Path().string()).exitStatus, 0); }));

    int killed = 0;
    for (int i = 1; i <= kKills; ++i) {
        // The timed run ended with the first image, so pass 1 sends the second and the images then
        // alternate. Sending the same one again would leave an incremental download little to do.
        killed += RunAndKill(TESSALAND_CLI_PATH, download(i % 2 ? second : first), dir.Path().string(),
                             moments.Next())
                      .killed;
        // The record must have its full 512 KiB after every kill; a shorter file would mean a
        // write was cut off.
        ASSERT_EQ(ReadFileBytes(dir.File("LastImage.bin")).size(), 524288u) << "kill " << i;
        ASSERT_EQ(FalseLastImageClaims(dir.Path().string(), cart.Flash()), std::vector<int>{})
            << "kill " << i;
    }
    EXPECT_GT(killed, 0);
    // The record is still of use: an incremental download started right after all this (a frame the
    // last kill cut in half still held by the cartridge) sends what differs and ends well.
    const ProgramResult last = Cli(download(second), dir.Path().string());
    EXPECT_EQ(last.exitStatus, 0) << last.out << last.err;
    ASSERT_EQ(FalseLastImageClaims(dir.Path().string(), cart.Flash()), std::vector<int>{})
        << last.out << last.err;
}
