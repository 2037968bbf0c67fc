#include "platform/Win32DeviceName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Win32DeviceName, BareComNamesGoToTheDeviceNamespaceOthersStayAsGiven) {
    struct Case {
        std::string port;
        std::string opened;
    };
    const std::vector<Case> cases = {
        {"COM1", "\\\\.\\COM1"},
        {"Com3", "\\\\.\\Com3"},
        {"COM10", "\\\\.\\COM10"},
        {"com255", "\\\\.\\com255"},
        {"\\\\.\\COM12", "\\\\.\\COM12"},
        {"COM", "COM"},
        {"COM1x", "COM1x"},
        {"COMX", "COMX"},
        {"C:\\roms\\COM1", "C:\\roms\\COM1"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Win32DeviceName(c.port), c.opened) << c.port;
}

} // namespace
