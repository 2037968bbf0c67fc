// Which device each port name stands for.
#include "cart/PortTable.h"
#include "platform/SerialPort.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(PortTable, ComOneToFiveInOrderWithOverridesAndDefaults) {
    const std::map<std::string, std::string> environment{{"TESSALAND_COM2", "/dev/pts/9"},
                                                         {"TESSALAND_COM4", ""}};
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

} // namespace
