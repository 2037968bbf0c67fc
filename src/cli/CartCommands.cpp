/*
 * Gives the command line its access to the cartridge link and the serial ports. Each handler
 * checks its arguments, does its work and returns an exit status, with results on out and usage
 * errors on err. CommandLinePorts and ReportNotFound lie outside the unnamed namespace because
 * other cartridge commands can share them.
 */
#include "cli/CartCommands.h"

#include "cart/CartridgeLink.h"

#include <array>

namespace {

// The terminal has no indicators; the message is printed once the probe is done.
class SilentConnection : public ConnectionView {
public:
    void ShowIndicator(ConnectionIndicator) override {}
    void RepaintWindow() override {}
    void ShowConnectionStatus(const std::string&) override {}
};

int RunProbe(std::span<const std::string> arguments, CliStreams& streams) {
    static constexpr std::array<std::string_view, 1> kValueOptions{"--port"};
    std::string error;
    const auto parsed = ParseArguments(arguments, kValueOptions, {}, error);
    // Two failures share this branch: without a parse result the text comes from ParseArguments,
    // otherwise the parse succeeded but left a positional argument, which probe does not accept.
    if (!parsed || !parsed->positional.empty()) {
        streams.err << kCliName << ": " << (parsed ? "probe takes no arguments" : error) << '\n';
        return kExitUsage;
    }
    SilentConnection display;
    Stopwatch stopwatch;
    CartridgeLink link(
        CommandLinePorts(*parsed), display, [] { return true; }, stopwatch);
    if (!link.Probe()) {
        ReportNotFound(link, streams);
        return kExitNoCartridge;
    }
    streams.out << link.ConnectionMessage() << '\n';
    return kExitSuccess;
}

// One line per port: device, description, USB vendor:product, by-id name (tab-separated; an empty
// field where the port has none).
int RunPorts(std::span<const std::string> arguments, CliStreams& streams) {
    if (!arguments.empty()) {
        streams.err << kCliName << ": ports takes no arguments\n";
        return kExitUsage;
    }
    for (const SerialPortInfo& port : ListSerialPorts()) {
        // The colon is added only when there is a vendor, so a port without one gets an empty
        // field and not a lone ":". Vendor 12ab and product 0001 give "12ab:0001".
        const std::string ids = port.vendorId.empty() ? "" : port.vendorId + ":" + port.productId;
        streams.out << port.devicePath << '\t' << port.Description() << '\t' << ids << '\t' << port.byIdPath
                    << '\n';
    }
    return kExitSuccess;
}

// Has static storage, so the span CartCommands returns stays valid for the whole run.
constexpr std::array kCommands{
    CliCommand{"probe", "[--port DEVICE]",
               "look for the cartridge on Com1 to Com5, then on every other serial port (or on DEVICE only)\n"
               "      and print what answered",
               RunProbe},
    CliCommand{"ports", "",
               "list the serial ports: device, description, USB vendor:product, /dev/serial/by-id name",
               RunPorts},
};

} // namespace

PortTable CommandLinePorts(const ParsedArguments& parsed) {
    // Value gives the last occurrence: with "--port A --port B" only B counts.
    const auto device = parsed.Value("--port");
    return PortTable::ForChoice(device.value_or(std::string()), ListSerialPorts());
}

void ReportNotFound(const CartridgeLink& link, CliStreams& streams) {
    streams.out << (link.PortInUse().empty() ? std::string(CartridgeLink::kNotFoundMessage)
                                             : link.PortInUse())
                << '\n';
    // Goes to err, so out holds one line whether or not there was a permission problem.
    if (!link.PermissionProblem().empty())
        streams.err << kCliName << ": " << link.PermissionProblem() << '\n';
}

std::span<const CliCommand> CartCommands() {
    return kCommands;
}
