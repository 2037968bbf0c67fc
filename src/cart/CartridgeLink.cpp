#include "cart/CartridgeLink.h"

#include <utility>

CartridgeLink::CartridgeLink(PortTable ports, ConnectionView& display, MessagePump pumpMessages,
                             Stopwatch& stopwatch, std::string rememberedPort)
    : CartridgeLink([ports] { return ports; }, display, std::move(pumpMessages), stopwatch,
                    std::move(rememberedPort)) {}

CartridgeLink::CartridgeLink(PortSource ports, ConnectionView& display, MessagePump pumpMessages,
                             Stopwatch& stopwatch, std::string rememberedPort)
    : m_portSource(std::move(ports)), m_ports(m_portSource()), m_display(display),
      m_pumpMessages(std::move(pumpMessages)), m_stopwatch(stopwatch),
      m_cartridgePortName(std::move(rememberedPort)) {}

std::string CartridgeLink::PermissionText(const std::string& devicePath) {
    return "Cannot open " + devicePath +
           ": permission denied. Add your user to the group 'dialout' and log in again.";
}

const std::string& CartridgeLink::StatusText() const {
    return m_permissionProblem.empty() ? m_connectionMessage : m_permissionProblem;
}

SerialPort CartridgeLink::OpenPort(std::string_view portName) {
    SerialPort port(m_pumpMessages, m_stopwatch);
    const PortEntry* entry = m_ports.Find(portName);
    if (entry && !entry->devicePath.empty() && port.Open(entry->devicePath, true))
        port.Configure(kBaudRate);
    else if (entry && port.OpenDenied() && m_deniedDevice.empty())
        m_deniedDevice = entry->devicePath;
    return port;
}

IdentifyReply CartridgeLink::ProbePort(std::string_view portName) {
    SerialPort port = OpenPort(portName);
    CartridgeProtocol protocol;
    return protocol.Identify(port); // closed with port, whatever came
}

bool CartridgeLink::Probe() {
    m_ports = m_portSource();
    m_deniedDevice.clear();
    m_permissionProblem.clear();
    // A remembered port that is no longer among the ports (another choice) is not asked.
    if (!m_cartridgePortName.empty() && m_ports.Find(m_cartridgePortName)) {
        const IdentifyReply reply = ProbePort(m_cartridgePortName);
        // The remembered port answering again changes nothing, not even a different reply text;
        // only a port handed in at the start has no message yet.
        if (reply.found && m_connectionMessage.empty())
            ShowConnected(reply, *m_ports.Find(m_cartridgePortName));
        if (reply.found)
            return true;
    }
    for (const PortEntry& entry : m_ports.Entries()) {
        const IdentifyReply reply = ProbePort(entry.name);
        if (reply.found) {
            ShowConnected(reply, entry);
            return true;
        }
    }
    m_connectionMessage = kNotFoundMessage;
    m_display.ShowIndicator(ConnectionIndicator::NotConnected);
    m_cartridgePortName.clear();
    m_display.RepaintWindow();
    if (!m_deniedDevice.empty()) {
        m_permissionProblem = PermissionText(m_deniedDevice);
        m_display.ReportPermissionProblem(m_permissionProblem);
    }
    return false;
}

void CartridgeLink::ShowConnected(const IdentifyReply& reply, const PortEntry& port) {
    m_connectionMessage = reply.text + port.suffix;
    m_display.ShowIndicator(ConnectionIndicator::Connected);
    m_cartridgePortName = port.name;
    m_display.RepaintWindow();
}

void CartridgeLink::Connect() {
    Probe();
    m_display.ShowConnectionStatus(StatusText());
}
