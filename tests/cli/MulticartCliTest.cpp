// tessaland-cli multicart, run as a user would: create an info file, show it, build the image and
// download it to a simulated cartridge with its multicart scheme, all against a real database.
#include "catalogue/RomFingerprint.h"
#include "database/RomDatabase.h"
#include "support/RunProgram.h"
#include "support/SimulatedCartridge.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Each test gets its own temporary folder with a new database in it, so info files, images and
// registered rows never carry over from one test to the next.
struct MulticartCli : testing::Test {
    void SetUp() override { RomDatabase::Create(database); }

    // Runs the program with the test's folder as its working directory. Names without a folder,
    // such as "Games" or "Multi", are therefore expected under dir.File.
    ProgramResult Cli(const std::vector<std::string>& arguments) {
        return RunProgram(TESSALAND_CLI_PATH, arguments, dir.Path().string());
    }
    // Writes a file whose byte i is seed + i * 13 modulo 256 and returns its full path. Seed 1
    // gives 1, 14, 27 and so on. Two different seeds differ at every offset, so ROMs of one size
    // never have the same content. Size 0 gives an empty file.
    std::string Rom(const std::string& name, std::size_t size, std::uint8_t seed) {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = std::uint8_t(seed + i * 13);
        const std::string path = dir.File(name);
        WriteFile(path, bytes);
        return path;
    }

    TempDir dir;
    // Initialised from dir, so it has to stay declared after it: members are built in the order of
    // their declaration.
    std::string database = dir.File("vcsbase.mdb");
};

TEST_F(MulticartCli, CreateShowBuildAndDownload) {
    const std::string duel = Rom("Duel.bin", 4096, 1);
    const std::string big = Rom("big.bin", 16384, 2);
    const std::string sky = Rom("Sky-Hop.bin", 2048, 3);
    const std::string image = dir.File("out/Multi.bin");
    // The image's folder has to exist before build runs, which refuses a path whose folder is
    // missing; see BuildRefusalsAndUsage.
    std::filesystem::create_directory(dir.File("out"));

    // The name has no extension and no folder, and the result is Games.MUL in the working
    // directory. A ROM of the wrong size is left out with a note, yet the exit status stays 0,
    // unlike for a ROM that cannot be read.
    ProgramResult create = Cli({"multicart", "create", "Games", "--type", "f8", "--image", image, "--tv",
                                "NTSC", "--database", database, duel, big, sky});
    ASSERT_EQ(create.exitStatus, 0) << create.err;
    const std::string info = dir.File("Games.MUL");
    EXPECT_EQ(create.out, info + "\n");
    EXPECT_EQ(create.err, "Could not add 1 File(s) with a wrong file size (big.bin).\n");

    // The same info file again, now with another type and without --force. The show further down
    // still expects F8 and both ROMs, so the refusal must leave the file as it was.
    create = Cli({"multicart", "create", info, "--type", "4K", "--image", image, "--database", database});
    EXPECT_EQ(create.exitStatus, 1);
    EXPECT_EQ(create.err, "tessaland-cli: will not overwrite " + info + " (use --force)\n");

    // No name at all: ".MUL" in the working directory, as Save names it.
    const ProgramResult unnamed =
        Cli({"multicart", "create", "", "--type", "4K", "--image", image, "--database", database});
    EXPECT_EQ(unnamed.out, dir.File(".MUL") + "\n");
    EXPECT_TRUE(std::filesystem::exists(dir.File(".MUL")));

    const ProgramResult show = Cli({"multicart", "show", info});
    ASSERT_EQ(show.exitStatus, 0) << show.err;
    // The rejected big.bin leaves no gap: Sky-Hop.bin, third on the command line, takes row 2.
    // Menu names are the file names in capitals without their extension.
    EXPECT_EQ(SplitLines(show.out), (std::vector<std::string>{"Type: F8", "Image: " + image, "TV: NTSC",
                                                              "1\tDUEL\t" + duel, "2\tSKY-HOP\t" + sky}));

    const ProgramResult build = Cli({"multicart", "build", info, "--database", database});
    ASSERT_EQ(build.exitStatus, 0) << build.err;
    EXPECT_EQ(build.err,
              "tessaland-cli: :-): The multicart image was created and registered in database !\n");
    // Computed by the test from the file on disk, so the fingerprint that build prints is checked
    // against what it really wrote.
    const std::string fingerprint = FingerprintFile(image);
    EXPECT_EQ(SplitLines(build.out), (std::vector<std::string>{"MD5: " + fingerprint, "Size: 24576 Bytes."}));
    // The image is larger than its ROMs: they hold 4096 + 2048 = 6144 bytes together, the image
    // 24576, which is three times 8192.
    EXPECT_EQ(std::filesystem::file_size(image), 24576u);
    // Offset 0x17FE lies in the second 4096 bytes of the image. at() throws if the image is too
    // short, where operator[] would read past the end.
    EXPECT_EQ(ReadFileBytes(image).at(0x1000 + 0x7FE), 0x80);

    SimulatedCartridge cart;
    // No --scheme is given, so the program has to find the multicart scheme itself, after build
    // has reported the image as registered in this same database.
    const ProgramResult download =
        Cli({"download", image, "--database", database, "--port", cart.DevicePath(), "--verify"});
    ASSERT_EQ(download.exitStatus, 0) << download.err << download.out;
    EXPECT_EQ(LastLine(download.out), "24576 Bytes read. Verify OK.");
    // Each write frame carries a device code of its own, so every one is checked and not just the
    // first. Frames of other operations are skipped.
    for (const LoggedFrame& frame : cart.Frames())
        if (frame.operation == "write") {
            EXPECT_EQ(frame.deviceCode, 7); // F8 Multicart
        }
}

