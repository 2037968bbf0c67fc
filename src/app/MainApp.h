#pragma once
#include "app/MainWindowServices.h"
#include "database/RomDatabase.h"
#include "platform/IniSettingsStorage.h"
#include "shell/AppState.h"
#include "shell/RecentFileList.h"
#include "ui/QtMessageBoxes.h"
#include "ui/QtMessagePump.h"

#include <memory>
#include <string>

class MainWindow;
class TerminationSignals;

/// The application: finds its directory, opens the ROM database, prepares the recent-file list and runs
/// the main window modally. One per process.
class MainApp {
public:
    /// configFolder: where the per-user settings and the recent-file list live.
    MainApp(std::string executablePath, std::string configFolder);
    ~MainApp();

    /// Runs start-up and the main window; returns the process's exit code.
    int Run(const std::string& commandLineText);

    AppState& State() { return m_state; }
    QtMessagePump& MessagePump() { return m_pump; }
    QtMessageBoxes& Messages() { return m_messages; }
    RecentFileList& RecentFiles() { return m_recentFiles; }
    MainWindow* Window() const { return m_mainDialog.get(); }
    RomDatabase& Database() { return m_database; }
    /// The cartridge link; exists while the main window does.
    CartridgeLink* Link() const { return m_services ? m_services->Link() : nullptr; }
    /// What wires the window to the core; exists while the main window does.
    MainWindowServices* Services() const { return m_services.get(); }

private:
    /// The ROM database's open policy; false when the user chose not to go on without it.
    bool OpenDatabase();

    std::string m_executablePath;
    AppState m_state;
    RomDatabase m_database;
    IniSettingsStorage m_settingsStorage;
    IniSettingsStorage m_recentFileStorage;
    RecentFileList m_recentFiles;
    QtMessageBoxes m_messages;
    QtMessagePump m_pump;
    std::unique_ptr<MainWindowServices> m_services;
    std::unique_ptr<MainWindow> m_mainDialog;
    std::unique_ptr<TerminationSignals> m_terminationSignals;
};
