#pragma once
#include "platform/SerialPortList.h"

#include <functional>
#include <string>
#include <vector>

/// What the main window asks of the application around it: the cartridge link, identification against
/// the ROM database, the message pump and whether a job runs. MainWindowServices implements it; the
/// window tests fake it.
class WindowServices {
public:
    virtual ~WindowServices() = default;

    /// Looks for the cartridge on the ports; the outcome shows on the window's indicators.
    virtual bool ProbeCartridge() = 0;
    /// The text that describes the connection.
    virtual std::string ConnectionMessage() = 0;
    /// Identifies a ROM file and shows it on the pages; does nothing for an empty path. Throws
    /// FileError for a file that cannot be read, which ends the command that chose it.
    virtual void IdentifyRom(const std::string& path) = 0;
    /// Runs a user command to its end; a file that cannot be read ends it with a message box, and the
    /// ROM page keeps showing what it showed. False when it ended so.
    virtual bool RunGuarded(const std::function<void()>& command) = 0;
    /// Dispatches the pending window messages; false once the application was asked to quit.
    virtual bool PumpMessages() = 0;
    /// Whether a download, verify or import is on the call stack.
    virtual bool JobRunning() const = 0;
    /// The serial ports Device > Port offers.
    virtual std::vector<SerialPortInfo> ListPorts() { return ListSerialPorts(); }
};
