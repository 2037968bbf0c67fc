#pragma once
#include "cart/CartridgeProtocol.h"
#include "cart/ConnectionView.h"
#include "cart/PortTable.h"
#include "platform/SerialPort.h"
#include "platform/Stopwatch.h"
#include "ports/MessagePump.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// Finds the cartridge on the port table and remembers where it answered and what it said.
class CartridgeLink {
public:
    static constexpr int kBaudRate = 115200;
    static constexpr std::string_view kNotFoundMessage = "Morravine Cartridge Not Found.";
    /// A program ended in the middle of a frame leaves the cartridge holding its first part, which
    /// swallows the next identify request until the line has been quiet long enough for the
    /// cartridge to drop it. How long that is differs between cartridges: ports that opened and gave
    /// no cartridge's answer are asked again after each of these quiet times, input dropped each time.
    static constexpr std::array<int, 2> kCutFrameQuietMs{600, 2100};

    /// Where to look, asked afresh at every Probe (an adapter plugged in meanwhile is found).
    using PortSource = std::function<PortTable()>;

    /// rememberedPort is probed first by the next Probe (empty: scan the table from its start).
    CartridgeLink(PortTable ports, ConnectionView& display, MessagePump pumpMessages, Stopwatch& stopwatch,
                  std::string rememberedPort = {});
    CartridgeLink(PortSource ports, ConnectionView& display, MessagePump pumpMessages, Stopwatch& stopwatch,
                  std::string rememberedPort = {});

    /// Looks for the cartridge: the remembered port first, then every port of the table in order;
    /// when none answered, the ports that opened are asked again after each kCutFrameQuietMs.
    bool Probe();
    /// Probe, then show ConnectionMessage on the status strip. Menu Device > Connect, and the first
    /// step of every download and verify.
    void Connect();

    /// Where the cartridge last answered; empty after a scan that found nothing.
    const std::string& CartridgePortName() const { return m_cartridgePortName; }
    /// The cartridge's reply and its port's suffix, or kNotFoundMessage.
    const std::string& ConnectionMessage() const { return m_connectionMessage; }
    const PortTable& Ports() const { return m_ports; }
    /// After a scan that found nothing: the text for the first port that exists but may not be opened
    /// ("Cannot open /dev/ttyUSB0: permission denied. ..."); empty otherwise.
    const std::string& PermissionProblem() const { return m_permissionProblem; }
    /// After a scan that found nothing and no permission problem: the text for the first port that
    /// another program holds ("/dev/ttyUSB0 is in use by another program."); empty otherwise.
    const std::string& PortInUse() const { return m_portInUse; }
    /// What the status strip shows after a scan: the permission problem when there is one, else the
    /// port in use, else ConnectionMessage.
    const std::string& StatusText() const;

    /// "Cannot open DEVICE: permission denied. Add your user to the group 'dialout' and log in again."
    static std::string PermissionText(const std::string& devicePath);
    /// "DEVICE is in use by another program."
    static std::string InUseText(const std::string& devicePath);
    /// The reply as it may be shown: control bytes (0x00-0x1F, 0x7F-0x9F) become '?', so a noisy line
    /// puts no escape sequence on a terminal or the strip.
    static std::string Printable(const std::string& reply);

    /// While a job of this program holds the cartridge's port, a scan that finds it in use (a job
    /// started from inside it) does not blame another program.
    void SetPortHeldByJob(bool held) { m_portHeldByJob = held; }

    /// Opens a port of the table by name (overlapped, exclusive) and configures it for the line.
    /// The result is closed when the port cannot be opened; every exchange on it then fails at once.
    SerialPort OpenPort(std::string_view portName);

private:
    /// Asks one port; opened says whether it opened (only such a port can hold a cartridge).
    IdentifyReply ProbePort(std::string_view portName, bool& opened);
    /// Lets quietMs pass with nothing sent, the messages dispatched on the read slice grid.
    void WaitQuiet(int quietMs);
    void ShowConnected(const IdentifyReply& reply, const PortEntry& port);

    PortSource m_portSource;
    PortTable m_ports;
    ConnectionView& m_display;
    MessagePump m_pumpMessages;
    Stopwatch& m_stopwatch;
    std::string m_cartridgePortName;
    std::string m_connectionMessage;
    std::string m_deniedDevice; ///< the first port of this scan that refused us for lack of rights
    std::string m_busyDevice;   ///< the first port of this scan that another open holds
    std::string m_permissionProblem;
    std::string m_portInUse;
    bool m_portHeldByJob = false;
};
