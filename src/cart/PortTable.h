#pragma once
#include "platform/SerialPortList.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// One port the cartridge scan tries: the name the system uses, the suffix of the connection message,
/// and the device it stands for on this machine (empty: no such port here).
struct PortEntry {
    std::string name;
    std::string suffix;
    std::string devicePath;
};

/// The ports the cartridge scan tries, in order, and the devices behind their names.
class PortTable {
public:
    explicit PortTable(std::vector<PortEntry> entries);

    /// "Com1" to "Com5". TESSALAND_COM1 ... TESSALAND_COM5 name the device of each (an empty value:
    /// none); otherwise the platform's default device of that port.
    static PortTable FromEnvironment(const std::function<const char*(const char*)>& lookup = std::getenv);
    /// Just one device, named by its own path.
    static PortTable SingleDevice(const std::string& devicePath);
    /// Discovery on this machine: Com1 to Com5 as FromEnvironment gives them, then every listed port
    /// whose device none of the five stands for, named and shown by its device path (" (@/dev/ttyACM3)").
    /// TESSALAND_SCAN_OTHER_PORTS=0 leaves the listed ports out.
    static PortTable ForDiscovery(const std::vector<SerialPortInfo>& listed,
                                  const std::function<const char*(const char*)>& lookup = std::getenv);
    /// The port the user chose, alone: a listed port by its device path, by-id path or their last
    /// part, or any other device by its path (a pseudo-terminal is never listed, yet works). An empty
    /// choice is discovery (ForDiscovery).
    static PortTable ForChoice(const std::string& chosenPort, const std::vector<SerialPortInfo>& listed,
                               const std::function<const char*(const char*)>& lookup = std::getenv);

    const std::vector<PortEntry>& Entries() const { return m_entries; }
    /// The entry of a port name, or nullptr when the table has none by that name.
    const PortEntry* Find(std::string_view portName) const;

private:
    std::vector<PortEntry> m_entries;
};