// ROMs named on the command line that cannot be read are named with their cause, never summed up as
// "All files were added without errors."; the readable ones still take their rows.
TEST_F(MulticartCli, CreateNamesRomsThatCannotBeRead) {
    const std::string duel = Rom("Duel.bin", 4096, 1);
    const std::string empty = Rom("empty.bin", 0, 0);
    // A shell that finds no match for a pattern hands it on as it stands. The roms folder is never
    // made here, so the path has to come back unchanged in the error.
    const std::string missing = dir.File("roms/*.BIN");
    const std::string folder = dir.File("folder");
    std::filesystem::create_directory(folder);

    // Unreadable names stand both before and after the readable one, so a loop that stopped at the
    // first failure would lose duel or the later messages. The errors follow the order of the
    // arguments, with the count last.
    const ProgramResult create =
        Cli({"multicart", "create", "Games", "--type", "4K", "--image", dir.File("Multi.bin"), "--database",
             database, missing, duel, folder, empty});
    EXPECT_EQ(create.exitStatus, 1);
    EXPECT_EQ(
        SplitLines(create.err),
        (std::vector<std::string>{"tessaland-cli: cannot read " + missing + ": No such file or directory",
                                  "tessaland-cli: cannot read " + folder + ": Is a directory",
                                  "tessaland-cli: cannot read " + empty + ": the file is empty",
                                  "Could not add 3 File(s) that cannot be read."}));
    // The info file is written although create ended with 1, and duel takes row 1 because the
    // missing file before it uses up no row. Without --tv the standard is PAL.
    const ProgramResult show = Cli({"multicart", "show", dir.File("Games.MUL")});
    EXPECT_EQ(SplitLines(show.out), (std::vector<std::string>{"Type: 4K", "Image: " + dir.File("Multi.bin"),
                                                              "TV: PAL", "1\tDUEL\t" + duel}));
}

// More ROMs than the type has rows: the ones left over are named, not summed up as all added.
TEST_F(MulticartCli, CreateNamesRomsLeftOverWhenTheRowsRunOut) {
    // Options come first and the ROMs are appended after them, so the last elements of this vector
    // are the last ROMs. The error check below relies on that.
    std::vector<std::string> arguments{"multicart",         "create",     "Big",   "--type", "F4", "--image",
                                       dir.File("Big.bin"), "--database", database};
    // F4 has 15 rows, so of 17 ROMs game16 and game17 are left over. Each has the accepted size of
    // 4096 bytes, so only the lack of rows can keep one out.
    for (int i = 1; i <= 17; ++i)
        arguments.push_back(Rom("game" + std::to_string(i) + ".bin", 4096, std::uint8_t(i)));
    const ProgramResult create = Cli(arguments);
    EXPECT_EQ(create.exitStatus, 1);
    EXPECT_EQ(SplitLines(create.err),
              (std::vector<std::string>{"tessaland-cli: no free row for " + arguments[arguments.size() - 2],
                                        "tessaland-cli: no free row for " + arguments.back(),
                                        "Could not add 2 File(s): every row is taken."}));
    const ProgramResult show = Cli({"multicart", "show", dir.File("Big.MUL")});
    // Three heading lines (Type, Image, TV) and one line for each of the 15 filled rows.
    EXPECT_EQ(SplitLines(show.out).size(), 3u + 15u);
}

