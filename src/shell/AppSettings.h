#pragma once
#include <array>
#include <string>

/// The options, paths, quick picks and scheme position that are kept between runs.
struct AppSettings {
    static constexpr int kQuickPickCount = 12;

    std::array<std::string, kQuickPickCount> quickPicks; ///< index 0 is quick pick 1
    std::string romFileText;                             ///< the ROM page's ROM path (control 1001)
    int currentSchemePosition = -1;                      ///< -1 or a scheme list position 0 to 21
    std::string infoFilePath;                            ///< the multicart page's .mul path (control 1063)
    int retryCount = 0;                                  ///< 0 to 3
    int autoVerify = 0;                                  ///< 0 or 1
    int autoDownload = 0;                                ///< 0 or 1
    int incrementalDownload = 0;                         ///< 0 or 1
    int detectScheme = 1;   ///< 0 or 1: a ROM without Type gets the scheme its content shows
    std::string chosenPort; ///< Device > Port: the one device discovery tries; empty: Automatic

    // The main window's place at the last close; a width or height of 0: none saved yet.
    int windowLeft = 0;
    int windowTop = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    int windowMaximised = 0; ///< 0 or 1

    std::string libraryFolders; ///< the Library page's ROM folders, joined by the path-list separator
    /// The file endings the Library lists, separated by blanks; empty or "*": every file.
    std::string libraryExtensions = ".bin .a26 .rom";
};
