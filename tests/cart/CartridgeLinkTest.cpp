// Finding the cartridge on Com1 to Com5, with simulated cartridges on real pseudo-terminals.
#include "cart/CartridgeLink.h"
#include "support/FakeConnectionView.h"
#include "support/KilledProgram.h"
#include "support/SimulatedCartridge.h"
#include "support/SliceStopwatch.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::size_t Logged(const SimulatedCartridge& cart, const std::string& operation) {
    std::size_t count = 0;
    for (const LoggedFrame& frame : cart.Frames())
        count += frame.operation == operation;
    return count;
}

std::size_t Identifies(const SimulatedCartridge& cart) {
    return Logged(cart, "identify");
}

// Slices a scan spends on one port that opened and stays silent: two for the status byte, one for
// the first reply character.
constexpr int kSilentAskSlices = 3;
// Slices of the two quiet times before the ports that opened are asked again (0.6 s and 2.1 s).
constexpr int kFirstQuietSlices = 6;
constexpr int kSecondQuietSlices = 21;

// Com1 to Com5 on the given devices; "" for a port this machine does not have.
PortTable Ports(const std::vector<std::string>& devices) {
    std::vector<PortEntry> entries;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const std::string digit = std::to_string(i + 1);
        entries.push_back({"Com" + digit, " (@COM" + digit + ")", devices[i]});
    }
    return PortTable(std::move(entries));
}

struct Discovery : testing::Test {
    std::unique_ptr<CartridgeLink> Link(const std::vector<std::string>& devices,
                                        std::string remembered = {}) {
        return std::make_unique<CartridgeLink>(
            Ports(devices), display, [this] { return ++pumps, stopwatch.Slice(), true; }, stopwatch,
            std::move(remembered));
    }
    TempDir dir;
    FakeConnectionView display;
    SliceStopwatch stopwatch; // the probes' waits run on the slices counted in pumps
    int pumps = 0;
};

TEST_F(Discovery, TheFirstPortThatAnswersIsTakenAndTheRestAreNotOpened) {
    SimulatedCartridge com3({"--reply", "Morravine Three"});
    SimulatedCartridge com4, com5;
    auto link = Link(
        {dir.File("ttyUSB0"), dir.File("ttyUSB1"), com3.DevicePath(), com4.DevicePath(), com5.DevicePath()});
    EXPECT_TRUE(link->Probe());
    EXPECT_EQ(link->CartridgePortName(), "Com3");
    EXPECT_EQ(link->ConnectionMessage(), "Morravine Three (@COM3)");
    EXPECT_EQ(display.calls, (std::vector<std::string>{"show 1057", "repaint"}));
    EXPECT_EQ(Identifies(com3), 1u);
    EXPECT_EQ(Identifies(com4), 0u);
    EXPECT_EQ(Identifies(com5), 0u);
    // Absent ports cost no wait at all; a port that is there but silent would cost three slices.
    EXPECT_LT(pumps, 3);
}

TEST_F(Discovery, ARememberedPortThatStillAnswersIsTheOnlyPortOpened) {
    // Com1 appears after the first scan: had the second probe scanned, Com1 would have answered.
    SimulatedCartridge com3({"--reply", "Morravine Three"});
    SimulatedCartridge com1({"--reply", "Morravine One.."});
    const std::string com1Path = dir.File("com1");
    auto link = Link({com1Path, "", com3.DevicePath(), "", ""});
    ASSERT_TRUE(link->Probe());
    ASSERT_EQ(link->CartridgePortName(), "Com3");
    std::filesystem::create_symlink(com1.DevicePath(), com1Path);
    display.calls.clear();

    EXPECT_TRUE(link->Probe());
    EXPECT_EQ(link->CartridgePortName(), "Com3");
    EXPECT_EQ(link->ConnectionMessage(), "Morravine Three (@COM3)");
    EXPECT_TRUE(display.calls.empty());
    EXPECT_EQ(Identifies(com3), 2u);
    EXPECT_EQ(Identifies(com1), 0u);
}

