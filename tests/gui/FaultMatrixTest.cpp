// Every fault the simulated cartridge can inject, against every way of sending or checking an image:
// the window's full and incremental download and its verify (the jobs with fakes of the window),
// the application's command-line download and `tessaland-cli download --verify` (the programs).
// After each run: the final text and outcome, the buttons back, the port free for the next program,
// and LastImage.bin and LastImage.known claiming no sector the cartridge's flash does not hold.
#include "GuiTestMain.h"
#include "app/MainApp.h"
#include "cart/JobOutcome.h"
#include "catalogue/SchemeCatalogue.h"
#include "database/RomDatabase.h"
#include "support/JobRig.h"
#include "support/LastImageRecord.h"
#include "support/RunProgram.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <thread>

namespace {

constexpr int kFaultSector = 5;
constexpr std::size_t kImageSize = 4096; // 4K: sectors 0 to 15

enum class Mode { Full, Incremental, Verify, AppCommandLine, CliDownloadVerify };

const char* NameOf(Mode mode) {
    switch (mode) {
    case Mode::Full:
        return "full";
    case Mode::Incremental:
        return "incremental";
    case Mode::Verify:
        return "verify";
    case Mode::AppCommandLine:
        return "tessaland ROM -AV";
    case Mode::CliDownloadVerify:
        return "cli download --verify";
    }
    return "";
}

/// What one run ended with. text: the last status text (the last line a command line printed).
struct Ending {
    std::string text;
    int status = 0; ///< the job's JobOutcome, or the program's exit status
    bool operator==(const Ending&) const = default;
};

constexpr int kCompleted = int(JobOutcome::Completed);
constexpr int kTransmissionError = int(JobOutcome::TransmissionError);
constexpr int kNoCartridge = int(JobOutcome::NoCartridge);
const std::string kComplete = "Download complete. 4096 Bytes sent.";
const std::string kAborted = "Download aborted. Transmission Error.";
const std::string kVerifyOk = "4096 Bytes read. Verify OK.";
const std::string kNotFound = "Morravine Cartridge Not Found.";
const std::string kCannotCommunicate =
    "Transmission of sect. 5 has failed. Cart and Computer can't communicate.";
const std::string kFaulty = "Transmission of sect. 5 has failed. Serial transmission is faulty.";
const std::string kNoBlock = "Transmission of sect. 5 has failed. Received sector length was 0 Byte..";

/// How the cartridge misbehaves (simulator options, and what happens to it during the job), and
/// the ending expected from each job, in the order of Mode.
struct Fault {
    const char* name;
    std::vector<std::string> options;
    enum class During { Nothing, KilledMidJob, GoneBeforeJob } during;
    std::array<Ending, 5> endings;
    /// Sectors the record may claim that the flash does not hold, after a download that did not verify.
    std::vector<int> unverifiedClaims = {};
};

std::vector<Fault> Faults() {
    const std::string s = std::to_string(kFaultSector);
    using D = Fault::During;
    // The application's command-line mode ends as tessaland-cli does: the same last line on stdout and
    // the same exit status (filled in from the last column below).
    const Ending app{};
    std::vector<Fault> faults{
        {"none",
         {},
         D::Nothing,
         {{{kComplete, kCompleted}, {kComplete, kCompleted}, {kVerifyOk, kCompleted}, app, {kVerifyOk, 0}}}},
        {"silence",
         {"--silent"},
         D::Nothing,
         {{{"", kNoCartridge}, {"", kNoCartridge}, {"", kNoCartridge}, app, {kNotFound, 3}}}},
        // Refused in reads too.
        {"0x7C",
         {"--reject-at", s},
         D::Nothing,
         {{{kAborted, kTransmissionError},
           {kAborted, kTransmissionError},
           {kCannotCommunicate, kTransmissionError},
           app,
           {kCannotCommunicate, 1}}}},
        {"answers the 2nd sending",
         {"--answer-on-sending", "2"},
         D::Nothing,
         {{{kComplete, kCompleted}, {kComplete, kCompleted}, {kVerifyOk, kCompleted}, app, {kVerifyOk, 0}}}},
        {"wrong read checksum",
         {"--bad-read-checksum", s},
         D::Nothing,
         {{{kComplete, kCompleted},
           {kComplete, kCompleted},
           {kFaulty, kTransmissionError},
           app,
           {kFaulty, 1}}}},
        {"0xFE then silence",
         {"--stall-read", s},
         D::Nothing,
         {{{kComplete, kCompleted},
           {kComplete, kCompleted},
           {kNoBlock, kTransmissionError},
           app,
           {kNoBlock, 1}}}},
        // The differing read is read again and matches: the sector counts twice.
        {"misread once",
         {"--misread-once", s},
         D::Nothing,
         {{{kComplete, kCompleted},
           {kComplete, kCompleted},
           {"4352 Bytes read. Verify OK.", kCompleted},
           app,
           {"4352 Bytes read. Verify OK.", 0}}}},
        // The cartridge takes the sector and keeps the old one: only a read-back can see that.
        {"unprogrammable",
         {"--unprogrammable", s},
         D::Nothing,
         {{{kComplete, kCompleted},
           {kComplete, kCompleted},
           {kVerifyOk, kCompleted},
           app,
           {"Verify Error at sector 5.", 1}}},
         {kFaultSector}},
        // Answers 50 ms late, so that the kill lands before the fault sector's answer.
        {"killed mid-job",
         {"--late", "50"},
         D::KilledMidJob,
         {{{kAborted, kTransmissionError},
           {kAborted, kTransmissionError},
           {"Transmission of sect. 5 has failed. The command was corrupted.", kTransmissionError},
           app,
           {kNotFound, 1}}}},
        {"pseudo-terminal closed",
         {},
         D::GoneBeforeJob,
         {{{"", kNoCartridge}, {"", kNoCartridge}, {"", kNoCartridge}, app, {kNotFound, 3}}}},
    };
    for (Fault& fault : faults)
        fault.endings[std::size_t(Mode::AppCommandLine)] =
            fault.endings[std::size_t(Mode::CliDownloadVerify)];
    return faults;
}

std::vector<std::uint8_t> NewImage() {
    return PatternImage(kImageSize, 3);
}

/// What the cartridge held before: the new image except in sectors 4 to 7.
std::vector<std::uint8_t> OldImage() {
    std::vector<std::uint8_t> old = NewImage();
    for (std::size_t i = 4 * 256; i < 8 * 256; ++i)
        old[i] ^= 0x5A;
    return old;
}

std::vector<std::uint8_t> Flash(const std::vector<std::uint8_t>& image) {
    std::vector<std::uint8_t> flash(524288, 0xFF);
    std::copy(image.begin(), image.end(), flash.begin());
    return flash;
}

bool PortIsFree(const std::string& device) {
    Stopwatch stopwatch;
    SerialPort other([] { return true; }, stopwatch);
    return other.Open(device, true);
}

int FourK() {
    return *SchemeCatalogue::PositionForType("4K");
}

/// How many descriptors of this process are open on the device.
int DescriptorsOn(const std::string& device) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // A terminal whose other side has closed reads "/dev/pts/N (deleted)".
        if (std::filesystem::read_symlink(entry.path(), error).string().starts_with(device))
            ++count;
    }
    return count;
}

