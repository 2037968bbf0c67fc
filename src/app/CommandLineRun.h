#pragma once
#include "shell/AppSettings.h"
#include "shell/CommandLine.h"

#include <string>

class ConnectionStrip;
class RomPage;
class WindowServices;

/// What the command-line mode ends with, as tessaland-cli ends: the last status line and the exit status.
struct CommandLineOutcome {
    int exitStatus = 0;
    std::string statusLine;
};

/// The command line's one download: the scheme it names (or detection, or the size), the download with
/// the command line's own options when the cartridge was found and the ROM could be read.
CommandLineOutcome RunCommandLineDownload(const CommandLineRequest& request, AppSettings& settings,
                                          RomPage& page, WindowServices& services,
                                          const ConnectionStrip& strip, bool cartridgeFound,
                                          bool romReadable);
