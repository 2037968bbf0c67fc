#pragma once
#include <string>
#include <string_view>
#include <vector>

/// One serial port this machine has, as the user can recognise it.
struct SerialPortInfo {
    std::string devicePath;   ///< what is opened: /dev/ttyUSB0, COM3
    std::string byIdPath;     ///< the stable /dev/serial/by-id name; empty where there is none
    std::string vendorId;     ///< USB adapters: four hex digits, e.g. 0403; empty otherwise
    std::string productId;    ///< USB adapters: four hex digits, e.g. 6001
    std::string product;      ///< USB adapters: the product text, e.g. FT232R USB UART
    std::string manufacturer; ///< USB adapters: the maker's text, e.g. FTDI
    std::string driver;       ///< the kernel driver bound to it (Linux), e.g. ftdi_sio

    /// What the port is, for a menu entry or a listing: the product text, else the USB ids, else the
    /// driver's name, else "serial port".
    std::string Description() const;
};

/// The serial ports of this machine, sorted by device path. On Linux from /sys/class/tty below root
/// ("" for the real system; the tests give a fake tree) and the links in /dev/serial/by-id; only ttys
/// with a bound driver, and not the placeholders of the built-in UART driver, so pseudo-terminals,
/// consoles and unpopulated ttyS lines are left out. On Windows the COM ports the system lists.
std::vector<SerialPortInfo> ListSerialPorts(const std::string& root = {});

/// The listed port a user's name stands for: its device path, its by-id path, or the last part of
/// either (ttyUSB0, usb-FTDI_...). nullptr when none matches.
const SerialPortInfo* FindListedPort(const std::vector<SerialPortInfo>& ports, std::string_view name);
