#pragma once
#include "app/AppState.h"
#include "app/RecentFileList.h"
#include "cart/CartridgeLink.h"
#include "catalogue/RomDatabase.h"
#include "platform/IniSettingsStorage.h"
#include "platform/Stopwatch.h"
#include "ui/QtMessageBoxes.h"
#include "ui/QtMessagePump.h"

#include <memory>
#include <string>

class CartridgeJobLinks;
class CatalogueLinks;
class ImportLinks;
class MainDialog;
class MainWindowConnectionDisplay;

/// The application: finds its directory, opens the ROM database, prepares the recent-file list and runs
/// the main window modally. One per process.
class MainApp {
public:
    /// configFolder: where the per-user settings and the recent-file list live.
    MainApp(std::string executablePath, std::string configFolder);
    ~MainApp();

    /// Runs start-up and the main window; returns the process's exit code.
    int Run(const std::string& commandLineText);

    /// The recent-file entry hook: opens the file and downloads it.
    bool OpenDocumentFile(const std::string& path);

    AppState& State() { return m_state; }
    QtMessagePump& MessagePump() { return m_pump; }
    QtMessageBoxes& Messages() { return m_messages; }
    RecentFileList& RecentFiles() { return m_recentFiles; }
    MainDialog* Window() const { return m_mainDialog.get(); }
    RomDatabase& Database() { return m_database; }
    /// The cartridge link; exists while the main window does.
    CartridgeLink* Link() const { return m_link.get(); }
    /// The property-file import; exists while the main window does.
    ImportLinks* Import() const { return m_importLinks.get(); }

private:
    /// The ROM database's open policy; false when the user chose not to go on without it.
    bool OpenDatabase();
    /// Gives the main window the cartridge link: discovery, Device > Connect, the connection status.
    void LinkCartridge();
    /// Gives the main window identification and the write-back against the ROM database.
    void LinkCatalogue();
    /// Gives the window the download and verify jobs.
    void LinkJobs();
    /// Gives the window the property-file import.
    void LinkImport();

    std::string m_executablePath;
    AppState m_state;
    RomDatabase m_database;
    IniSettingsStorage m_settingsStorage;
    IniSettingsStorage m_recentFileStorage;
    RecentFileList m_recentFiles;
    QtMessageBoxes m_messages;
    QtMessagePump m_pump;
    Stopwatch m_stopwatch;
    std::unique_ptr<MainDialog> m_mainDialog;
    std::unique_ptr<MainWindowConnectionDisplay> m_connectionDisplay;
    std::unique_ptr<CartridgeLink> m_link;
    std::unique_ptr<CatalogueLinks> m_catalogueLinks;
    std::unique_ptr<CartridgeJobLinks> m_jobLinks;
    std::unique_ptr<ImportLinks> m_importLinks;
};