/// Kills the cartridge as soon as it has logged a frame for the fault sector (or after 5 s without).
class Killer {
public:
    Killer(SimulatedCartridge& cart, bool active) {
        if (active)
            m_thread = std::thread([&cart] {
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (std::chrono::steady_clock::now() < deadline &&
                       std::ranges::none_of(cart.Frames(),
                                            [](const LoggedFrame& f) { return f.sector == kFaultSector; }))
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                cart.Kill();
            });
    }
    ~Killer() { Join(); }
    void Join() {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};

struct Run {
    Ending ending;
    bool buttonsReset = true;
    bool portFree = false;
    std::vector<int> falseClaims;
    std::vector<std::uint8_t> flash;
};

Run RunJob(Mode mode, const Fault& fault) {
    const bool verifying = mode == Mode::Verify;
    const std::vector<std::uint8_t> image = NewImage();
    const std::vector<std::uint8_t> before =
        verifying ? Flash(image)
                  : Flash(mode == Mode::Incremental ? OldImage() : std::vector<std::uint8_t>{});
    JobRig rig(fault.options, before);
    if (mode == Mode::Incremental)
        WriteLastImageRecord(rig.startDirectory.Path().string(), OldImage());
    rig.ChooseRom("game.bin", image);
    rig.page.scheme = FourK();
    rig.options.incremental = mode == Mode::Incremental;
    if (fault.during == Fault::During::GoneBeforeJob)
        rig.cart.Stop();

    Killer killer(rig.cart, fault.during == Fault::During::KilledMidJob);
    const JobOutcome outcome = verifying ? rig.verify.RunVerify() : rig.download.DownloadButtonClicked();
    killer.Join();

    Run run;
    run.ending = {rig.progress.Text(), int(outcome)};
    run.buttonsReset = rig.page.downloadText != "Abort." && rig.page.verifyText != "Abort." &&
                       rig.page.downloadEnabled && rig.page.verifyEnabled;
    run.portFree = fault.during != Fault::During::Nothing
                       ? DescriptorsOn(rig.cart.DevicePath()) == 1 // the hold
                       : rig.PortIsFree();
    run.flash = rig.cart.Flash();
    run.falseClaims = FalseLastImageClaims(rig.startDirectory.Path().string(), run.flash);
    return run;
}

/// The application's folder with its database, the user's settings and a working directory.
struct Installation {
    Installation()
        : executable(dir.File("tessaland")), configFolder(dir.File("config")), work(dir.File("work")) {
        RomDatabase::Create(dir.File("vcsbase.mdb"));
        std::filesystem::create_directories(work);
    }
    TempDir dir;
    std::string executable;
    std::string configFolder;
    std::string work;
};

Run RunProgramJob(Mode mode, const Fault& fault) {
    SimulatedCartridge cart(fault.options);
    Installation installation;
    const std::string rom = installation.dir.File("game.bin");
    WriteFile(rom, NewImage());
    if (fault.during == Fault::During::GoneBeforeJob)
        cart.Stop();

    Run run;
    Killer killer(cart, fault.during == Fault::During::KilledMidJob);
    if (mode == Mode::AppCommandLine) {
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(installation.work);
        setenv("TESSALAND_COM1", cart.DevicePath().c_str(), 1);
        for (const char* name : {"TESSALAND_COM2", "TESSALAND_COM3", "TESSALAND_COM4", "TESSALAND_COM5"})
            setenv(name, "", 1);
        {
            std::ostringstream out;
            std::streambuf* const console = std::cout.rdbuf(out.rdbuf());
            MainApp app(installation.executable, installation.configFolder);
            run.ending.status = app.Run(rom + " -AV -BS=4K");
            std::cout.rdbuf(console);
            run.ending.text = LastLine(out.str());
        }
        unsetenv("TESSALAND_COM1");
        std::filesystem::current_path(previous);
        // The command line's options never reach the settings, whatever the download's end.
        const std::vector<std::uint8_t> settings =
            ReadFileBytes(installation.configFolder + "/Zoroduruz/settings.ini");
        run.buttonsReset =
            std::string(settings.begin(), settings.end()).find("AutoVerify=True") == std::string::npos;
    } else {
        const ProgramResult result =
            RunProgram(TESSALAND_CLI_PATH,
                       {"download", rom, "--scheme", "4K", "--verify", "--port", cart.DevicePath(),
                        "--database", installation.dir.File("vcsbase.mdb")},
                       installation.work);
        const std::vector<std::string> lines = SplitLines(result.out);
        run.ending = {lines.empty() ? "" : lines.back(), result.exitStatus};
    }
    killer.Join();
    run.portFree = fault.during != Fault::During::Nothing ? DescriptorsOn(cart.DevicePath()) == 1
                                                          : PortIsFree(cart.DevicePath());
    run.flash = cart.Flash();
    run.falseClaims = FalseLastImageClaims(installation.work, run.flash);
    return run;
}

std::string Texts(const std::vector<int>& sectors) {
    std::string text;
    for (const int s : sectors)
        text += (text.empty() ? "" : " ") + std::to_string(s);
    return text;
}

} // namespace

