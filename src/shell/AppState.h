#pragma once
#include "cart/CartridgeJobState.h"
#include "shell/AppSettings.h"
#include "shell/CommandLine.h"

#include <string>

/// The state the whole run shares, owned by MainApp and handed to whoever needs it.
struct AppState {
    std::string programDirectory; ///< folder of the executable, ending with its separator
    std::string databasePath;     ///< programDirectory + "vcsbase.mdb"
    std::string startDirectory;   ///< working directory when the main window initialised
    std::string commandLineText;  ///< the process's arguments as one text
    CommandLineRequest commandLine;
    AppSettings settings;
    CartridgeJobState jobs; ///< the image buffers and flags of the download and verify
};