// An image named without a folder is taken in the working directory, as the page's image box takes
// it, so that build can write it.
TEST_F(MulticartCli, AnImageNamedWithoutAFolderIsBuiltInTheWorkingDirectory) {
    const std::string duel = Rom("Duel.bin", 4096, 1);
    ASSERT_EQ(Cli({"multicart", "create", "Games", "--type", "4K", "--image", "Multi", "--database", database,
                   duel})
                  .exitStatus,
              0);
    const ProgramResult show = Cli({"multicart", "show", dir.File("Games.MUL")});
    EXPECT_EQ(SplitLines(show.out).at(1), "Image: " + dir.File("Multi.BIN"));
    const ProgramResult build = Cli({"multicart", "build", dir.File("Games.MUL"), "--database", database});
    EXPECT_EQ(build.exitStatus, 0) << build.err;
    // 4096 bytes for the menu and 4096 for Duel. The next test shows that a menu alone takes 4096.
    EXPECT_EQ(std::filesystem::file_size(dir.File("Multi.BIN")), 8192u);
}

// A selection without ROMs is saved, so that its rows can be filled on the page later, but build
// refuses it as the page disables Create, with the page's text, and writes no image.
TEST_F(MulticartCli, AnEmptySelectionIsSavedButNotBuilt) {
    // Twice the 4096 bytes that the 4K type takes, so this ROM is rejected for its size and the
    // selection stays empty.
    const std::string tooBig = Rom("big.bin", 8192, 1);
    const std::string image = dir.File("Multi.bin");
    // Expected from both commands: create gives it as a hint and ends with 0, build gives it as
    // its error and ends with 1.
    const std::string noRomsYet =
        "Before you can create a multicart image, you have to select at least one ROM !";
    struct Case {
        const char* name;
        std::vector<std::string> roms;
        // The line expected before the hint about missing ROMs; empty when no such line is
        // expected.
        std::string firstErrorLine;
    };
    for (const Case& c :
         {Case{"no ROMs named", {}, ""},
          Case{"none fits", {tooBig}, "Could not add 1 File(s) with a wrong file size (big.bin)."}}) {
        SCOPED_TRACE(c.name);
        // --force is needed because both cases write Empty.MUL, and the second would otherwise be
        // refused for the file the first one left.
        std::vector<std::string> arguments{"multicart", "create", "Empty",      "--type", "4K",
                                           "--image",   image,    "--database", database, "--force"};
        arguments.insert(arguments.end(), c.roms.begin(), c.roms.end());
        const ProgramResult create = Cli(arguments);
        const std::string info = dir.File("Empty.MUL");
        EXPECT_EQ(create.exitStatus, 0) << create.err;
        EXPECT_EQ(create.out, info + "\n");
        std::vector<std::string> err{"tessaland-cli: " + info + " has no ROMs yet. " + noRomsYet};
        if (!c.firstErrorLine.empty())
            err.insert(err.begin(), c.firstErrorLine);
        EXPECT_EQ(SplitLines(create.err), err);
        // Only the three heading lines: an empty row is not shown.
        EXPECT_EQ(SplitLines(Cli({"multicart", "show", info}).out).size(), 3u);

        // Runs without --force while no image exists yet, so the missing ROMs are the only reason
        // left for the refusal.
        const ProgramResult build = Cli({"multicart", "build", info, "--database", database});
        EXPECT_EQ(build.exitStatus, 1);
        EXPECT_EQ(build.out, "");
        EXPECT_EQ(build.err, "tessaland-cli: " + noRomsYet + "\n");
        EXPECT_FALSE(std::filesystem::exists(image));
    }

    // Menu names count as content on the page too: the image is the menu alone.
    const std::string named = dir.File("named.mul");
    // Written by hand with a Menu001 entry and no File001, a name whose ROM is still to come.
    WriteFile(named, "[IMAGES]\r\nTYPE=0\r\nBINPATH=" + image + "\r\nMenu001=LATER\r\n");
    const ProgramResult build = Cli({"multicart", "build", named, "--database", database});
    EXPECT_EQ(build.exitStatus, 0) << build.err;
    EXPECT_EQ(std::filesystem::file_size(image), 4096u);
}

