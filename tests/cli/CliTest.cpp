// Runs the built tessaland-cli as a user would and checks what it prints and how it exits.
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

ProgramResult Cli(const std::vector<std::string>& arguments) {
    return RunProgram(TESSALAND_CLI_PATH, arguments);
}

// The unreadable file stands in the middle, so the line for the empty file proves that the run
// continued. One failure is enough for exit status 1, while the readable files are still printed.
TEST(Cli, FingerprintPrintsEachFileAndGoesOnAfterAnUnreadableOne) {
    TempDir dir;
    const std::string abc = dir.File("abc.bin");
    const std::string empty = dir.File("empty.bin");
    const std::string missing = dir.File("missing.bin");
    WriteFile(abc, "abc");
    WriteFile(empty, "");

    const ProgramResult result = Cli({"fingerprint", abc, missing, empty});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "900150983CD24FB0D6963F7D28E17F72  " + abc + "\n" +
                              "D41D8CD98F00B204E9800998ECF8427E  " + empty + "\n");
    EXPECT_EQ(result.err, "tessaland-cli: cannot read " + missing + ": No such file or directory\n");

    EXPECT_EQ(Cli({"fingerprint", abc}).exitStatus, 0);
}

TEST(Cli, SchemesListsTheTableTabSeparated) {
    const ProgramResult result = Cli({"schemes"});
    EXPECT_EQ(result.exitStatus, 0);
    const std::vector<std::string> lines = SplitLines(result.out);
    ASSERT_EQ(lines.size(), 22u);
    // The six fields are position, label, type string, other accepted types, device code and
    // whether a change is stored. Without other types the fourth field stays empty, which gives
    // the two tabs in a row at position 13.
    EXPECT_EQ(lines[0], "0\t4K (None)   (2K/4K)\t4K\t2K,1K\t0\tno");
    EXPECT_EQ(lines[13], "13\t3E (3F with 32K RAM)   (8K-512K)\t3E\t\t15\tyes");
    EXPECT_EQ(lines[14], "14\tFA (CBS)   (12K)\tFA\tFASC\t5\tyes");
    EXPECT_EQ(lines[21], "21\tAR (Arcadia Supercharger)\tAR\t\t21\tno");
}

TEST(Cli, MenuNameShowsBlanksBetweenBrackets) {
    // The folder and extension go, letters become capitals, and the result fills exactly 13
    // places: "Garden Maze Runner" is cut after the R, and "[!]" shows as blanks.
    const ProgramResult result =
        Cli({"menu-name", "C:\\ROMS\\Garden Maze Runner.bin", "D:\\x\\Tank Duel [!].bin"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "[GARDEN MAZE R]\n[TANK DUEL    ]\n");
}

TEST(Cli, EncodeNamePrintsThirteenBytesPerName) {
    // An empty name is a valid argument and gives thirteen zeros; leaving the names out altogether
    // is wrong usage.
    const ProgramResult result = Cli({"encode-name", "DUEL", ""});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "105 25 60 0 0 0 0 0 0 0 0 0 20\n0 0 0 0 0 0 0 0 0 0 0 0 0\n");
}

TEST(Cli, HelpVersionAndWrongUsage) {
    const ProgramResult help = Cli({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    for (const char* command : {"fingerprint FILE...", "schemes", "menu-name PATH...", "encode-name NAME..."})
        EXPECT_NE(help.out.find(command), std::string::npos) << command;

    const ProgramResult version = Cli({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out, "tessaland-cli 1.06\n");

    // Covers a missing command, an unknown one, commands without their arguments and one argument
    // too many. All exit with 2, distinct from the 1 for an unreadable file.
    const std::vector<std::vector<std::string>> wrongUsages = {
        {}, {"no-such-command"}, {"fingerprint"}, {"menu-name"}, {"encode-name"}, {"schemes", "extra"}};
    for (const std::vector<std::string>& arguments : wrongUsages) {
        const ProgramResult result = Cli(arguments);
        EXPECT_EQ(result.exitStatus, 2) << (arguments.empty() ? "" : arguments[0]);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("usage: tessaland-cli"), std::string::npos);
    }
}

} // namespace
