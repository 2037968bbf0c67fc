// tessaland-cli download and verify, run as a user would, against a simulated cartridge and (in a
// build with the database) a real database file, in a working directory of their own.
#ifdef TESSALAND_WITH_DATABASE
#include "catalogue/RomFingerprint.h"
#include "database/RomDatabase.h"
#endif
#include "support/FakeMessageBox.h"
#include "support/KilledProgram.h"
#include "support/LastImageRecord.h"
#include "support/PseudoTerminal.h"
#include "support/RunProgram.h"
#include "support/SimulatedCartridge.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// "--database PATH" where the build has the database; a build without it knows no such option.
std::vector<std::string> DatabaseOption(const std::string& path) {
#ifdef TESSALAND_WITH_DATABASE
    return {"--database", path};
#else
    (void)path;
    return {};
#endif
}

// Starts the CLI in directory with no input, its output to outFd (nowhere for -1) and no stderr.
pid_t StartCli(const std::vector<std::string>& arguments, const std::string& directory, int outFd) {
    const pid_t child = fork();
    if (child == 0) {
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(outFd >= 0 ? outFd : devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        if (chdir(directory.c_str()) != 0)
            _exit(127);
        std::vector<char*> argv{const_cast<char*>(TESSALAND_CLI_PATH)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(TESSALAND_CLI_PATH, argv.data());
        _exit(127);
    }
    return child;
}

struct TransferCli : testing::Test {
    TransferCli() {
#ifdef TESSALAND_WITH_DATABASE
        RomDatabase::Create(database);
#endif
    }
    ProgramResult Cli(std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--port", cart.DevicePath()});
        const auto option = DatabaseOption(database);
        arguments.insert(arguments.end(), option.begin(), option.end());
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

    // Runs the CLI with its output on a terminal, as a user sees it; gives what it printed.
    std::string CliOnTerminal(std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--port", cart.DevicePath()});
        const auto option = DatabaseOption(database);
        arguments.insert(arguments.end(), option.begin(), option.end());
        PseudoTerminal terminal;
        const int shown = open(terminal.DevicePath().c_str(), O_RDWR | O_NOCTTY);
        const pid_t child = StartCli(arguments, dir.Path().string(), shown);
        close(shown);
        // Read while it runs: a full terminal would hold it up.
        std::string output;
        int status = 0;
        bool ended = false;
        while (true) {
            const std::vector<std::uint8_t> bytes = terminal.Receive(1 << 16, std::chrono::milliseconds(100));
            output.append(bytes.begin(), bytes.end());
            if (ended && bytes.empty())
                break;
            ended = ended || waitpid(child, &status, WNOHANG) == child;
            if (bytes.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        return output;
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
#else
    constexpr bool withDatabase = false;
#endif
    const auto image = Rom(8192);
    const ProgramResult result = Cli({"download", rom, "--verify"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;

    const std::vector<std::string> lines = SplitLines(result.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front() == "Data stored.", withDatabase) << result.out;
    EXPECT_NE(std::ranges::find(lines, "Downloading: 8192 Bytes Sent."), lines.end());
    EXPECT_NE(std::ranges::find(lines, "Download complete. 8192 Bytes sent."), lines.end());
    EXPECT_EQ(lines.back(), "8192 Bytes read. Verify OK.");
    // Without --scheme, a database type or content that speaks, the size decides: 8192 bytes give position 2.
    const auto codes = WrittenDeviceCodes();
    ASSERT_EQ(codes.size(), 32u);
    EXPECT_TRUE(std::ranges::all_of(codes, [](int code) { return code == 1; })); // F8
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

// On a terminal the bar's byte figure is the one its text gives, sector by sector, in the download
// and in the verify.
TEST_F(TransferCli, TheBarCountsTheBytesItsTextGives) {
    Rom(8192);
    const std::string output = CliOnTerminal({"download", rom, "--verify"});
    const std::regex bar(
        R"(\[[#.]{40}\] (\d+)/8192 bytes .*  (Downloading: (\d+) Bytes Sent\.|Reading: (\d+) Bytes\.))");
    int downloading = 0, reading = 0;
    std::string line;
    std::istringstream lines(std::regex_replace(output, std::regex("\r|\x1b\\[K"), "\n"));
    while (std::getline(lines, line)) {
        std::smatch numbers;
        if (!std::regex_match(line, numbers, bar))
            continue;
        const bool download = numbers[3].matched;
        (download ? downloading : reading) += 1;
        EXPECT_EQ(numbers[1], download ? numbers[3] : numbers[4]) << line;
    }
    EXPECT_GE(downloading, 32) << output;
    EXPECT_GE(reading, 32) << output;
    EXPECT_NE(output.find("8192 Bytes read. Verify OK."), std::string::npos);
}

TEST_F(TransferCli, AnIncrementalDownloadSendsOnlyWhatChangedAndTheSchemeComesFromTheCommandLine) {
    Rom(16384);
    ASSERT_EQ(Cli({"download", rom, "--scheme", "f6sc"}).exitStatus, 0);
    ASSERT_EQ(cart.WrittenSectors().size(), 64u);

    const ProgramResult again = Cli({"download", rom, "--incremental", "--scheme", "f6sc"});
    EXPECT_EQ(again.exitStatus, 0) << again.err;
    EXPECT_EQ(LastLine(again.out), "Download complete. 16384 Bytes sent.");
    EXPECT_EQ(cart.WrittenSectors().size(), 65u);
    ASSERT_FALSE(WrittenDeviceCodes().empty());
    EXPECT_EQ(WrittenDeviceCodes().back(), 9); // F6 Superchip
}

// Without --scheme the download takes identification's choice: the database's Type, else the content,
// else the size; --scheme size keeps the size rule and --scheme TYPE replaces both.
TEST_F(TransferCli, TheSchemeFollowsTypeThenContentThenSizeUnlessTheCommandLineNamesOne) {
    // An 8 KiB Parker Brothers image: two slice hotspots accessed, no F8 hotspot.
    std::vector<std::uint8_t> image = Rom(8192);
    for (std::uint8_t& byte : image)
        byte = 0xEA;
    image[0] = image[4096] = 0x78;
    for (auto [offset, low] : {std::pair{0x100, 0xE0}, std::pair{0x900, 0xF2}}) {
        image[std::size_t(offset)] = 0xAD;
        image[std::size_t(offset) + 1] = std::uint8_t(low);
        image[std::size_t(offset) + 2] = 0x1F;
    }
    WriteFile(rom, image);

    const auto downloadCode = [&](std::vector<std::string> arguments) {
        const ProgramResult result = Cli(std::move(arguments));
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        const std::vector<int> codes = WrittenDeviceCodes();
        return codes.empty() ? -1 : codes.back();
    };
    EXPECT_EQ(downloadCode({"download", rom}), 18);                    // E0
    EXPECT_EQ(downloadCode({"download", rom, "--scheme", "size"}), 1); // F8
    EXPECT_EQ(downloadCode({"download", rom, "--scheme", "f8sc"}), 8); // F8 Superchip

#ifdef TESSALAND_WITH_DATABASE
    ASSERT_EQ(RunProgram(TESSALAND_CLI_PATH, {"db", "store", rom, "--database", database, "--set", "Type=FE"})
                  .exitStatus,
              0);
    EXPECT_EQ(downloadCode({"download", rom}), 20); // FE
#endif
}

TEST_F(TransferCli, VerifyEndsWithTheResultAndItsExitStatus) {
    Rom(4096);
    ASSERT_EQ(Cli({"download", rom}).exitStatus, 0);
    ProgramResult verify = Cli({"verify", rom});
    EXPECT_EQ(verify.exitStatus, 0) << verify.err;
    EXPECT_EQ(LastLine(verify.out), "4096 Bytes read. Verify OK.");

    auto changed = ReadFileBytes(rom);
    changed[700] ^= 0xFF;
    WriteFile(rom, changed);
    verify = Cli({"verify", rom});
    EXPECT_EQ(verify.exitStatus, 1);
    EXPECT_EQ(LastLine(verify.out), "Verify Error at sector 2.");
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
    EXPECT_EQ(LastLine(result.out), "File Not Found.");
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
    for (const char* command : {"download", "verify"}) {
        result = Cli({command, ""});
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_TRUE(result.err.starts_with("tessaland-cli: an empty path names no file\n")) << result.err;
    }
}

// A file that is not there (or a folder) is not read: no row is written for it and nothing is sent.
// An empty file is read but has nothing to send or compare. Each ends with its reason as the last line.
TEST_F(TransferCli, MissingFoldersAndEmptyFilesAreRefusedAndLeaveTheDatabaseAlone) {
    std::filesystem::create_directory(dir.File("folder.bin"));
    WriteFile(dir.File("empty.bin"), std::vector<std::uint8_t>{});
    struct Case {
        std::vector<std::string> arguments;
        std::string lastLine;
    };
    const std::string empty = "The ROM file is empty: there is nothing on it to send or compare.";
    const Case cases[] = {
        {{"download", dir.File("nothere.bin")}, "File Not Found."},
        {{"download", dir.File("folder.bin")}, "File Not Found."},
        {{"download", dir.File("empty.bin")}, empty},
        {{"download", dir.File("empty.bin"), "--verify"}, empty},
        {{"verify", dir.File("nothere.bin")}, "File Not Found."},
        {{"verify", dir.File("empty.bin")}, empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        const ProgramResult result = Cli(c.arguments);
        EXPECT_EQ(result.exitStatus, 1) << result.err;
        EXPECT_EQ(LastLine(result.out), c.lastLine) << result.out;
        EXPECT_EQ(result.out.find("Data stored."), std::string::npos) << result.out;
    }
    EXPECT_TRUE(cart.WrittenSectors().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.File("LastImage.bin")));
#ifdef TESSALAND_WITH_DATABASE
    RomDatabase opened;
    FakeMessageBox messages;
    ASSERT_EQ(opened.Open(database, messages), DatabaseOpenOutcome::Writable);
    EXPECT_EQ(opened.OpenAllRows().Count(), 0);
#endif
}

// Whatever ends the job, stdout's last line says how it ended: a refusal told on stderr included.
TEST_F(TransferCli, TheLastLineIsTheJobsFinalStatus) {
    Rom(4097);
    ProgramResult result = Cli({"download", rom, "--scheme", "4K"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(LastLine(result.out), "Please choose a valid bankswitching scheme before downloading.");

    // An incremental download says how much went over the line, before its final text.
    Rom(4096);
    ASSERT_EQ(Cli({"download", rom}).exitStatus, 0);
    auto changed = ReadFileBytes(rom);
    changed[1000] ^= 0xFF; // sector 3
    WriteFile(rom, changed);
    result = Cli({"download", rom, "--incremental"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::vector<std::string> lines = SplitLines(result.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Sent 2 of 16 sectors; the others were already on the cartridge.");
    EXPECT_EQ(lines.back(), "Download complete. 4096 Bytes sent.");
}

TEST_F(TransferCli, AnUnknownSchemeIsAUsageErrorThatNamesIt) {
    Rom(8192);
    for (const char* command : {"download", "verify"}) {
        const ProgramResult result = Cli({command, rom, "--scheme", "F8X"});
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_TRUE(result.err.starts_with("tessaland-cli: --scheme: no scheme has the type 'F8X'\n"))
            << result.err;
    }
    EXPECT_TRUE(cart.Frames().empty());
}

// The verify takes the scheme as the download does: a 3F image's top bank is read back too.
TEST_F(TransferCli, VerifyReadsTheCopiesOfTheSchemeItIsGiven) {
    Rom(2048);
    ASSERT_EQ(Cli({"download", rom, "--scheme", "3F"}).exitStatus, 0);
    ProgramResult result = Cli({"verify", rom, "--scheme", "3F"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(LastLine(result.out), "6144 Bytes read. Verify OK.");
    result = Cli({"verify", rom});
    EXPECT_EQ(LastLine(result.out), "4096 Bytes read. Verify OK.");
}

TEST_F(TransferCli, APortHeldByAnotherProgramIsReportedAsInUse) {
    Rom(4096);
    const int other = open(cart.DevicePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    for (const char* command : {"probe", "download", "verify"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> arguments{command, "--port", cart.DevicePath()};
        if (std::string(command) != "probe")
            arguments.insert(arguments.begin() + 1, rom);
        const ProgramResult result = RunProgram(TESSALAND_CLI_PATH, arguments, dir.Path().string());
        EXPECT_EQ(result.exitStatus, 3);
        EXPECT_EQ(LastLine(result.out), cart.DevicePath() + " is in use by another program.");
    }
    close(other);
    EXPECT_TRUE(cart.WrittenSectors().empty());
}

TEST_F(TransferCli, RetriesDownloadAgainAfterAVerifyErrorAsOftenAsAsked) {
    // Sector 3 takes every write and keeps none: each verify finds it differing.
    Rom(4096);
    for (const int retries : {0, 1, 3}) {
        SCOPED_TRACE(retries);
        SimulatedCartridge worn({"--unprogrammable", "3"});
        std::vector<std::string> arguments{
            "download", rom, "--verify", "--retries", std::to_string(retries), "--port", worn.DevicePath()};
        const auto option = DatabaseOption(database);
        arguments.insert(arguments.end(), option.begin(), option.end());
        const ProgramResult result = RunProgram(TESSALAND_CLI_PATH, arguments, dir.Path().string());
        EXPECT_EQ(result.exitStatus, 1) << result.err;
        const std::vector<std::string> lines = SplitLines(result.out);
        EXPECT_EQ(std::ranges::count(lines, "Verify Error at sector 3."), retries + 1);
        EXPECT_EQ(worn.WrittenSectors().size(), 16u * std::size_t(retries + 1));
    }
}

TEST_F(TransferCli, OnATerminalTheProgressIsOneBarRedrawnInPlace) {
    Rom(4096);
    const std::string out = CliOnTerminal({"download", rom});
    const auto shown = [&out](const std::string& text) { return out.find(text) != std::string::npos; };
    // The bar at the first and at the last sector, each drawn over the line before it.
    EXPECT_TRUE(shown("\r\033[K[##" + std::string(38, '.') + "] 256/4096 bytes  ")) << out;
    EXPECT_TRUE(shown("\r\033[K[" + std::string(40, '#') + "] 4096/4096 bytes  ")) << out;
    EXPECT_TRUE(shown("Downloading: 4096 Bytes Sent.")) << out;
    EXPECT_FALSE(shown("Downloading: 256 Bytes Sent.\r\n")) << out; // no line per text
    // The final text on a line of its own, where the bar was.
    const std::string end = "\r\033[KDownload complete. 4096 Bytes sent.\r\n";
    ASSERT_GE(out.size(), end.size());
    EXPECT_EQ(out.substr(out.size() - end.size()), end);
}

#ifdef TESSALAND_WITH_DATABASE
// The job is done without the database, but a script can tell: exit status 4, not 0. A build
// without the database has none to miss and ends such a job with 0 (tested above).
TEST_F(TransferCli, AJobWithoutTheDatabaseEndsWithItsOwnStatus) {
    Rom(4096);
    std::filesystem::remove(database);
    ProgramResult result = Cli({"download", rom});
    EXPECT_EQ(result.exitStatus, 4) << result.err;
    EXPECT_EQ(LastLine(result.out), "Download complete. 4096 Bytes sent.");
    result = Cli({"verify", rom});
    EXPECT_EQ(result.exitStatus, 4) << result.err;
    EXPECT_EQ(LastLine(result.out), "4096 Bytes read. Verify OK.");
    // A failure still says failure.
    WriteFile(rom, std::string(4096, 'x'));
    EXPECT_EQ(Cli({"verify", rom}).exitStatus, 1);
}
#endif

#ifdef TESSALAND_WITH_DATABASE
// A user who never made a database is told so once; the job's own result decides the exit status.
// A database at the default place that cannot be opened still gives 4. The program is copied so
// that the place beside it, where it looks first, is the test's.
TEST_F(TransferCli, NoDatabaseAtTheDefaultPlaceIsNoFailure) {
    Rom(4096);
    const std::string program = dir.File("bin-less/tessaland-cli");
    std::filesystem::create_directories(dir.File("bin-less"));
    std::filesystem::copy_file(TESSALAND_CLI_PATH, program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const std::vector<std::string> arguments{"download", rom, "--port", cart.DevicePath()};
    ProgramResult result = RunProgram(program, arguments, dir.Path().string());
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(LastLine(result.out), "Download complete. 4096 Bytes sent.");
    EXPECT_EQ(SplitLines(result.err).size(), 1u) << result.err;
    EXPECT_NE(result.err.find("no ROM database at " + dir.File("bin-less/vcsbase.mdb")), std::string::npos)
        << result.err;

    WriteFile(dir.File("bin-less/vcsbase.mdb"), std::string("not a database at all, but a file"));
    result = RunProgram(program, arguments, dir.Path().string());
    EXPECT_EQ(result.exitStatus, 4) << result.err;
}
#endif

// A download that does not end by itself: the cartridge paced at the line rate, the tool started
// in the background with its output going to outFd (or nowhere), ended from outside.
struct InterruptedTransfer : testing::Test {
    static constexpr std::size_t kSize = 32768; // 128 sectors, about 3 s at the line rate

    InterruptedTransfer() {
#ifdef TESSALAND_WITH_DATABASE
        RomDatabase::Create(dir.File("vcsbase.mdb"));
#endif
    }

    std::vector<std::string> Arguments(std::vector<std::string> arguments) const {
        if (std::ranges::find(arguments, "--port") == arguments.end()) {
            arguments.insert(arguments.end(), {"--port", cart.DevicePath()});
            const auto option = DatabaseOption(dir.File("vcsbase.mdb"));
            arguments.insert(arguments.end(), option.begin(), option.end());
        }
        return arguments;
    }
    /// Runs the tool in folder (the test's own working directory when empty).
    ProgramResult Cli(const std::vector<std::string>& arguments, const std::filesystem::path& folder = {}) {
        return RunProgram(TESSALAND_CLI_PATH, Arguments(arguments),
                          (folder.empty() ? dir.Path() : folder).string());
    }
    pid_t Start(const std::vector<std::string>& arguments, int outFd = -1,
                const std::filesystem::path& folder = {}) {
        return StartCli(Arguments(arguments), (folder.empty() ? dir.Path() : folder).string(), outFd);
    }
    void WaitForWrites(std::size_t count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (cart.WrittenSectors().size() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    static int Wait(pid_t child) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    std::string Rom(const std::string& name, std::uint8_t seed) {
        std::vector<std::uint8_t> bytes(kSize);
        for (std::size_t i = 0; i < kSize; ++i)
            bytes[i] = std::uint8_t(seed + i * 7 + i / 256);
        WriteFile(dir.File(name), bytes);
        return dir.File(name);
    }

    TempDir dir;
    SimulatedCartridge cart{{"--pace"}};
};

TEST_F(InterruptedTransfer, AJobEndedFromOutsideNeverLeavesARecordThatSkipsWhatChanged) {
    // A is on the cartridge and recorded; B is then sent over it and ended part way. An incremental
    // download of A must then restore every sector B reached, and the verify find A whole.
    struct Case {
        const char* name;
        int signal;
        int exitStatus;
    };
    for (const Case& c : {Case{"killed", SIGKILL, -SIGKILL}, Case{"the terminal closed", SIGHUP, 1}}) {
        SCOPED_TRACE(c.name);
        const std::string a = Rom("a.bin", 1), b = Rom("b.bin", 2);
        ASSERT_EQ(Cli({"download", a}).exitStatus, 0);
        const std::size_t before = cart.WrittenSectors().size();

        const pid_t download = Start({"download", b});
        WaitForWrites(before + 40);
        kill(download, c.signal);
        EXPECT_EQ(Wait(download), c.exitStatus);
        const std::size_t reached = cart.WrittenSectors().size() - before;
        ASSERT_LT(reached, 128u);

        const ProgramResult restore = Cli({"download", a, "--incremental", "--verify"});
        EXPECT_EQ(restore.exitStatus, 0) << restore.out;
        EXPECT_EQ(LastLine(restore.out), "32768 Bytes read. Verify OK.");
        const std::size_t resent = cart.WrittenSectors().size() - before - reached;
        EXPECT_GE(resent, reached);
        if (c.signal == SIGHUP) {
            // Ended as an abort: the record says what B reached, so only that goes again.
            EXPECT_LE(resent, reached + 1);
        }
        std::filesystem::remove(dir.File("LastImage.bin"));
        std::filesystem::remove(dir.File("LastImage.known"));
    }
}

TEST_F(InterruptedTransfer, ADownloadStartedRightAfterAKilledOneFindsTheCartridgeHoldingItsCutFrame) {
    // Cartridges wait a while before they drop a frame a killed program left half sent, and swallow
    // the identify requests meanwhile; the next download waits that out instead of reporting no
    // cartridge. Half a second (the simulator's own) and two seconds.
    const std::string rom = Rom("game.bin", 5);
    std::filesystem::resize_file(rom, 4096);
    for (const char* frameGapMs : {"500", "2000"}) {
        SCOPED_TRACE(frameGapMs);
        SimulatedCartridge cut({"--frame-gap", frameGapMs});
        KillHalfwayThroughAFrame(cut.DevicePath());
        std::vector<std::string> arguments{"download", rom, "--port", cut.DevicePath()};
        const auto option = DatabaseOption(dir.File("vcsbase.mdb"));
        arguments.insert(arguments.end(), option.begin(), option.end());
        const ProgramResult next = Cli(arguments);
        EXPECT_EQ(next.exitStatus, 0) << next.out << next.err;
        EXPECT_EQ(LastLine(next.out), "Download complete. 4096 Bytes sent.");
        EXPECT_EQ(cut.WrittenSectors().size(), 16u);
    }
}

TEST_F(InterruptedTransfer, AJobRunFromAnotherWorkingFolderIsNeverSkippedOver) {
    // One cartridge, two working folders (the window's and a terminal's), each with its own
    // LastImage.bin: after every job neither folder's record may vouch for what the cartridge lacks.
    TempDir other;
    const std::string folders[] = {dir.Path().string(), other.Path().string()};
    const auto expectRecordsTrue = [&] {
        for (const std::string& folder : folders)
            ExpectRecordTrue(folder, cart);
    };
    const std::string big = Rom("big.bin", 1), second = Rom("second.bin", 2), third = Rom("third.bin", 3);
    ProgramResult result = Cli({"download", big, "--verify"});
    ASSERT_EQ(result.exitStatus, 0) << result.out;
    ASSERT_EQ(Cli({"download", second}, other.Path()).exitStatus, 0);
    expectRecordsTrue();
    std::size_t before = cart.WrittenSectors().size();
    result = Cli({"download", big, "--incremental", "--verify"});
    EXPECT_EQ(result.exitStatus, 0) << result.out;
    EXPECT_EQ(SplitLines(result.out).back(), "32768 Bytes read. Verify OK.");
    EXPECT_EQ(cart.WrittenSectors().size() - before, 128u);
    expectRecordsTrue();

    // Killed part way in the other folder: it wrote nothing after its first frame.
    before = cart.WrittenSectors().size();
    const pid_t download = Start({"download", third}, -1, other.Path());
    WaitForWrites(before + 40);
    kill(download, SIGKILL);
    EXPECT_EQ(Wait(download), -SIGKILL);
    ASSERT_LT(cart.WrittenSectors().size() - before, 128u);
    expectRecordsTrue();
    before = cart.WrittenSectors().size();
    result = Cli({"download", big, "--incremental", "--verify"});
    EXPECT_EQ(SplitLines(result.out).back(), "32768 Bytes read. Verify OK.");
    EXPECT_EQ(cart.WrittenSectors().size() - before, 128u);
    expectRecordsTrue();
    // The folder that ran last keeps its record.
    before = cart.WrittenSectors().size();
    result = Cli({"download", big, "--incremental"});
    EXPECT_EQ(SplitLines(result.out).back(), "Download complete. 32768 Bytes sent.");
    EXPECT_EQ(cart.WrittenSectors().size() - before, 1u);
}

TEST_F(InterruptedTransfer, CtrlCOrATerminationRequestEndsTheJobAfterItsSector) {
    const std::string rom = Rom("game.bin", 5);
    const std::vector<std::uint8_t> image = ReadFileBytes(rom);
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        const std::string output = dir.File("output.txt");
        const int outFd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(outFd, 0);
        const std::size_t before = cart.WrittenSectors().size();
        const pid_t download = Start({"download", rom}, outFd);
        close(outFd);
        WaitForWrites(before + 20);
        kill(download, signal);
        EXPECT_EQ(Wait(download), 1);

        const std::size_t reached = cart.WrittenSectors().size() - before;
        EXPECT_GE(reached, 20u);
        EXPECT_LT(reached, 128u);
        const std::vector<std::uint8_t> printed = ReadFileBytes(output);
        const std::vector<std::string> lines = SplitLines(std::string(printed.begin(), printed.end()));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Download Aborted.");
        // LastImage.bin holds every sector the cartridge took, the one under way included, and nothing more.
        const std::vector<std::uint8_t> lastImage = ReadFileBytes(dir.File("LastImage.bin"));
        ASSERT_EQ(lastImage.size(), 524288u);
        ASSERT_LE(reached * 256, image.size());
        EXPECT_TRUE(
            std::equal(image.begin(), image.begin() + std::ptrdiff_t(reached * 256), lastImage.begin()));
        EXPECT_TRUE(std::all_of(lastImage.begin() + std::ptrdiff_t(reached * 256), lastImage.end(),
                                [](std::uint8_t b) { return b == 0; }));
        std::filesystem::remove(dir.File("LastImage.bin"));
        std::filesystem::remove(dir.File("LastImage.known"));
    }
}

TEST_F(InterruptedTransfer, AClosedOutputDoesNotEndTheDownloadOrLoseTheRecord) {
    const std::string rom = Rom("game.bin", 3);
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    close(output[0]); // `| head` has gone: every line written now meets a closed pipe
    const pid_t download = Start({"download", rom}, output[1]);
    close(output[1]);
    EXPECT_EQ(Wait(download), 0);
    EXPECT_EQ(cart.WrittenSectors().size(), 128u);

    const ProgramResult again = Cli({"download", rom, "--incremental"});
    EXPECT_EQ(LastLine(again.out), "Download complete. 32768 Bytes sent.");
    EXPECT_EQ(cart.WrittenSectors().size(), 129u); // sector 0 only
}

TEST_F(InterruptedTransfer, ACartridgeLostAfterFramesWereSentIsAFailureNotNoCartridge) {
    // The last sector's answer is held back; the cartridge is pulled meanwhile, so the verify after
    // the download finds none. Exit status 3 would say nothing was sent.
    SimulatedCartridge lost({"--late-once", "15=3000"});
    const std::string rom = Rom("game.bin", 4);
    std::filesystem::resize_file(rom, 4096);
    std::vector<std::string> arguments{"download", rom, "--verify", "--port", lost.DevicePath()};
    const auto option = DatabaseOption(dir.File("none.mdb"));
    arguments.insert(arguments.end(), option.begin(), option.end());
    const pid_t download = Start(arguments);
    ASSERT_GT(download, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (lost.WrittenSectors().size() < 16 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    lost.Kill();
    EXPECT_EQ(Wait(download), 1);
}

} // namespace
