#include "cli/CartCommands.h"

#include "cart/CartridgeLink.h"

#include <array>

namespace {

// The terminal has no indicators; the message is printed once the probe is done.
class SilentConnection : public ConnectionPort {
public:
    void ShowIndicator(ConnectionIndicator) override {}
    void RepaintWindow() override {}
    void ShowConnectionStatus(const std::string&) override {}
};

int RunProbe(std::span<const std::string> arguments, CliStreams& streams) {
    static constexpr std::array<std::string_view, 1> kValueOptions{"--port"};
    std::string error;
    const auto parsed = ParseArguments(arguments, kValueOptions, {}, error);
    if (!parsed || !parsed->positional.empty()) {
        streams.err << kCliName << ": " << (parsed ? "probe takes no arguments" : error) << '\n';
        return kExitUsage;
    }
    const auto device = parsed->Value("--port");
    SilentConnection display;
    Stopwatch stopwatch;
    CartridgeLink link(
        device ? PortTable::SingleDevice(*device) : PortTable::FromEnvironment(), display,
        [] { return true; }, stopwatch);
    const bool found = link.Probe();
    streams.out << link.ConnectionMessage() << '\n';
    return found ? kExitSuccess : kExitNoCartridge;
}

constexpr std::array kCommands{
    CliCommand{"probe", "[--port DEVICE]",
               "look for the cartridge on Com1 to Com5 (or on DEVICE only) and print what answered",
               RunProbe},
};

} // namespace

std::span<const CliCommand> CartCommands() {
    return kCommands;
}
