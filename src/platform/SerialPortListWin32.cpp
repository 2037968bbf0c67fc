// Serial ports as Windows lists them: the values under HARDWARE\DEVICEMAP\SERIALCOMM, one per COM
// port the drivers have registered (the value's name is the driver's device, its data the COM name).
#include "platform/SerialPortList.h"

#include <windows.h>

#include <algorithm>

namespace {

// COM2 before COM10.
bool ComBefore(const SerialPortInfo& a, const SerialPortInfo& b) {
    if (a.devicePath.size() != b.devicePath.size())
        return a.devicePath.size() < b.devicePath.size();
    return a.devicePath < b.devicePath;
}

} // namespace

std::vector<SerialPortInfo> ListSerialPorts(const std::string& /*root: the registry has no fake tree*/) {
    std::vector<SerialPortInfo> ports;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return ports;
    for (DWORD index = 0;; ++index) {
        char name[256];
        BYTE data[256];
        DWORD nameLength = sizeof(name);
        DWORD dataLength = sizeof(data) - 1;
        DWORD type = 0;
        const LONG result = RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data, &dataLength);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS || type != REG_SZ)
            continue;
        data[dataLength] = 0;
        SerialPortInfo info;
        info.devicePath = reinterpret_cast<const char*>(data);
        info.driver = std::string(name, nameLength); // \Device\Serial0, \Device\VCP0 ...
        if (const std::size_t slash = info.driver.find_last_of('\\'); slash != std::string::npos)
            info.driver.erase(0, slash + 1);
        if (!info.devicePath.empty())
            ports.push_back(std::move(info));
    }
    RegCloseKey(key);
    std::ranges::sort(ports, ComBefore);
    return ports;
}
