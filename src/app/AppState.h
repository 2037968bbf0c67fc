#pragma once
#include "app/AppSettings.h"
#include "app/CommandLine.h"

#include <string>

/// The state the whole run shares, owned by MainApp and handed to whoever needs it.
struct AppState {
    std::string programDirectory; ///< folder of the executable, ending with its separator
    std::string databasePath;     ///< programDirectory + "vcsbase.mdb"
    std::string startDirectory;   ///< working directory when the main window initialised
    std::string commandLineText;  ///< the process's arguments as one text
    CommandLineRequest commandLine;
    AppSettings settings;
    bool abortRequested = false; ///< set by the Download and Verify buttons while they read "Abort."
};
