// The Windows tessaland-cli.exe under Wine against the native simulated cartridge: Wine maps COM1 to
// the simulator's pseudo-terminal, and the frames, the flash and the outputs must be those the
// native tool gives, and a database the Windows build writes must open natively. Needs
// TESSALAND_WINDOWS_BUILD (the cross build folder, whose wine-prefix is used); scripts/test sets it when Wine
// can start.
#include "catalogue/RomFingerprint.h"
#include "database/RomDatabase.h"
#include "support/FakeMessageBox.h"
#include "support/RunProgram.h"
#include "support/SimulatedCartridge.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

struct WineSerial : testing::Test {
    void SetUp() override {
        const char* build = std::getenv("TESSALAND_WINDOWS_BUILD");
        if (!build || !*build)
            GTEST_SKIP() << "TESSALAND_WINDOWS_BUILD is not set: no Windows build to run under Wine";
        windowsBuild = build;
        // A value meant for the native tools; the Windows run must not see it.
        setenv("TESSALAND_COM1", "/nonexistent/native-port", 1);
        const ProgramResult mapped =
            RunProgram(TESSALAND_WINE_RUN, {Prefix(), "--map-port", "COM1", cart.DevicePath()});
        ASSERT_EQ(mapped.exitStatus, 0) << mapped.err;
    }

    std::string Prefix() const { return windowsBuild + "/wine-prefix"; }

    ProgramResult Cli(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {Prefix(), windowsBuild + "/src/cli/tessaland-cli.exe"});
        return RunProgram(TESSALAND_WINE_RUN, arguments, dir.Path().string());
    }

    /// Whether the Windows build has the ROM database (its commands then include identify).
    bool WindowsBuildHasDatabase() {
        if (!hasDatabase)
            hasDatabase = Cli({"--help"}).out.find("\n  identify") != std::string::npos;
        return *hasDatabase;
    }

    /// A download or verify with a database made here when the Windows build has one, so that the
    /// exit status speaks of the job alone (a missing database would make it 4).
    ProgramResult Transfer(std::vector<std::string> arguments) {
        if (WindowsBuildHasDatabase()) {
            if (!std::filesystem::exists(dir.File("vcsbase.mdb")))
                RomDatabase::Create(dir.File("vcsbase.mdb"));
            arguments.insert(arguments.end(), {"--database", "vcsbase.mdb"});
        }
        return Cli(arguments);
    }

    std::vector<std::uint8_t> Rom(std::size_t size) {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = std::uint8_t(i * 37 + i / 256);
        WriteFile(dir.File("game.bin"), bytes);
        return bytes;
    }

    std::vector<LoggedFrame> FramesOf(const std::string& operation) const {
        std::vector<LoggedFrame> frames;
        for (const LoggedFrame& frame : cart.Frames())
            if (frame.operation == operation)
                frames.push_back(frame);
        return frames;
    }

    static bool Contains(const std::vector<std::string>& lines, const std::string& line) {
        return std::ranges::find(lines, line) != lines.end();
    }

    std::string windowsBuild;
    std::optional<bool> hasDatabase;
    TempDir dir;
    SimulatedCartridge cart;
};