TEST_F(Discovery, ACartridgeMovedAwayFromTheRememberedPortIsFoundByTheScan) {
    SimulatedCartridge com1({"--reply", "Morravine Moved"});
    SimulatedCartridge com3Empty({"--silent"}); // the port is still there, the cartridge is not
    auto link = Link({com1.DevicePath(), "", com3Empty.DevicePath(), "", ""}, "Com3");
    EXPECT_TRUE(link->Probe());
    EXPECT_EQ(link->CartridgePortName(), "Com1");
    EXPECT_EQ(link->ConnectionMessage(), "Morravine Moved (@COM1)");
    EXPECT_EQ(Identifies(com3Empty), 1u);
    EXPECT_EQ(Identifies(com1), 1u);
    EXPECT_EQ(pumps, 3); // the remembered port without a cartridge: status wait and one character wait
}

TEST_F(Discovery, ARememberedPortThatAnswersAtOnceStillGetsAMessage) {
    SimulatedCartridge com2({"--reply", "Morravine Two.."});
    auto link = Link({"", com2.DevicePath(), "", "", ""}, "Com2");
    EXPECT_TRUE(link->Probe());
    EXPECT_EQ(link->ConnectionMessage(), "Morravine Two.. (@COM2)");
    EXPECT_EQ(display.visibleIndicator, ConnectionIndicator::Connected);
    EXPECT_EQ(Identifies(com2), 1u);
}

TEST_F(Discovery, NothingAnswersEnoughOnAnyPort) {
    // Short replies, a silent port, a port held by another program, and no port at all.
    std::vector<std::unique_ptr<SimulatedCartridge>> carts;
    for (const char* reply : {"123456789", "Morra"})
        carts.push_back(std::make_unique<SimulatedCartridge>(std::vector<std::string>{"--reply", reply}));
    carts.push_back(std::make_unique<SimulatedCartridge>(std::vector<std::string>{"--silent"}));
    SimulatedCartridge busy;
    SerialPort otherProgram([] { return true; }, stopwatch);
    ASSERT_TRUE(otherProgram.Open(busy.DevicePath(), true));

    auto link = Link({carts[0]->DevicePath(), carts[1]->DevicePath(), carts[2]->DevicePath(),
                      busy.DevicePath(), dir.File("none")});
    EXPECT_FALSE(link->Probe());
    EXPECT_EQ(link->CartridgePortName(), "");
    EXPECT_EQ(link->ConnectionMessage(), "Morravine Cartridge Not Found.");
    EXPECT_EQ(display.calls, (std::vector<std::string>{"show 1058", "repaint"}));
    // Each port that opened is asked three times: at first, and after each wait for a cut frame.
    for (const auto& cart : carts)
        EXPECT_EQ(Identifies(*cart), 3u);
    EXPECT_EQ(Identifies(busy), 0u);
}

TEST_F(Discovery, ACartridgeHoldingAFrameThatAKilledProgramCutIsFoundOnceItDroppedIt) {
    // The cartridge drops a cut frame after the line has been quiet for its frame gap; until then the
    // identify requests only lengthen the frame. Half a second is found at the second ask, two
    // seconds at the third.
    struct Case {
        const char* frameGapMs;
        int minimumSlices; ///< the asks and waits before the one that finds it
    };
    for (const Case c : {Case{"500", kSilentAskSlices + kFirstQuietSlices},
                         Case{"2000", 2 * kSilentAskSlices + kFirstQuietSlices + kSecondQuietSlices}}) {
        SCOPED_TRACE(c.frameGapMs);
        SimulatedCartridge com2({"--frame-gap", c.frameGapMs});
        KillHalfwayThroughAFrame(com2.DevicePath());
        pumps = 0;
        display.calls.clear();
        auto link = Link({dir.File("none"), com2.DevicePath(), "", "", ""});
        EXPECT_TRUE(link->Probe());
        EXPECT_EQ(link->ConnectionMessage(), "Morravine Cartridge (@COM2)");
        EXPECT_EQ(display.calls, (std::vector<std::string>{"show 1057", "repaint"}));
        // The half frame and the requests it swallowed were dropped together, once.
        EXPECT_EQ(Logged(com2, "incomplete"), 1u);
        EXPECT_EQ(Identifies(com2), 1u);
        EXPECT_GE(pumps, c.minimumSlices);
        EXPECT_LE(pumps, c.minimumSlices + 2); // the answer itself takes no more than a slice or two
    }
}

