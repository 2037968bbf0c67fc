#include "app/MainApp.h"

#include "app/CartridgeJobLinks.h"
#include "app/CatalogueLinks.h"
#include "app/ImportLinks.h"
#include "app/MainDialog.h"
#include "app/MainWindowConnectionDisplay.h"
#include "app/ProgramLocation.h"
#include "platform/PathParts.h"

MainApp::MainApp(std::string executablePath, std::string configFolder)
    : m_executablePath(std::move(executablePath)),
      m_settingsStorage(ProgramLocation::SettingsFilePath(configFolder), "Zoroduruz"),
      m_recentFileStorage(ProgramLocation::RecentFileListPath(configFolder),
                          std::string(RecentFileList::kSection)),
      m_recentFiles(m_recentFileStorage) {}

MainApp::~MainApp() = default;

int MainApp::Run(const std::string& commandLineText) {
    m_state.programDirectory = FolderOfPath(m_executablePath);
    m_state.databasePath = RomDatabase::PathIn(m_state.programDirectory);

    if (!OpenDatabase())
        return 1;

    m_recentFiles.Load();
    m_state.commandLineText = commandLineText;

    m_mainDialog = std::make_unique<MainDialog>(m_state, m_settingsStorage, m_recentFiles);
    m_messages.SetOwner(m_mainDialog.get());
    LinkCartridge();
    LinkCatalogue();
    LinkJobs();
    LinkImport();
    m_mainDialog->SetOpenDocumentHook([this](const std::string& path) { OpenDocumentFile(path); });
    m_mainDialog->Initialise();
    if (!m_mainDialog->EndedByInitialisation())
        m_mainDialog->exec();
    m_messages.SetOwner(nullptr);
    m_importLinks.reset();
    m_jobLinks.reset();
    m_link.reset();
    m_connectionDisplay.reset();
    m_mainDialog.reset();
    m_catalogueLinks.reset();
    return 0;
}

bool MainApp::OpenDatabase() {
    return m_database.Open(m_state.databasePath, m_messages) != DatabaseOpenOutcome::Quit;
}

void MainApp::LinkCartridge() {
    m_connectionDisplay = std::make_unique<MainWindowConnectionDisplay>(*m_mainDialog);
    m_link = std::make_unique<CartridgeLink>(
        PortTable::FromEnvironment(), *m_connectionDisplay, [this] { return m_pump.Pump(); }, m_stopwatch);
    MainDialog::Links links;
    links.probe = [this] { return m_link->Probe(); };
    links.connectionMessage = [this] { return m_link->ConnectionMessage(); };
    m_mainDialog->SetLinks(std::move(links));
}

void MainApp::LinkJobs() {
    m_jobLinks = std::make_unique<CartridgeJobLinks>(*m_mainDialog, *m_link, m_database, *m_catalogueLinks,
                                                     m_state, m_messages, [this] { return m_pump.Pump(); });
    m_jobLinks->Attach();
}

void MainApp::LinkImport() {
    m_importLinks = std::make_unique<ImportLinks>(*m_mainDialog, m_database, m_messages,
                                                  [this] { return m_pump.Pump(); });
    m_importLinks->Attach();
}

void MainApp::LinkCatalogue() {
    m_catalogueLinks = std::make_unique<CatalogueLinks>(*m_mainDialog, m_database, m_state, m_messages,
                                                        [this] { return m_pump.Pump(); });
    m_catalogueLinks->Attach();
}

bool MainApp::OpenDocumentFile(const std::string& path) {
    if (m_mainDialog)
        m_mainDialog->OpenFileAndDownload(path);
    return true;
}
