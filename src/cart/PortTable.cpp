#include "cart/PortTable.h"

#include "platform/SerialPort.h"

#include <algorithm>
#include <cstdlib>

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

const PortEntry* PortTable::Find(std::string_view portName) const {
    const auto found = std::ranges::find(m_entries, portName, &PortEntry::name);
    return found == m_entries.end() ? nullptr : &*found;
}