TEST_F(MulticartCli, BuildRefusalsAndUsage) {
    const std::string info = dir.File("bad.mul");
    // Two things are wrong at once: the image's folder does not exist and neither does the ROM.
    // The error expected below names only the path, which fixes that the path is reported ahead of
    // missing ROMs.
    WriteFile(info, "[IMAGES]\r\nTYPE=0\r\nBINPATH=" + dir.File("missing/x.bin") +
                        "\r\nFile001=" + dir.File("gone.bin") + "\r\nMenu001=GONE\r\n");
    const ProgramResult build = Cli({"multicart", "build", info, "--database", database});
    EXPECT_EQ(build.exitStatus, 1);
    EXPECT_EQ(build.out, "");
    EXPECT_EQ(build.err, "tessaland-cli: Invalid Path: The Path for the Multicart Image is not valid. "
                         "Binary could not be written.\n");

    // An info file that is not there is a failure of the job and gives 1. The calls after it are
    // wrong usage and give 2: an unknown type, a missing --image and an unknown subcommand.
    EXPECT_EQ(Cli({"multicart", "show", dir.File("none.mul")}).exitStatus, 1);
    EXPECT_EQ(Cli({"multicart", "create", "x.mul", "--type", "F5", "--image", "x.bin"}).exitStatus, 2);
    EXPECT_EQ(Cli({"multicart", "create", "x.mul", "--type", "F8"}).exitStatus, 2);
    EXPECT_EQ(Cli({"multicart", "frobnicate"}).exitStatus, 2);
    // Both refused create calls named this file, and neither may leave one behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.mul")));
}

