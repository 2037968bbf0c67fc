#pragma once
#include "cart/CartridgeJobState.h"
#include "platform/SerialPort.h"
#include "ports/MessagePump.h"

#include <string>

struct RomPageValues;
class CartridgeLink;
class JobOptionsSource;
class MessageBoxes;
class ProgressSink;
class RomPageView;

/// Everything the download and verify jobs work on; the application owns all of it.
struct CartridgeJobContext {
    CartridgeJobState& state;
    CartridgeLink& link;
    RomPageView& page;
    ProgressSink& progress;
    MessageBoxes& messages;
    JobOptionsSource& options;
    MessagePump pumpMessages;
    /// The working directory captured when the main window initialised; LastImage.bin lives there.
    std::string startDirectory;

    /// Dispatches the pending window messages between sectors; a quit request (the window closing)
    /// ends the job like the Abort button.
    void PumpBetweenSectors() {
        if (!pumpMessages())
            state.AbortRequested = true;
    }

    // The opening steps both jobs share.
    /// Connects to the cartridge; false when no port has one.
    bool ConnectCartridge();
    /// Without a ROM path, runs the page's file chooser and takes the page's values again; false when
    /// there is still no path.
    bool ChooseFileIfNone(RomPageValues& values);
    /// False, after "File Not Found." on the status strip at position 0, when the ROM file cannot be opened.
    bool RomFileOpens(const std::string& path);
    /// Opens the port where the cartridge answered, for the job; ClosePort ends it.
    SerialPort OpenCartridgePort();
    void ClosePort(SerialPort& port);
};
