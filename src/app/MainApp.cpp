#include "app/MainApp.h"

#include "app/MainDialog.h"
#include "app/ProgramLocation.h"

MainApp::MainApp(std::string executablePath, std::string configFolder)
    : m_executablePath(std::move(executablePath)),
      m_settingsStorage(ProgramLocation::SettingsFilePath(configFolder), "Zoroduruz"),
      m_recentFileStorage(ProgramLocation::RecentFileListPath(configFolder),
                          std::string(RecentFileList::kSection)),
      m_recentFiles(m_recentFileStorage) {}

MainApp::~MainApp() = default;

int MainApp::Run(const std::string& commandLineText) {
    if (!m_executablePath.empty())
        m_state.programDirectory = ProgramLocation::ProgramDirectoryOf(m_executablePath);
    m_state.databasePath = ProgramLocation::DatabasePathFor(m_executablePath);

    if (!OpenDatabase())
        return 1;

    m_recentFiles.Load();
    m_state.commandLineText = commandLineText;

    m_mainDialog = std::make_unique<MainDialog>(m_state, m_settingsStorage, m_recentFiles);
    m_messages.SetOwner(m_mainDialog.get());
    m_mainDialog->SetOpenDocumentHook([this](const std::string& path) { OpenDocumentFile(path); });
    m_mainDialog->Initialise();
    if (!m_mainDialog->EndedByInitialisation())
        m_mainDialog->exec();
    m_messages.SetOwner(nullptr);
    m_mainDialog.reset();
    return 0;
}

bool MainApp::OpenDatabase() {
    // The ROM database opens here by its open policy, asking through m_messages (Yes/No questions and
    // reports). Until it is linked in, the application runs without a database.
    return true;
}

bool MainApp::OpenDocumentFile(const std::string& path) {
    if (m_mainDialog)
        m_mainDialog->OpenFileAndDownload(path);
    return true;
}
