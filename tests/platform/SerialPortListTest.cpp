// The serial ports of a fake machine: a sysfs and /dev/serial/by-id tree in a temporary folder, laid out
// as Linux lays them out (USB adapters under their USB device, UARTs below the serial core's bus).
#include "platform/SerialPortList.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct FakeMachine {
    // /sys/class/tty/NAME -> ../../devices/<devicePath>/tty/NAME, with device -> ../../.. (the port's
    // device) and, when driverName is given, device/driver -> a driver folder.
    void AddTty(const std::string& name, const std::string& devicePath, const std::string& driverName) {
        const fs::path device = Root() / "sys/devices" / devicePath;
        const fs::path tty = device / "tty" / name;
        fs::create_directories(tty);
        fs::create_directories(Root() / "sys/class/tty");
        fs::create_symlink(fs::relative(tty, Root() / "sys/class/tty"), Root() / "sys/class/tty" / name);
        fs::create_symlink("../..", tty / "device");
        if (!driverName.empty()) {
            const fs::path driver = Root() / "sys/bus/some/drivers" / driverName;
            fs::create_directories(driver);
            fs::create_symlink(fs::relative(driver, device), device / "driver");
        }
    }
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((Root() / path).parent_path());
        WriteFile((Root() / path).string(), text + "\n");
    }
    void AddById(const std::string& name, const std::string& tty) {
        fs::create_directories(Root() / "dev/serial/by-id");
        fs::create_symlink("../../" + tty, Root() / "dev/serial/by-id" / name);
    }
    fs::path Root() const { return dir.Path(); }
    TempDir dir;
};

const SerialPortInfo* Port(const std::vector<SerialPortInfo>& ports, const std::string& device) {
    for (const SerialPortInfo& port : ports)
        if (port.devicePath == device)
            return &port;
    return nullptr;
}

TEST(SerialPortList, UsbAdapterBuiltInUartAndWhatIsNotAPort) {
    FakeMachine machine;
    // An FTDI adapter: the tty sits below the interface, which sits below the USB device.
    const std::string usb = "pci0000:00/0000:00:14.0/usb1/1-2";
    machine.Write("sys/devices/" + usb + "/idVendor", "0403");
    machine.Write("sys/devices/" + usb + "/idProduct", "6001");
    machine.Write("sys/devices/" + usb + "/product", "FT232R USB UART");
    machine.Write("sys/devices/" + usb + "/manufacturer", "FTDI");
    machine.AddTty("ttyUSB0", usb + "/1-2:1.0/ttyUSB0", "ftdi_sio");
    machine.AddById("usb-FTDI_FT232R_USB_UART_A600XYZ-if00-port0", "ttyUSB0");
    // A CDC adapter without a product text.
    const std::string acm = "pci0000:00/0000:00:14.0/usb1/1-3";
    machine.Write("sys/devices/" + acm + "/idVendor", "2341");
    machine.Write("sys/devices/" + acm + "/idProduct", "0043");
    machine.AddTty("ttyACM3", acm + "/1-3:1.0", "cdc_acm");
    // The built-in UART, as Linux 6.5 and later show it: below the serial core's own bus.
    machine.AddTty("ttyS0", "pnp0/00:04/00:04:0/00:04:0.0", "");
    fs::create_directories(machine.Root() / "sys/bus/serial-base/drivers/port");
    fs::create_directories(machine.Root() / "sys/bus/pnp/drivers/serial");
    const fs::path uart = machine.Root() / "sys/devices/pnp0/00:04/00:04:0/00:04:0.0";
    fs::create_symlink(fs::relative(machine.Root() / "sys/bus/serial-base/drivers/port", uart),
                       uart / "driver");
    fs::create_symlink(
        fs::relative(machine.Root() / "sys/bus/pnp/drivers/serial", uart.parent_path().parent_path()),
        uart.parent_path().parent_path() / "driver");
    // Not ports: a line the UART driver registered without hardware, a device without a driver, a
    // virtual tty (no device at all).
    machine.AddTty("ttyS5", "platform/serial8250", "serial8250");
    machine.AddTty("ttyUSB7", usb + "/1-2:1.1/ttyUSB7", "");
    fs::create_directories(machine.Root() / "sys/devices/virtual/tty/tty1");
    fs::create_symlink("../../devices/virtual/tty/tty1", machine.Root() / "sys/class/tty/tty1");

    const std::vector<SerialPortInfo> ports = ListSerialPorts(machine.Root().string());
    std::vector<std::string> devices;
    for (const SerialPortInfo& port : ports)
        devices.push_back(port.devicePath);
    EXPECT_EQ(devices, (std::vector<std::string>{"/dev/ttyACM3", "/dev/ttyS0", "/dev/ttyUSB0"}));

    const SerialPortInfo* ftdi = Port(ports, "/dev/ttyUSB0");
    ASSERT_NE(ftdi, nullptr);
    EXPECT_EQ(ftdi->byIdPath, "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A600XYZ-if00-port0");
    EXPECT_EQ(ftdi->vendorId, "0403");
    EXPECT_EQ(ftdi->productId, "6001");
    EXPECT_EQ(ftdi->manufacturer, "FTDI");
    EXPECT_EQ(ftdi->driver, "ftdi_sio");
    EXPECT_EQ(ftdi->Description(), "FT232R USB UART");

    const SerialPortInfo* acmPort = Port(ports, "/dev/ttyACM3");
    ASSERT_NE(acmPort, nullptr);
    EXPECT_EQ(acmPort->byIdPath, "");
    EXPECT_EQ(acmPort->Description(), "USB 2341:0043");

    const SerialPortInfo* builtIn = Port(ports, "/dev/ttyS0");
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(builtIn->vendorId, "");
    EXPECT_EQ(builtIn->Description(), "serial port (serial)");

    // A user's name for a port: the device, the by-id path, or the last part of either.
    EXPECT_EQ(FindListedPort(ports, "/dev/ttyUSB0"), ftdi);
    EXPECT_EQ(FindListedPort(ports, ftdi->byIdPath), ftdi);
    EXPECT_EQ(FindListedPort(ports, "ttyACM3"), acmPort);
    EXPECT_EQ(FindListedPort(ports, "usb-FTDI_FT232R_USB_UART_A600XYZ-if00-port0"), ftdi);
    EXPECT_EQ(FindListedPort(ports, "/elsewhere/ttyUSB0"), nullptr);
    EXPECT_EQ(FindListedPort(ports, "ttyUSB7"), nullptr);
    EXPECT_EQ(FindListedPort(ports, ""), nullptr);
}

TEST(SerialPortList, AMachineWithoutSysfsListsNothing) {
    TempDir empty;
    EXPECT_TRUE(ListSerialPorts(empty.Path().string()).empty());
}

} // namespace