// A .mul from someone else, run from another folder: relative ROM paths that name nothing there,
// a BINPATH without a folder, an image that is not the build's own. Files not ours stay as they were.
TEST_F(MulticartCli, BuildWritesOnlyItsOwnImageAndNothingWhenRomsAreMissing) {
    std::filesystem::create_directories(dir.File("carts"));
    std::filesystem::create_directories(dir.File("elsewhere"));
    const std::string duel = Rom("Duel.bin", 4096, 1);
    const std::string info = dir.File("carts/games.mul");
    const std::string image = dir.File("carts/out.bin");
    // Starts build in the folder elsewhere, so a relative path resolved against the working
    // directory would miss the files beside the info file. Extra options such as --force go at the
    // end.
    const auto build = [&](std::vector<std::string> extra = {}) {
        std::vector<std::string> arguments{"multicart", "build", info, "--database", database};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return RunProgram(TESSALAND_CLI_PATH, arguments, dir.File("elsewhere"));
    };

    // BINPATH without a folder lies beside the .mul.
    WriteFile(info, "[IMAGES]\r\nTYPE=0\r\nBINPATH=out.bin\r\nMenu001=DUEL\r\nFile001=" + duel + "\r\n");
    ProgramResult built = build();
    ASSERT_EQ(built.exitStatus, 0) << built.err;
    // Kept as the reference for the rest of the test: the failed builds must leave exactly these
    // bytes, and the last forced build must produce them again.
    const std::vector<std::uint8_t> good = ReadFileBytes(image);
    ASSERT_EQ(good.size(), 8192u);

    // Built before: not replaced without --force.
    built = build();
    EXPECT_EQ(built.exitStatus, 1);
    EXPECT_EQ(built.err,
              "tessaland-cli: Error.: The file " + image +
                  " exists already; no multicart image was written.\ntessaland-cli: --force replaces it\n");

    // Missing ROMs: nothing written, the good image kept, even with --force.
    WriteFile(info, "[IMAGES]\r\nTYPE=0\r\nBINPATH=out.bin\r\nMenu001=DUEL\r\nFile001=" + duel +
                        "\r\nMenu002=SKY\r\nFile002=Sky-Hop.bin\r\nMenu003=GONE\r\nFile003=" +
                        dir.File("gone.bin") + "\r\n");
    built = build({"--force"});
    EXPECT_EQ(built.exitStatus, 1);
    EXPECT_EQ(built.out, "");
    // A relative ROM path that is not found is named as the info file writes it, an absolute one
    // in full. Duel exists, so the count is 2 and not 3.
    EXPECT_EQ(built.err,
              "tessaland-cli: File not found.: Could not find Image Sky-Hop.bin\nCould not find Image " +
                  dir.File("gone.bin") + "\n2 ROMs could not be found; no multicart image was written.\n");
    EXPECT_EQ(ReadFileBytes(image), good);

    // A link at the image path: refused, and what it names stays as it was.
    const std::string victim = Rom("victim.txt", 100, 5);
    // Relative to the folder of the info file, carts, so ../link.bin is link.bin in the test's own
    // folder. The error names it in that resolved form.
    WriteFile(info, "[IMAGES]\r\nTYPE=0\r\nBINPATH=../link.bin\r\nMenu001=DUEL\r\nFile001=" + duel + "\r\n");
    std::filesystem::create_symlink(victim, dir.File("link.bin"));
    built = build({"--force"});
    EXPECT_EQ(built.exitStatus, 1);
    EXPECT_EQ(SplitLines(built.err).front(), "tessaland-cli: Error.: " + dir.File("link.bin") +
                                                 " is not a regular file; no multicart image was written.");
    EXPECT_EQ(ReadFileBytes(victim).size(), 100u);
    // The link itself has to survive too: a build that replaced it with a new file would leave the
    // victim whole and still destroy something that is not its own.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.bin")));

    // Forced over its own image it builds.
    WriteFile(info, "[IMAGES]\r\nTYPE=0\r\nBINPATH=out.bin\r\nMenu001=DUEL\r\nFile001=" + duel + "\r\n");
    EXPECT_EQ(build({"--force"}).exitStatus, 0);
    // The same selection gives the same bytes, so a rebuild can be compared with the first image
    // directly.
    EXPECT_EQ(ReadFileBytes(image), good);
}

// --force replaces an image, never the build's own input: a BINPATH that names one of the selection's
// ROMs, the info file itself or the ROM database (hand-written, or from someone else) writes nothing
// and keeps them all.
TEST_F(MulticartCli, ForcedBuildNeverWritesOverItsOwnRomsOrInfoFile) {
    const std::string duel = Rom("Duel.bin", 4096, 1);
    const std::string sky = Rom("Sky-Hop.bin", 2048, 3);
    const std::string info = dir.File("games.mul");
    // binPath is the text put into the info file, named the full path the error has to give for
    // it, and what the reason that follows.
    struct Case {
        std::string binPath;
        std::string named;
        std::string what;
    };
    // The same file is reached through different spellings: absolute, relative to the info file,
    // and by leaving the folder and coming back in. "./../NAME/Duel.bin" ends at Duel.bin again,
    // so comparing the paths as plain text would not recognise it.
    const std::vector<Case> cases{
        {duel, duel, "a ROM of this selection"},
        {"Sky-Hop.bin", sky, "a ROM of this selection"},
        {"./../" + dir.Path().filename().string() + "/Duel.bin", duel, "a ROM of this selection"},
        {"games.mul", info, "the info file itself"},
        {"vcsbase.mdb", database, "the ROM database"},
    };
    for (const Case& c : cases) {
        const std::string text = "[IMAGES]\r\nTYPE=0\r\nBINPATH=" + c.binPath +
                                 "\r\nMenu001=DUEL\r\nFile001=" + duel +
                                 "\r\nMenu002=SKY\r\nFile002=Sky-Hop.bin\r\n";
        // Written anew for each case, since BINPATH changes. In the "games.mul" case this file is
        // also the image's target, so text doubles as its expected content afterwards.
        WriteFile(info, text);
        const std::vector<std::uint8_t> duelBefore = ReadFileBytes(duel);
        const std::vector<std::uint8_t> skyBefore = ReadFileBytes(sky);
        const std::vector<std::uint8_t> databaseBefore = ReadFileBytes(database);
        // With --force the refusal for an existing file no longer applies, so only the check for
        // the build's own input can stop these.
        const ProgramResult built = Cli({"multicart", "build", info, "--database", database, "--force"});
        EXPECT_EQ(built.exitStatus, 1) << c.binPath;
        EXPECT_EQ(built.out, "") << c.binPath;
        EXPECT_EQ(built.err, "tessaland-cli: Error.: " + c.named + " is " + c.what +
                                 "; no multicart image was written.\n")
            << c.binPath;
        EXPECT_EQ(ReadFileBytes(duel), duelBefore) << c.binPath;
        EXPECT_EQ(ReadFileBytes(sky), skyBefore) << c.binPath;
        EXPECT_EQ(ReadFileBytes(info), std::vector<std::uint8_t>(text.begin(), text.end())) << c.binPath;
        EXPECT_EQ(ReadFileBytes(database), databaseBefore) << c.binPath;
    }
}

