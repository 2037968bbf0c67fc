#pragma once
#include "platform/PumpMessages.h"

#include <string>

class CartridgeLink;
class JobOptions;
class MessageBoxPort;
class ProgressSink;
class RomPagePort;
struct CartridgeJobState;

/// Everything the download and verify jobs work on; the application owns all of it.
struct CartridgeJobContext {
    CartridgeJobState& state;
    CartridgeLink& link;
    RomPagePort& page;
    ProgressSink& progress;
    MessageBoxPort& messages;
    JobOptions& options;
    PumpMessages pumpMessages;
    /// The working directory captured when the main window initialised; LastImage.bin lives there.
    std::string startDirectory;
};
