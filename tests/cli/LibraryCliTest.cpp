// tessaland-cli scan: the Library's rows on the terminal, against real folders and a real database.
#include "catalogue/RomFingerprint.h"
#include "database/RomDatabase.h"
#include "support/FakeMessageBox.h"
#include "support/RunProgram.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs scan on a temporary folder tree with one ROM that has a row in the database, one that has
// none, and a text file. The output is compared with rows built from fingerprints computed in the
// test process, and the options are then varied on the same files.
ProgramResult Cli(const std::vector<std::string>& arguments) {
    return RunProgram(TESSALAND_CLI_PATH, arguments);
}

TEST(LibraryCli, ScanPrintsOneTabSeparatedRowPerFileAndTheUnknownOnesAlone) {
    TempDir dir;
    ScopedEnvironment environment;
    // The child process inherits this setting, so the cache starts empty and stays in the
    // temporary folder instead of the user's own.
    environment.Set("XDG_CACHE_HOME", dir.File("cache"));
    std::filesystem::create_directories(dir.Path() / "roms" / "Atari");
    const std::string known = dir.File("roms/Atari/combat.bin");
    const std::string unknown = dir.File("roms/homebrew.a26");
    WriteFile(known, std::string(8192, 'c'));
    WriteFile(unknown, std::string(2048, 'h'));
    WriteFile(dir.File("roms/readme.txt"), std::string("not a ROM"));
    const std::string database = dir.File("vcsbase.mdb");
    RomDatabase::Create(database);
    {
        // The block closes the database before the first scan, since an open RomDatabase keeps
        // other processes out.
        FakeMessageBox messages;
        RomDatabase open;
        open.Open(database, messages);
        open.Store(FingerprintFile(known), std::vector<ColumnValue>{{RomColumn::Name, "Combat\tTank"},
                                                                    {RomColumn::Manufacturer, "Atari"},
                                                                    {RomColumn::Type, "F8SC"}});
    }

    // The tab stored in the name comes out as a space, because a tab separates the columns.
    const std::string knownRow =
        known + "\t" + FingerprintFile(known) + "\t8192\tF8SC (database)\tCombat Tank\tAtari";
    // This file has no row, so its size decides the scheme, and the empty name and manufacturer
    // still leave their tabs: both rows have six columns.
    const std::string unknownRow = unknown + "\t" + FingerprintFile(unknown) + "\t2048\t4K (size)\t\t";
    for (int run = 0; run < 2; ++run) { // the second run takes the fingerprints from the cache
        const ProgramResult scan = Cli({"scan", dir.File("roms"), "--database", database});
        EXPECT_EQ(scan.exitStatus, 0) << scan.err;
        EXPECT_EQ(SplitLines(scan.out), (std::vector<std::string>{knownRow, unknownRow}));
    }
    EXPECT_TRUE(std::filesystem::exists(dir.File("cache/tessaland/fingerprints.tsv")));

    const ProgramResult unknownOnly = Cli({"scan", dir.File("roms"), "--database", database, "--unknown"});
    EXPECT_EQ(SplitLines(unknownOnly.out), std::vector<std::string>{unknownRow});

    const ProgramResult everyFile =
        Cli({"scan", dir.File("roms"), "--database", database, "--unknown", "--extensions", "*"});
    // The star lets readme.txt in beside homebrew.a26, while combat.bin has a row and stays out.
    EXPECT_EQ(SplitLines(everyFile.out).size(), 2u);

    // A folder that is not there is named; the others are still listed.
    const ProgramResult missing =
        Cli({"scan", dir.File("nothing"), dir.File("roms"), "--database", database});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_EQ(missing.err, "tessaland-cli: no folder: " + dir.File("nothing") + "\n");
    EXPECT_EQ(SplitLines(missing.out).size(), 2u);

    EXPECT_EQ(Cli({"scan"}).exitStatus, 2);
}

} // namespace