class FaultMatrixTest : public QObject {
    Q_OBJECT

private slots:
    void everyFaultInEveryJob_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("fault");
        const std::vector<Fault> faults = Faults();
        for (const Mode mode :
             {Mode::Full, Mode::Incremental, Mode::Verify, Mode::AppCommandLine, Mode::CliDownloadVerify})
            for (std::size_t f = 0; f < faults.size(); ++f)
                QTest::addRow("%s, %s", NameOf(mode), faults[f].name) << int(mode) << int(f);
    }
    void everyFaultInEveryJob() {
        QFETCH(int, mode);
        QFETCH(int, fault);
        const Mode job = Mode(mode);
        const Fault cell = Faults()[std::size_t(fault)];
        QElapsedTimer timer;
        timer.start();
        const Run run = job == Mode::AppCommandLine || job == Mode::CliDownloadVerify
                            ? RunProgramJob(job, cell)
                            : RunJob(job, cell);
        qInfo("%s | %s | %d | %s | claims not in flash: [%s] | %lld ms", NameOf(job), cell.name,
              run.ending.status, run.ending.text.c_str(), Texts(run.falseClaims).c_str(), timer.elapsed());

        const Ending& expected = cell.endings[std::size_t(mode)];
        QCOMPARE(run.ending.text, expected.text);
        QCOMPARE(run.ending.status, expected.status);
        QVERIFY(run.portFree);
        QVERIFY(run.buttonsReset);
        // A verify reads every claim back; only a download without one can repeat the cartridge's word.
        const bool verified =
            job == Mode::Verify || job == Mode::AppCommandLine || job == Mode::CliDownloadVerify;
        QCOMPARE(run.falseClaims, verified ? std::vector<int>{} : cell.unverifiedClaims);
    }
};

TESSALAND_GUI_TEST(FaultMatrixTest);
#include "FaultMatrixTest.moc"
