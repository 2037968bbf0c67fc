#pragma once
#include "cart/CartridgeJobState.h"
#include "ports/MessagePumpPort.h"

#include <string>

class CartridgeLink;
class JobOptionsPort;
class MessageBoxPort;
class ProgressPort;
class RomPagePort;

/// Everything the download and verify jobs work on; the application owns all of it.
struct CartridgeJobContext {
    CartridgeJobState& state;
    CartridgeLink& link;
    RomPagePort& page;
    ProgressPort& progress;
    MessageBoxPort& messages;
    JobOptionsPort& options;
    MessagePumpPort pumpMessages;
    /// The working directory captured when the main window initialised; LastImage.bin lives there.
    std::string startDirectory;

    /// Dispatches the pending window messages between sectors; a quit request (the window closing)
    /// ends the job like the Abort button.
    void PumpBetweenSectors() {
        if (!pumpMessages())
            state.AbortRequested = true;
    }
};
