#pragma once
#include "platform/SerialPortList.h"

#include <functional>
#include <string>
#include <vector>

/// Thrown by identification where the user chose to keep the edited record it would replace: the
/// command that asked for it ends there, as RunGuarded reports.
struct RecordKept {};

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
    /// The ROM of the last run (LastBin); one that cannot be read any more is cleared with a note on
    /// the status strip.
    virtual void IdentifyLastRom() = 0;
    /// The last command RunGuarded ran ended at the edited record's Cancel.
    virtual bool CommandKeptRecord() const { return false; }
    /// What the last file that could not be read gave as its error, for the command-line mode's end.
    virtual std::string LastFileError() const { return {}; }
    /// Dispatches the pending window messages; false once the application was asked to quit.
    virtual bool PumpMessages() = 0;
    /// Whether a download, verify or import is on the call stack.
    virtual bool JobRunning() const = 0;
    /// The exit status the last download gives the command-line mode (0 done, 1 failed, 3 no cartridge).
    virtual int LastDownloadExitStatus() const { return 1; }
    /// The serial ports Device > Port offers.
    virtual std::vector<SerialPortInfo> ListPorts() { return ListSerialPorts(); }
};
