/*
 * Builds a port's menu text and resolves a name to an entry of a list built beforehand. Full paths
 * are compared over the whole list before last parts are, so an exact path wins over an earlier
 * port that merely shares the last part.
 */
#include "platform/SerialPortList.h"

namespace {

std::string_view LastPart(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string SerialPortInfo::Description() const {
    if (!product.empty())
        return product;
    if (!vendorId.empty())
        return "USB " + vendorId + ":" + productId;
    if (!driver.empty())
        return "serial port (" + driver + ")";
    return "serial port";
}

// The result points into ports, so it is valid only while that vector lives unchanged.
const SerialPortInfo* FindListedPort(const std::vector<SerialPortInfo>& ports, std::string_view name) {
    if (name.empty())
        return nullptr;
    for (const SerialPortInfo& port : ports)
        if (name == port.devicePath || (!port.byIdPath.empty() && name == port.byIdPath))
            return &port;
    // A bare name only where it carries no folder of its own.
    if (name.find_first_of("/\\") != std::string_view::npos)
        return nullptr;
    for (const SerialPortInfo& port : ports)
        if (name == LastPart(port.devicePath) || (!port.byIdPath.empty() && name == LastPart(port.byIdPath)))
            return &port;
    return nullptr;
}