// create stores full ROM paths, writes a forced file anew, and names a ROM path it cannot keep.
TEST_F(MulticartCli, CreateStoresFullPathsFreshFilesAndRefusesLineBreaks) {
    std::filesystem::create_directories(dir.File("roms"));
    std::vector<std::string> arguments{"multicart", "create", "Games",      "--type", "F6",
                                       "--image",   "Multi",  "--database", database};
    // The ROMs are written under the test's folder but named relative to it, so create has to
    // complete the paths itself. F6 takes 20 rows, more than the 15 of F4, which matters for the
    // forced rewrite below.
    for (int i = 1; i <= 20; ++i) {
        Rom("roms/game" + std::to_string(i) + ".bin", 4096, std::uint8_t(i));
        arguments.push_back("roms/game" + std::to_string(i) + ".bin");
    }
    ASSERT_EQ(Cli(arguments).exitStatus, 0);
    const std::string info = dir.File("Games.MUL");
    const std::vector<std::string> shown = SplitLines(Cli({"multicart", "show", info}).out);
    ASSERT_EQ(shown.size(), 3u + 20u);
    // Index 3 is the first row after the three heading lines.
    EXPECT_EQ(shown[3], "1\tGAME1\t" + dir.File("roms/game1.bin"));
    // Built from another folder, the ROMs are found.
    const ProgramResult built = RunProgram(
        TESSALAND_CLI_PATH, {"multicart", "build", info, "--database", database}, dir.File("roms"));
    EXPECT_EQ(built.exitStatus, 0) << built.err;

    // Replaces a list of 20 ROMs by one of a type with only 15 rows. Writing over single entries
    // of the old file would leave File016 to File020 behind.
    ASSERT_EQ(Cli({"multicart", "create", "Games", "--type", "F4", "--image", "Multi", "--database", database,
                   "--force", "roms/game1.bin"})
                  .exitStatus,
              0);
    // The raw text is searched because show leaves out empty rows and could not tell an empty
    // entry from a missing one.
    const std::vector<std::uint8_t> bytes = ReadFileBytes(info);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("File016"), std::string::npos);
    EXPECT_EQ(text.find("File020"), std::string::npos);
    // Unused rows of the type are written out as empty entries, up to its last row, 15.
    EXPECT_NE(text.find("File015=\r\n"), std::string::npos);
    EXPECT_EQ(SplitLines(Cli({"multicart", "show", info}).out).size(), 3u + 1u);

    // A line break is legal in a POSIX file name, but an info file holds one entry per line, so
    // the rest of the name would be read as a line of its own.
    const std::string broken = Rom("two\nlines.bin", 4096, 3);
    const ProgramResult refused = Cli({"multicart", "create", "Broken", "--type", "4K", "--image", "B",
                                       "--database", database, broken, dir.File("roms/game2.bin")});
    EXPECT_EQ(refused.exitStatus, 1);
    // The break is printed as a backslash and an n, which keeps the message on one line;
    // SplitLines would otherwise give an extra element. The other ROM still takes row 1.
    EXPECT_EQ(SplitLines(refused.err),
              (std::vector<std::string>{"tessaland-cli: cannot add " + dir.File("two\\nlines.bin") +
                                            ": its name holds a line break, which an info file cannot keep",
                                        "Could not add 1 File(s) that cannot be read."}));
    EXPECT_EQ(SplitLines(Cli({"multicart", "show", dir.File("Broken.MUL")}).out),
              (std::vector<std::string>{"Type: 4K", "Image: " + dir.File("B.BIN"), "TV: PAL",
                                        "1\tGAME2\t" + dir.File("roms/game2.bin")}));
}

} // namespace

