// Which device each port name stands for.
#include "cart/PortTable.h"
#include "platform/SerialPort.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

// Checks how port tables are built and which device each name ends up with. One way fills five
// fixed entries from an environment lookup, another wraps a single device path, discovery extends
// the five with the listed ports, and a user's choice narrows the result to one entry. The lookup
// is passed in as a function, so no test depends on the real environment. Discovery is tested with
// real files and a symlink, since a link and its target must count as one device.
TEST(PortTable, ComOneToFiveInOrderWithOverridesAndDefaults) {
    // Two override cases: COM2 has a value, COM4 is set but empty. The empty value must stay an
    // empty device path and not fall back to the default, unlike COM1, COM3 and COM5, which are
    // absent.
    const std::map<std::string, std::string> environment{{"TESSALAND_COM2", "/dev/pts/9"},
                                                         {"TESSALAND_COM4", ""}};
    // Follows getenv's convention: nullptr means unset, so the default applies. The pointers refer
    // to strings in environment, which outlives the call.
    const PortTable table = PortTable::FromEnvironment([&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
    ASSERT_EQ(table.Entries().size(), 5u);
    const std::vector<std::string> devices{SerialPort::DefaultDevicePath(1), "/dev/pts/9",
                                           SerialPort::DefaultDevicePath(3), "",
                                           SerialPort::DefaultDevicePath(5)};
    for (int i = 0; i < 5; ++i) {
        const PortEntry& entry = table.Entries()[std::size_t(i)];
        EXPECT_EQ(entry.name, "Com" + std::to_string(i + 1));
        EXPECT_EQ(entry.suffix, " (@COM" + std::to_string(i + 1) + ")");
        EXPECT_EQ(entry.devicePath, devices[std::size_t(i)]);
    }
    EXPECT_EQ(table.Find("Com2")->devicePath, "/dev/pts/9");
    EXPECT_EQ(table.Find("Com6"), nullptr);
    EXPECT_EQ(table.Find("COM2"), nullptr); // the system's names are exact
    EXPECT_FALSE(SerialPort::DefaultDevicePath(1).empty());
    EXPECT_TRUE(SerialPort::DefaultDevicePath(6).empty());
}

TEST(PortTable, ASingleDeviceIsNamedByItsPath) {
    const PortTable table = PortTable::SingleDevice("/dev/ttyUSB3");
    ASSERT_EQ(table.Entries().size(), 1u);
    EXPECT_EQ(table.Entries()[0].name, "/dev/ttyUSB3");
    EXPECT_EQ(table.Entries()[0].suffix, " (@/dev/ttyUSB3)");
    EXPECT_EQ(table.Find("/dev/ttyUSB3")->devicePath, "/dev/ttyUSB3");
}

#ifndef _WIN32 // by-id names are links
TEST(PortTable, DiscoveryAddsEveryListedPortNoneOfTheFiveStandsFor) {
    TempDir dir;
    const std::string usb0 = dir.File("ttyUSB0"), acm3 = dir.File("ttyACM3"), byId = dir.File("usb-FTDI");
    WriteFile(usb0, "");
    WriteFile(acm3, "");
    std::filesystem::create_symlink(usb0, byId);
    // Com1 names the adapter by its by-id link: the listed device behind it is not asked twice.
    const auto lookup = [&](const char* name) -> const char* {
        // The other four names are set to an empty string, so they get no device and cannot match
        // a listed port by way of a default path.
        return std::string_view(name) == "TESSALAND_COM1" ? byId.c_str() : "";
    };
    const std::vector<SerialPortInfo> listed{{.devicePath = acm3}, {.devicePath = usb0, .byIdPath = byId}};
    const PortTable table = PortTable::ForDiscovery(listed, lookup);
    // Five fixed entries plus one: usb0 is left out because Com1's link leads to it, and acm3
    // follows at index 5.
    ASSERT_EQ(table.Entries().size(), 6u);
    EXPECT_EQ(table.Entries()[0].devicePath, byId);
    EXPECT_EQ(table.Entries()[5].name, acm3);
    EXPECT_EQ(table.Entries()[5].suffix, " (@" + acm3 + ")");

    // A choice: one port, named as the user named it; a bare name becomes the listed port's path.
    const std::vector<std::pair<std::string, std::string>> choices{
        {usb0, usb0}, {byId, byId}, {"ttyACM3", acm3}, {"usb-FTDI", byId}, {"/dev/pts/7", "/dev/pts/7"}};
    for (const auto& [choice, device] : choices) {
        const PortTable chosen = PortTable::ForChoice(choice, listed, lookup);
        ASSERT_EQ(chosen.Entries().size(), 1u) << choice;
        EXPECT_EQ(chosen.Entries()[0].devicePath, device) << choice;
    }
    // An empty choice means no choice, so the full discovery table comes back.
    EXPECT_EQ(PortTable::ForChoice("", listed, lookup).Entries().size(), 6u);
}
#endif

} // namespace
