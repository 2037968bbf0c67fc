// tessaland-cli probe against simulated cartridges.
#include "support/RunProgram.h"
#include "support/ScopedEnvironment.h"
#include "support/SimulatedCartridge.h"

#include <gtest/gtest.h>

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

} // namespace