namespace {

// The menu of an info file as a PNG picture: its size says the TV standard, its bytes change with
// the cursor; a number that is none, or an info file that is not there, is refused.
TEST_F(MulticartCli, PreviewWritesTheMenuAsAPngPicture) {
    const std::string duel = Rom("Duel.bin", 4096, 1);
    const std::string sky = Rom("Sky-Hop.bin", 2048, 2);
    ASSERT_EQ(Cli({"multicart", "create", "Games", "--type", "4K", "--image", dir.File("Multi.bin"), "--tv",
                   "NTSC", "--database", database, duel, sky})
                  .exitStatus,
              0);
    const std::string info = dir.File("Games.MUL");
    // Reads width and height straight from the file's header. Anything too short or without the
    // letters PNG in bytes 1 to 3 gives 0 by 0, which matches no expected size.
    const auto pictureSize = [](const std::string& path) {
        const std::vector<std::uint8_t> png = ReadFileBytes(path);
        // The height occupies bytes 20 to 23, so 24 bytes are the least that can be read without
        // running past the end.
        if (png.size() < 24 || std::string(png.begin() + 1, png.begin() + 4) != "PNG")
            return std::pair{0, 0};
        const auto number = [&](std::size_t at) {
            // PNG stores numbers with the highest byte first: the bytes 0, 0, 1, 64 give 1 * 256 +
            // 64 = 320.
            return int(png[at]) << 24 | int(png[at + 1]) << 16 | int(png[at + 2]) << 8 | int(png[at + 3]);
        };
        return std::pair{number(16), number(20)}; // IHDR's width and height
    };
    struct Case {
        std::vector<std::string> options;
        std::pair<int, int> size;
    };
    // Without --tv the NTSC of the info file applies and gives 192 lines; --tv PAL overrides it
    // and gives 228. The --down case has to stay last, because the comparison after the loop takes
    // the picture it leaves in menu.png.
    for (const Case& c :
         {Case{{}, {320, 192}}, Case{{"--tv", "PAL"}, {320, 228}}, Case{{"--down", "1"}, {320, 192}}}) {
        std::vector<std::string> arguments{"multicart", "preview", info, "--out", dir.File("menu.png")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramResult preview = Cli(arguments);
        ASSERT_EQ(preview.exitStatus, 0) << preview.err;
        EXPECT_EQ(preview.out, dir.File("menu.png") + "\n");
        EXPECT_EQ(pictureSize(dir.File("menu.png")), c.size);
    }
    const std::vector<std::uint8_t> moved = ReadFileBytes(dir.File("menu.png"));
    // Writes the picture again with the cursor at its starting place, over the file the loop left
    // and without needing --force.
    ASSERT_EQ(Cli({"multicart", "preview", info, "--out", dir.File("menu.png")}).exitStatus, 0);
    EXPECT_NE(ReadFileBytes(dir.File("menu.png")), moved) << "the cursor bar moved to the second entry";

    // A count that is no number, an unknown TV standard and a missing --out are wrong usage and
    // give 2. The info file that does not exist gives 1. No refused run may leave x.png behind.
    EXPECT_EQ(Cli({"multicart", "preview", info, "--out", dir.File("x.png"), "--down", "two"}).exitStatus, 2);
    EXPECT_EQ(Cli({"multicart", "preview", info, "--out", dir.File("x.png"), "--tv", "SECAM"}).exitStatus, 2);
    EXPECT_EQ(Cli({"multicart", "preview", info}).exitStatus, 2);
    const ProgramResult missing =
        Cli({"multicart", "preview", dir.File("none.mul"), "--out", dir.File("x.png")});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.png")));
}

} // namespace
