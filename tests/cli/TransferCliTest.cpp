// tessaland-cli download and verify, run as a user would, against a simulated cartridge and (in a
// build with the database) a real database file, in a working directory of their own.
#include "catalogue/SchemeCatalogue.h"
#ifdef TESSALAND_WITH_DATABASE
#include "catalogue/RomDatabase.h"
#include "catalogue/RomFingerprint.h"
#endif
#include "support/FakeMessageBox.h"
#include "support/RunProgram.h"
#include "support/SimulatedCartridge.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

struct TransferCli : testing::Test {
    ProgramResult Cli(std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--port", cart.DevicePath()});
#ifdef TESSALAND_WITH_DATABASE
        arguments.insert(arguments.end(), {"--database", database});
#endif
        return RunProgram(TESSALAND_CLI_PATH, arguments, dir.Path().string());
    }
    std::vector<std::uint8_t> Rom(std::size_t size) {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = std::uint8_t(i * 31 + i / 256);
        WriteFile(rom, bytes);
        return bytes;
    }
    std::vector<int> WrittenDeviceCodes() const {
        std::vector<int> codes;
        for (const LoggedFrame& frame : cart.Frames())
            if (frame.operation == "write")
                codes.push_back(frame.deviceCode);
        return codes;
    }

    TempDir dir;
    SimulatedCartridge cart;
    std::string database = dir.File("vcsbase.mdb");
    std::string rom = dir.File("game.bin");
};

// A build without the database identifies by the file alone: nothing is written back, and it
// knows no --database.
TEST_F(TransferCli, DownloadVerifiesAndWritesBackWhereTheBuildHasTheDatabase) {
#ifdef TESSALAND_WITH_DATABASE
    constexpr bool withDatabase = true;
    RomDatabase::Create(database);
#else
    constexpr bool withDatabase = false;
#endif
    const auto image = Rom(8192);
    const ProgramResult result = Cli({"download", rom, "--verify"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;

    const std::vector<std::string> lines = SplitLines(result.out);
    EXPECT_EQ(lines.front() == "Data stored.", withDatabase) << result.out;
    EXPECT_NE(std::ranges::find(lines, "Downloading: 8192 Bytes Sent."), lines.end());
    EXPECT_NE(std::ranges::find(lines, "Download complete. 8192 Bytes sent."), lines.end());
    EXPECT_EQ(lines.back(), "8192 Bytes read. Verify OK.");
    // Without --scheme and without a database type the size decides: 8192 bytes give position 2.
    const auto codes = WrittenDeviceCodes();
    ASSERT_EQ(codes.size(), 32u);
    EXPECT_TRUE(
        std::ranges::all_of(codes, [](int code) { return code == SchemeCatalogue::DeviceCodeFor(2); }));
    const auto lastImage = ReadFileBytes(dir.File("LastImage.bin"));
    ASSERT_EQ(lastImage.size(), 524288u);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), lastImage.begin()));

#ifdef TESSALAND_WITH_DATABASE
    // The write-back added the file's row.
    RomDatabase opened;
    FakeMessageBox messages;
    ASSERT_EQ(opened.Open(database, messages), DatabaseOpenOutcome::Writable);
    const std::array columns{RomColumn::Name};
    EXPECT_TRUE(opened.Lookup(FingerprintFile(rom), columns).has_value());
#else
    EXPECT_FALSE(std::filesystem::exists(database));
    const ProgramResult refused = Cli({"verify", rom, "--database", database});
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_NE(refused.err.find("unknown option --database"), std::string::npos) << refused.err;
#endif
}

TEST_F(TransferCli, AnIncrementalDownloadSendsOnlyWhatChangedAndTheSchemeComesFromTheCommandLine) {
    Rom(16384);
    ASSERT_EQ(Cli({"download", rom, "--scheme", "f6sc"}).exitStatus, 0);
    ASSERT_EQ(cart.WrittenSectors().size(), 64u);

    const ProgramResult again = Cli({"download", rom, "--incremental", "--scheme", "f6sc"});
    EXPECT_EQ(again.exitStatus, 0) << again.err;
    EXPECT_EQ(SplitLines(again.out).back(), "Download complete. 16384 Bytes sent.");
    EXPECT_EQ(cart.WrittenSectors().size(), 65u);
    const int f6sc = SchemeCatalogue::PositionForType("F6SC").value();
    EXPECT_EQ(WrittenDeviceCodes().back(), SchemeCatalogue::DeviceCodeFor(f6sc));
}

TEST_F(TransferCli, VerifyEndsWithTheResultAndItsExitStatus) {
    Rom(4096);
    ASSERT_EQ(Cli({"download", rom}).exitStatus, 0);
    ProgramResult verify = Cli({"verify", rom});
    EXPECT_EQ(verify.exitStatus, 0) << verify.err;
    EXPECT_EQ(SplitLines(verify.out).back(), "4096 Bytes read. Verify OK.");

    auto changed = ReadFileBytes(rom);
    changed[700] ^= 0xFF;
    WriteFile(rom, changed);
    verify = Cli({"verify", rom});
    EXPECT_EQ(verify.exitStatus, 1);
    EXPECT_EQ(SplitLines(verify.out).back(), "Verify Error at sector 2.");
    EXPECT_TRUE(cart.WrittenSectors().size() == 16u);
}

TEST_F(TransferCli, FailuresAndWrongUsage) {
    Rom(4097);
    ProgramResult result = Cli({"download", rom, "--scheme", "4K"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("Error.: Please choose a valid bankswitching scheme before downloading."),
              std::string::npos);

    result = Cli({"download", dir.File("missing.bin")});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(SplitLines(result.out).back(), "File Not Found.");
    EXPECT_TRUE(cart.WrittenSectors().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.File("LastImage.bin")));

    result =
        RunProgram(TESSALAND_CLI_PATH, {"download", rom, "--port", dir.File("none")}, dir.Path().string());
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(result.out, "Morravine Cartridge Not Found.\n");
    EXPECT_EQ(RunProgram(TESSALAND_CLI_PATH, {"verify", rom, "--port", dir.File("none")}).exitStatus, 3);

    EXPECT_EQ(Cli({"download", rom, "--retries", "4"}).exitStatus, 2);
    EXPECT_EQ(Cli({"download"}).exitStatus, 2);
    EXPECT_EQ(Cli({"verify", rom, "--incremental"}).exitStatus, 2);
}

} // namespace