TEST_F(Discovery, OnlyPortsThatOpenedPayTheWaitForACutFrameAndThatOnlyOncePerScan) {
    // Two ports that are there and silent, three that are not: the waits are shared by the two, and
    // the absent ports cost nothing, however often the scan comes back to them.
    SimulatedCartridge com1({"--silent"}), com4({"--silent"});
    auto link = Link({com1.DevicePath(), dir.File("none"), "", com4.DevicePath(), dir.File("gone")});
    EXPECT_FALSE(link->Probe());
    EXPECT_EQ(link->ConnectionMessage(), "Morravine Cartridge Not Found.");
    EXPECT_EQ(Identifies(com1), 3u);
    EXPECT_EQ(Identifies(com4), 3u);
    EXPECT_EQ(pumps, 3 * 2 * kSilentAskSlices + kFirstQuietSlices + kSecondQuietSlices); // 4.5 s

    pumps = 0;
    auto absent = Link({dir.File("none"), "", "", "", dir.File("gone")});
    EXPECT_FALSE(absent->Probe());
    EXPECT_EQ(pumps, 0);
}

TEST_F(Discovery, ACartridgeThatVanishesLeavesTheNotFoundState) {
    // Com2 names a link of the test's own: a freed pseudo-terminal number may be taken at once by
    // another test's cartridge, so the vanishing is the link's removal, not the device's.
    auto com2 = std::make_unique<SimulatedCartridge>();
    const std::string com2Path = dir.File("com2");
    std::filesystem::create_symlink(com2->DevicePath(), com2Path);
    auto link = Link({"", com2Path, "", "", ""});
    link->Connect();
    EXPECT_EQ(display.statusText, "Morravine Cartridge (@COM2)");
    std::filesystem::remove(com2Path);
    com2.reset();

    display.calls.clear();
    link->Connect();
    EXPECT_EQ(link->CartridgePortName(), "");
    EXPECT_EQ(display.statusText, "Morravine Cartridge Not Found.");
    EXPECT_EQ(display.calls,
              (std::vector<std::string>{"show 1058", "repaint", "status Morravine Cartridge Not Found."}));
    EXPECT_EQ(display.visibleIndicator, ConnectionIndicator::NotConnected);
}

TEST_F(Discovery, OpenPortGivesAConfiguredPortOrAClosedOne) {
    SimulatedCartridge com1;
    auto link = Link({com1.DevicePath(), "", "", "", ""});
    SerialPort port = link->OpenPort("Com1");
    EXPECT_TRUE(port.IsOpen());
    EXPECT_FALSE(link->OpenPort("Com1").IsOpen()); // exclusive
    EXPECT_FALSE(link->OpenPort("Com2").IsOpen());
    EXPECT_FALSE(link->OpenPort("Com6").IsOpen());
    CartridgeProtocol protocol;
    EXPECT_TRUE(protocol.Identify(port).found);
}

// The ports of this machine after the five names: where an adapter at /dev/ttyACM3 is found.
struct DiscoveryBeyondTheTable : Discovery {
    std::unique_ptr<CartridgeLink> LinkOver(const std::vector<std::string>& comDevices,
                                            const std::vector<std::string>& listedDevices,
                                            const std::string& chosen = {}) {
        std::vector<SerialPortInfo> listed;
        for (const std::string& device : listedDevices)
            listed.push_back({.devicePath = device});
        auto lookup = [comDevices](const char* name) -> const char* {
            const std::size_t index = std::size_t(name[std::string_view(name).size() - 1] - '1');
            return index < comDevices.size() ? comDevices[index].c_str() : "";
        };
        return std::make_unique<CartridgeLink>([=] { return PortTable::ForChoice(chosen, listed, lookup); },
                                               display, [this] { return ++pumps, stopwatch.Slice(), true; },
                                               stopwatch);
    }
};

TEST_F(DiscoveryBeyondTheTable, TheTableFirstThenEveryOtherListedPortByItsDevicePath) {
    SimulatedCartridge com2Silent({"--silent"});
    SimulatedCartridge adapter({"--reply", "Morravine Adapter"});
    SimulatedCartridge later;
    // Com2's device is listed too: it is asked once, in its turn in the table.
    auto link = LinkOver({"", com2Silent.DevicePath()},
                         {com2Silent.DevicePath(), adapter.DevicePath(), later.DevicePath()});
    ASSERT_TRUE(link->Probe());
    EXPECT_EQ(link->CartridgePortName(), adapter.DevicePath());
    EXPECT_EQ(link->ConnectionMessage(), "Morravine Adapter (@" + adapter.DevicePath() + ")");
    EXPECT_EQ(Identifies(com2Silent), 1u);
    EXPECT_EQ(Identifies(adapter), 1u);
    EXPECT_EQ(Identifies(later), 0u);

    // Remembered: the next probe asks the adapter alone.
    EXPECT_TRUE(link->Probe());
    EXPECT_EQ(Identifies(com2Silent), 1u);
    EXPECT_EQ(Identifies(adapter), 2u);
}

