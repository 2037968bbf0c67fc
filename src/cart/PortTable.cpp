#include "cart/PortTable.h"

#include "platform/SerialPort.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

PortTable::PortTable(std::vector<PortEntry> entries) : m_entries(std::move(entries)) {}

PortTable PortTable::FromEnvironment(const std::function<const char*(const char*)>& lookup) {
    std::vector<PortEntry> entries;
    for (int number = 1; number <= 5; ++number) {
        const std::string digit = std::to_string(number);
        const std::string variable = "TESSALAND_COM" + digit;
        const char* override = lookup(variable.c_str());
        entries.push_back({"Com" + digit, " (@COM" + digit + ")",
                           override ? std::string(override) : SerialPort::DefaultDevicePath(number)});
    }
    return PortTable(std::move(entries));
}

PortTable PortTable::SingleDevice(const std::string& devicePath) {
    return PortTable({{devicePath, " (@" + devicePath + ")", devicePath}});
}

namespace {

// The device a path comes to after its links (a by-id name, an override naming another path).
std::string DeviceBehind(const std::string& path) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path : resolved.string();
}

} // namespace

PortTable PortTable::ForDiscovery(const std::vector<SerialPortInfo>& listed,
                                  const std::function<const char*(const char*)>& lookup) {
    PortTable table = FromEnvironment(lookup);
    // The tests (and a user who wants only the five names) keep discovery off the machine's own ports.
    if (const char* others = lookup("TESSALAND_SCAN_OTHER_PORTS"); others && std::string_view(others) == "0")
        return table;
    std::vector<std::string> known;
    for (const PortEntry& entry : table.m_entries)
        if (!entry.devicePath.empty())
            known.push_back(DeviceBehind(entry.devicePath));
    for (const SerialPortInfo& port : listed) {
        const std::string device = DeviceBehind(port.devicePath);
        if (std::ranges::find(known, device) != known.end())
            continue;
        known.push_back(device);
        table.m_entries.push_back(SingleDevice(port.devicePath).m_entries.front());
    }
    return table;
}

PortTable PortTable::ForChoice(const std::string& chosenPort, const std::vector<SerialPortInfo>& listed,
                               const std::function<const char*(const char*)>& lookup) {
    if (chosenPort.empty())
        return ForDiscovery(listed, lookup);
    // A path stays as given (a by-id name is the one the user recognises, and it follows the
    // adapter); a bare name becomes the full path of the listed port it names.
    const SerialPortInfo* port = FindListedPort(listed, chosenPort);
    if (!port || chosenPort.find('/') != std::string::npos)
        return SingleDevice(chosenPort);
    const bool namesById = !port->byIdPath.empty() && port->byIdPath.ends_with("/" + chosenPort);
    return SingleDevice(namesById ? port->byIdPath : port->devicePath);
}

const PortEntry* PortTable::Find(std::string_view portName) const {
    const auto found = std::ranges::find(m_entries, portName, &PortEntry::name);
    return found == m_entries.end() ? nullptr : &*found;
}
