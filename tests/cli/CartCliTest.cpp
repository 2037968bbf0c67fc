// tessaland-cli probe against simulated cartridges.
#include "support/RunProgram.h"
#include "support/SimulatedCartridge.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

ProgramResult Cli(const std::vector<std::string>& arguments) {
    return RunProgram(TESSALAND_CLI_PATH, arguments);
}

void SetPorts(const std::vector<std::string>& devices) {
    for (std::size_t i = 0; i < devices.size(); ++i)
        setenv(("TESSALAND_COM" + std::to_string(i + 1)).c_str(), devices[i].c_str(), 1);
}

TEST(CartCli, ProbeScansTheFivePortsAndPrintsTheMessage) {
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

TEST(CartCli, ProbePortTriesOnlyThatDevice) {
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