TEST_F(DiscoveryBeyondTheTable, AChosenPortIsTheOnlyOneAsked) {
    SimulatedCartridge com1({"--reply", "Morravine One.."});
    SimulatedCartridge chosen({"--reply", "Morravine Chosen"});
    auto link = LinkOver({com1.DevicePath()}, {}, chosen.DevicePath()); // a pseudo-terminal: never listed
    ASSERT_TRUE(link->Probe());
    EXPECT_EQ(link->ConnectionMessage(), "Morravine Chosen (@" + chosen.DevicePath() + ")");
    EXPECT_EQ(Identifies(com1), 0u);

    auto gone = LinkOver({com1.DevicePath()}, {}, dir.File("ttyUSB9"));
    EXPECT_FALSE(gone->Probe());
    EXPECT_EQ(gone->ConnectionMessage(), "Morravine Cartridge Not Found.");
    EXPECT_EQ(gone->PermissionProblem(), "");
    EXPECT_EQ(Identifies(com1), 0u);
}

// Another program holding the port (its flock, as a terminal program takes it) is named as the cause.
TEST_F(Discovery, APortHeldByAnotherProgramIsReportedAsInUse) {
    SimulatedCartridge held;
    const int other = open(held.DevicePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    auto link = Link({dir.File("none"), held.DevicePath(), "", "", ""});
    link->Connect();
    const std::string expected = held.DevicePath() + " is in use by another program.";
    EXPECT_EQ(link->CartridgePortName(), "");
    EXPECT_EQ(link->PortInUse(), expected);
    EXPECT_EQ(link->PermissionProblem(), "");
    EXPECT_EQ(display.statusText, expected);
    EXPECT_EQ(Identifies(held), 0u);

    // Given back: found, and nothing of the old report stays.
    close(other);
    EXPECT_TRUE(link->Probe());
    EXPECT_EQ(link->PortInUse(), "");
    EXPECT_EQ(link->StatusText(), "Morravine Cartridge (@COM2)");
}

// A noisy line must not put escape sequences on a terminal or odd glyphs on the strip.
TEST_F(Discovery, ControlBytesOfTheReplyAreNotShown) {
    SimulatedCartridge cart({"--reply", "\x1b[2JMorravine\x07 Cart\x9b"
                                        "5n\xe9"});
    auto link = Link({cart.DevicePath()});
    ASSERT_TRUE(link->Probe());
    EXPECT_EQ(link->ConnectionMessage(), "?[2JMorravine? Cart?5n\xe9 (@COM1)");
}

// A port the user may not open is named, with what to do, instead of a silent "not found". Needs a
// user without rights to the device: as root the scan runs in a child that drops to nobody.
TEST_F(Discovery, APortRefusedForLackOfRightsIsExplained) {
    SimulatedCartridge refused;
    ASSERT_EQ(chmod(refused.DevicePath().c_str(), 0600), 0);
    const bool root = geteuid() == 0;
    if (!root)
        ASSERT_EQ(chmod(refused.DevicePath().c_str(), 0), 0);
    const std::string expected =
        "Cannot open " + refused.DevicePath() +
        ": permission denied. Add your user to the group 'dialout' and log in again.";
    // 0: as expected; 1: found; 2: wrong texts; 3: could not drop rights.
    auto scan = [&]() -> int {
        auto link = Link({dir.File("none"), refused.DevicePath(), "", "", ""});
        link->Connect();
        if (link->CartridgePortName() != "")
            return 1;
        const bool texts = link->PermissionProblem() == expected &&
                           link->ConnectionMessage() == "Morravine Cartridge Not Found." &&
                           display.statusText == expected && display.permissionReports == 1;
        return texts ? 0 : 2;
    };
    if (!root) {
        EXPECT_EQ(scan(), 0);
        return;
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        _exit(scan());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "running as root without the right to become nobody; a refused port needs a user "
                        "without rights";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Identifies(refused), 0u);
}

} // namespace
