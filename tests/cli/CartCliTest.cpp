// tessaland-cli probe against simulated cartridges.
#include "support/RunProgram.h"
#include "support/ScopedEnvironment.h"
#include "support/SimulatedCartridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ProgramResult Cli(const std::vector<std::string>& arguments) {
    return RunProgram(TESSALAND_CLI_PATH, arguments);
}

// Com1 to Com5 for the programs this test runs; the test's own environment is given back at its end.
struct CartCli : testing::Test {
    void SetPorts(const std::vector<std::string>& devices) {
        for (std::size_t i = 0; i < devices.size(); ++i)
            environment.Set("TESSALAND_COM" + std::to_string(i + 1), devices[i]);
    }
    ScopedEnvironment environment;
};

TEST_F(CartCli, ProbeScansTheFivePortsAndPrintsTheMessage) {
    SimulatedCartridge cart({"--reply", "Morravine Cartridge v2"});
    SetPorts({"", "/nonexistent/ttyUSB1", cart.DevicePath(), "", ""});
    const ProgramResult found = Cli({"probe"});
    EXPECT_EQ(found.exitStatus, 0);
    EXPECT_EQ(found.out, "Morravine Cartridge v2 (@COM3)\n");

    SetPorts({"", "", "", "", ""});
    const ProgramResult missing = Cli({"probe"});
    EXPECT_EQ(missing.exitStatus, 3);
    EXPECT_EQ(missing.out, "Morravine Cartridge Not Found.\n");
}

TEST_F(CartCli, ProbePortTriesOnlyThatDevice) {
    SimulatedCartridge cart;
    SetPorts({cart.DevicePath(), "", "", "", ""});
    SimulatedCartridge other({"--reply", "The Other Cartridge"});
    const ProgramResult result = Cli({"probe", "--port", other.DevicePath()});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "The Other Cartridge (@" + other.DevicePath() + ")\n");
    EXPECT_TRUE(cart.Frames().empty());

    EXPECT_EQ(Cli({"probe", "--port", "/nonexistent"}).exitStatus, 3);
    EXPECT_EQ(Cli({"probe", "extra"}).exitStatus, 2);
    EXPECT_EQ(Cli({"probe", "--port"}).exitStatus, 2);
}

// A port that exists but may not be opened: stdout keeps the usual message, stderr says why and what
// to do, and the exit status is 3. As root the CLI runs as nobody (setpriv), who has no rights to it.
TEST_F(CartCli, APortRefusedForLackOfRightsIsExplainedOnStderr) {
    SimulatedCartridge refused;
    SetPorts({"", "", "", "", ""});
    std::string program = TESSALAND_CLI_PATH;
    std::vector<std::string> arguments{"probe", "--port", refused.DevicePath()};
    if (geteuid() == 0) {
        ASSERT_EQ(chmod(refused.DevicePath().c_str(), 0600), 0);
        if (access("/usr/bin/setpriv", X_OK) != 0)
            GTEST_SKIP() << "running as root without setpriv to drop rights; a refused port needs a user "
                            "without rights";
        arguments.insert(arguments.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", program});
        program = "/usr/bin/setpriv";
    } else {
        ASSERT_EQ(chmod(refused.DevicePath().c_str(), 0), 0);
    }
    const ProgramResult result = RunProgram(program, arguments);
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(result.out, "Morravine Cartridge Not Found.\n");
    EXPECT_EQ(result.err,
              "tessaland-cli: Cannot open " + refused.DevicePath() +
                  ": permission denied. Add your user to the group 'dialout' and log in again.\n");
}

TEST_F(CartCli, PortsListsOneTabSeparatedLinePerPort) {
    const ProgramResult result = Cli({"ports"});
    EXPECT_EQ(result.exitStatus, 0);
    for (const std::string& line : SplitLines(result.out)) {
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
        EXPECT_TRUE(line.starts_with("/dev/")) << line;
    }
    EXPECT_EQ(Cli({"ports", "extra"}).exitStatus, 2);
}

} // namespace
