#include "app/MainApp.h"

#include "app/MainWindow.h"
#include "app/TerminationSignals.h"
#include "platform/PathParts.h"
#include "platform/ProcessPaths.h"
#include "platform/SerialPortList.h"
#include "shell/CommandLine.h"
#include "shell/DatabaseLocation.h"
#include "shell/ProgramLocation.h"
#include "shell/SettingsStore.h"

#include <iostream>

MainApp::MainApp(std::string executablePath, std::string configFolder)
    : m_executablePath(std::move(executablePath)),
      m_settingsStorage(ProgramLocation::SettingsFilePath(configFolder), "Zoroduruz"),
      m_recentFileStorage(ProgramLocation::RecentFileListPath(configFolder),
                          std::string(RecentFileList::kSection)),
      m_recentFiles(m_recentFileStorage) {}

MainApp::~MainApp() = default;

int MainApp::Run(const std::string& commandLineText) {
    m_state.programDirectory = FolderOfPath(m_executablePath);
    m_state.databasePath =
        DatabaseLocation::DatabasePath(m_state.programDirectory, ProcessPaths::UserDataFolder());

    // A run that downloads and ends may have nobody at the screen: no box of it waits, from the
    // database's open policy on.
    const bool unattended = RunsUnattended(ParseCommandLine(commandLineText));
    if (unattended)
        m_messages.SetUnattended(&std::cerr);
    if (!OpenDatabase())
        return 1;

    m_recentFiles.Load();
    m_state.commandLineText = commandLineText;

    // The start-up discovery runs before the settings are loaded, but it must honour Device > Port.
    m_state.settings.chosenPort = SettingsStore::ReadChosenPort(m_settingsStorage);
    m_services = std::make_unique<MainWindowServices>(
        m_state, m_database, m_messages, [this] { return m_pump.Pump(); },
        [this] { return PortTable::ForChoice(m_state.settings.chosenPort, ListSerialPorts()); });
    m_mainDialog = std::make_unique<MainWindow>(m_state, m_settingsStorage, m_recentFiles, *m_services);
    m_messages.SetOwner(m_mainDialog.get());
    m_services->Attach(*m_mainDialog, m_recentFiles);
    m_terminationSignals =
        std::make_unique<TerminationSignals>([this] { m_mainDialog->EndForTermination(); });
    m_mainDialog->Initialise();
    if (!m_mainDialog->EndedByInitialisation())
        m_mainDialog->exec();
    int status = 0;
    if (unattended) {
        // As tessaland-cli ends: the last status line, and what became of the download.
        std::cout << m_mainDialog->CommandLineResult().statusLine << std::endl;
        status = m_mainDialog->CommandLineResult().exitStatus;
        m_messages.CloseUnattendedBoxes();
    }
    m_messages.SetOwner(nullptr);
    m_terminationSignals.reset();
    m_mainDialog.reset();
    m_services.reset();
    return status;
}

bool MainApp::OpenDatabase() {
    return m_database.Open(m_state.databasePath, m_messages) != DatabaseOpenOutcome::Quit;
}
