// Serial ports from sysfs: each /sys/class/tty entry whose device has a driver bound, with what the
// USB device above it says about itself, and the /dev/serial/by-id link that points at it.
#include "platform/SerialPortList.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

std::string FirstLine(const fs::path& file) {
    std::ifstream stream(file);
    std::string line;
    std::getline(stream, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// The target's last part of every by-id link: ttyUSB0 -> /dev/serial/by-id/usb-FTDI_...
std::map<std::string, std::string> ByIdLinks(const std::string& root) {
    std::map<std::string, std::string> links;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(root + "/dev/serial/by-id", error)) {
        std::error_code linkError;
        const fs::path target = fs::read_symlink(entry.path(), linkError);
        if (linkError)
            continue;
        const std::string name = target.filename().string();
        const std::string byId = "/dev/serial/by-id/" + entry.path().filename().string();
        // Several links to one device (rare): the first in name order, so the choice is stable.
        if (auto found = links.find(name); found == links.end() || byId < found->second)
            links[name] = byId;
    }
    return links;
}

// The USB device (the folder with idVendor) at or above the tty's device, up to the sysfs root.
void ReadUsbDevice(const fs::path& device, SerialPortInfo& info) {
    std::error_code error;
    fs::path at = fs::canonical(device, error);
    if (error)
        return;
    for (int depth = 0; depth < 8 && at.has_relative_path(); ++depth, at = at.parent_path()) {
        if (fs::exists(at / "idVendor", error)) {
            info.vendorId = FirstLine(at / "idVendor");
            info.productId = FirstLine(at / "idProduct");
            info.product = FirstLine(at / "product");
            info.manufacturer = FirstLine(at / "manufacturer");
            return;
        }
    }
}

// The driver that owns the hardware: since Linux 6.5 a UART's tty hangs below the serial core's own
// bus (serial-base: drivers "port" and "ctrl"), whose parent carries the real driver (serial, ...).
std::string HardwareDriver(const fs::path& device, const fs::path& driverLink) {
    if (driverLink.string().find("/serial-base/") == std::string::npos)
        return driverLink.filename().string();
    std::error_code error;
    fs::path at = fs::canonical(device, error);
    for (int depth = 0; !error && depth < 3 && at.has_relative_path(); ++depth) {
        at = at.parent_path();
        const fs::path link = fs::read_symlink(at / "driver", error);
        if (!error && link.string().find("/serial-base/") == std::string::npos)
            return link.filename().string();
        error.clear();
    }
    return driverLink.filename().string();
}

} // namespace

std::vector<SerialPortInfo> ListSerialPorts(const std::string& root) {
    std::vector<SerialPortInfo> ports;
    const std::map<std::string, std::string> byId = ByIdLinks(root);
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(root + "/sys/class/tty", error)) {
        const fs::path device = entry.path() / "device";
        std::error_code linkError;
        const fs::path driverLink = fs::read_symlink(device / "driver", linkError);
        if (linkError)
            continue; // no device (virtual ttys, pseudo-terminals) or no driver bound
        const fs::path deviceTarget = fs::canonical(device, linkError);
        // The built-in UART driver registers every line it could have; only probed hardware counts.
        if (!linkError && deviceTarget.filename() == "serial8250")
            continue;
        SerialPortInfo info;
        const std::string name = entry.path().filename().string();
        info.devicePath = "/dev/" + name;
        info.driver = HardwareDriver(device, driverLink);
        if (const auto link = byId.find(name); link != byId.end())
            info.byIdPath = link->second;
        ReadUsbDevice(device, info);
        ports.push_back(std::move(info));
    }
    std::ranges::sort(ports, {}, &SerialPortInfo::devicePath);
    return ports;
}
