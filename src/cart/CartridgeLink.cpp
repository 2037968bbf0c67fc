#include "cart/CartridgeLink.h"

#include <chrono>
#include <thread>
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

std::string CartridgeLink::InUseText(const std::string& devicePath) {
    return devicePath + " is in use by another program.";
}

std::string CartridgeLink::Printable(const std::string& reply) {
    std::string text = reply;
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || (byte >= 0x7F && byte <= 0x9F))
            c = '?';
    }
    return text;
}

const std::string& CartridgeLink::StatusText() const {
    if (!m_permissionProblem.empty())
        return m_permissionProblem;
    return m_portInUse.empty() ? m_connectionMessage : m_portInUse;
}

SerialPort CartridgeLink::OpenPort(std::string_view portName) {
    SerialPort port(m_pumpMessages, m_stopwatch);
    const PortEntry* entry = m_ports.Find(portName);
    if (entry && !entry->devicePath.empty() && port.Open(entry->devicePath, true))
        port.Configure(kBaudRate);
    else if (entry && port.OpenDenied() && m_deniedDevice.empty())
        m_deniedDevice = entry->devicePath;
    else if (entry && port.OpenBusy() && !m_portHeldByJob && m_busyDevice.empty())
        m_busyDevice = entry->devicePath;
    return port;
}

IdentifyReply CartridgeLink::ProbePort(std::string_view portName, bool& opened) {
    SerialPort port = OpenPort(portName);
    opened = port.IsOpen();
    CartridgeProtocol protocol;
    return protocol.Identify(port); // closed with port, whatever came
}

void CartridgeLink::WaitQuiet(int quietMs) {
    m_stopwatch.Start();
    while (m_stopwatch.ElapsedSeconds() < quietMs / 1000.0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(SerialPort::kReadSliceMs));
        if (m_pumpMessages)
            m_pumpMessages(); // a quit request is the caller's to remember, as in a read
    }
}

bool CartridgeLink::Probe() {
    m_ports = m_portSource();
    m_deniedDevice.clear();
    m_busyDevice.clear();
    m_permissionProblem.clear();
    m_portInUse.clear();
    bool opened = false;
    // A remembered port that is no longer among the ports (another choice) is not asked.
    if (!m_cartridgePortName.empty() && m_ports.Find(m_cartridgePortName)) {
        const IdentifyReply reply = ProbePort(m_cartridgePortName, opened);
        // The remembered port answering again changes nothing, not even a different reply text;
        // only a port handed in at the start has no message yet.
        if (reply.found && m_connectionMessage.empty())
            ShowConnected(reply, *m_ports.Find(m_cartridgePortName));
        if (reply.found)
            return true;
    }
    // The ports that opened and did not answer as the cartridge: one of them may hold a frame that
    // an interrupted program cut. Asked again together after each quiet time, so that a scan over
    // several such ports pays each wait once, not once a port.
    std::vector<const PortEntry*> silent;
    for (const PortEntry& entry : m_ports.Entries()) {
        const IdentifyReply reply = ProbePort(entry.name, opened);
        if (reply.found) {
            ShowConnected(reply, entry);
            return true;
        }
        if (opened)
            silent.push_back(&entry);
    }
    for (const int quietMs : kCutFrameQuietMs) {
        if (silent.empty())
            break;
        WaitQuiet(quietMs);
        for (const PortEntry* entry : silent) {
            const IdentifyReply reply = ProbePort(entry->name, opened);
            if (reply.found) {
                ShowConnected(reply, *entry);
                return true;
            }
        }
    }
    m_connectionMessage = kNotFoundMessage;
    m_display.ShowIndicator(ConnectionIndicator::NotConnected);
    m_cartridgePortName.clear();
    m_display.RepaintWindow();
    if (!m_deniedDevice.empty()) {
        m_permissionProblem = PermissionText(m_deniedDevice);
        m_display.ReportPermissionProblem(m_permissionProblem);
    } else if (!m_busyDevice.empty()) {
        m_portInUse = InUseText(m_busyDevice);
    }
    return false;
}

void CartridgeLink::ShowConnected(const IdentifyReply& reply, const PortEntry& port) {
    m_connectionMessage = Printable(reply.text) + port.suffix;
    m_display.ShowIndicator(ConnectionIndicator::Connected);
    m_cartridgePortName = port.name;
    m_display.RepaintWindow();
}

void CartridgeLink::Connect() {
    Probe();
    m_display.ShowConnectionStatus(StatusText());
}