TEST_F(WineSerial, ProbeDownloadAndVerifyOnCom1) {
    ProgramResult result = Cli({"probe"});
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    EXPECT_EQ(SplitLines(result.out), std::vector<std::string>{"Morravine Cartridge (@COM1)"});

    // With the database, the download writes the file's record back into a database made here
    // natively: the Windows build's SQLite file must be the native one's. Without it, nothing is
    // written back and the size chooses the scheme.
    const bool database = WindowsBuildHasDatabase();
    const auto image = Rom(8192);
    result = Transfer({"download", "game.bin", "--verify"});
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    std::vector<std::string> lines = SplitLines(result.out);
    EXPECT_TRUE(Contains(lines, "Download complete. 8192 Bytes sent.")) << result.out;
    EXPECT_EQ(lines.back(), "8192 Bytes read. Verify OK.");
    EXPECT_EQ(Contains(lines, "Data stored."), database) << result.out;
    if (database) {
        RomDatabase opened;
        FakeMessageBox messages;
        ASSERT_EQ(opened.Open(dir.File("vcsbase.mdb"), messages), DatabaseOpenOutcome::Writable);
        const std::array columns{RomColumn::Name};
        EXPECT_TRUE(opened.Lookup(FingerprintFile(dir.File("game.bin")), columns).has_value());
    }

    // 32 sectors in order, each with the device code of the size's scheme, taken at once.
    const auto writes = FramesOf("write");
    ASSERT_EQ(writes.size(), 32u);
    for (std::size_t i = 0; i < writes.size(); ++i) {
        EXPECT_EQ(writes[i].sector, int(i));
        EXPECT_EQ(writes[i].deviceCode, 1); // F8, the scheme of 8192 bytes
        EXPECT_TRUE(writes[i].checksumGood) << writes[i].line;
        EXPECT_EQ(writes[i].answer, 0x00) << writes[i].line;
    }
    const auto reads = FramesOf("read");
    ASSERT_EQ(reads.size(), 32u);
    EXPECT_TRUE(std::ranges::all_of(reads, [](const LoggedFrame& frame) { return frame.checksumGood; }));
    const auto flash = cart.Flash();
    EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin()));
    const auto lastImage = ReadFileBytes(dir.File("LastImage.bin"));
    ASSERT_EQ(lastImage.size(), 524288u);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), lastImage.begin()));

    result = Transfer({"verify", "game.bin"});
    EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
    EXPECT_EQ(SplitLines(result.out).back(), "8192 Bytes read. Verify OK.");

    auto changed = image;
    changed[700] ^= 0xFF;
    WriteFile(dir.File("game.bin"), changed);
    result = Transfer({"verify", "game.bin"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(SplitLines(result.out).back(), "Verify Error at sector 2.");
    EXPECT_EQ(FramesOf("write").size(), 32u) << "a verify writes nothing";
}

TEST_F(WineSerial, IncrementalDownloadSendsOnlyTheChangedSectorWithTheCommandLineScheme) {
    auto image = Rom(16384);
    ASSERT_EQ(Transfer({"download", "game.bin", "--scheme", "f6sc"}).exitStatus, 0);
    ASSERT_EQ(FramesOf("write").size(), 64u);

    image[5 * 256 + 3] ^= 0x55;
    WriteFile(dir.File("game.bin"), image);
    const ProgramResult again =
        Transfer({"download", "game.bin", "--incremental", "--scheme", "f6sc", "--verify"});
    EXPECT_EQ(again.exitStatus, 0) << again.out << again.err;
    EXPECT_EQ(SplitLines(again.out).back(), "16384 Bytes read. Verify OK.");
    // Sector 0 (which carries the device code to the cartridge) and the changed sector only.
    const auto writes = FramesOf("write");
    ASSERT_EQ(writes.size(), 66u);
    EXPECT_EQ(writes[64].sector, 0);
    EXPECT_EQ(writes[65].sector, 5);
    const int f6sc = 9; // F6 Superchip
    EXPECT_EQ(writes[64].deviceCode, f6sc);
    EXPECT_EQ(writes[65].deviceCode, f6sc);
}

TEST_F(WineSerial, PortNamesInAnyCaseAndInDeviceForm) {
    for (const std::string name : {"COM1", "com1", "\\\\.\\COM1"}) {
        const ProgramResult result = Cli({"probe", "--port", name});
        EXPECT_EQ(result.exitStatus, 0) << name << ": " << result.out << result.err;
        EXPECT_EQ(SplitLines(result.out), std::vector<std::string>{"Morravine Cartridge (@" + name + ")"});
    }
}

} // namespace
