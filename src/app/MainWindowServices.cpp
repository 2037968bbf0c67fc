#include "app/MainWindowServices.h"

#include "app/MainWindow.h"
#include "catalogue/IdentifyRom.h"
#include "database/RomDatabase.h"
#include "catalogue/StoreChosenScheme.h"
#include "database/WriteInfoToDatabase.h"
#include "pages/ImportDialog.h"
#include "import/ProFileImport.h"
#include "multicart/AddRomFiles.h"
#include "multicart/BuildMulticartImage.h"
#include "pages/LibraryPage.h"
#include "pages/RomInfoPage.h"
#include "pages/MulticartPage.h"
#include "pages/RomPage.h"
#include "shell/AppState.h"
#include "ui/FileChooser.h"
#include "ui/StatusProgressBar.h"

namespace {

constexpr const char* kAnotherImportText =
    "A .PRO File is being imported. Import of .PRO Files is possible again when it has ended.";
constexpr const char* kJobRunningText =
    "A download or verify is running. Import of .PRO Files is possible again when it has ended.";

} // namespace

MainWindowServices::MainWindowServices(AppState& state, RomDatabase& database, MessageBoxes& messages,
                                       MessagePump pump, CartridgeLink::PortSource ports)
    : m_state(state), m_database(database), m_messages(messages), m_pump(std::move(pump)),
      m_ports(std::move(ports)) {}

MainWindowServices::~MainWindowServices() = default;

void MainWindowServices::Attach(MainWindow& window) {
    m_window = &window;
    m_link = std::make_unique<CartridgeLink>(m_ports, window, m_pump, m_stopwatch);
    RomPage& romPage = window.Rom();
    QObject::connect(&romPage, &RomPage::DownloadRequested, &window, [this] {
        MakeJobs();
        RunJob([this] { m_download->DownloadButtonClicked(); });
    });
    QObject::connect(&romPage, &RomPage::VerifyRequested, &window, [this] {
        MakeJobs();
        RunJob([this] { m_verify->RunVerify(); });
    });
    QObject::connect(&romPage, &RomPage::SchemeChosen, &window, [this] { StoreScheme(); });
    QObject::connect(&window, &MainWindow::WriteInfoToDatabaseRequested, &window,
                     [this] { WriteInfoToDatabase(); });
    QObject::connect(&window, &MainWindow::ImportProFileRequested, &window, [this] { ImportProFile(); });
    // While the import waits for an answer it asks no pump, so a close must reach its dialog directly.
    QObject::connect(&window, &MainWindow::StopJobRequested, &window, [this] {
        if (m_runningImport)
            m_runningImport->StopRun();
    });
    window.Multicart().SetServices(this);
    window.Library().SetDatabase(&m_database);
    QObject::connect(&window.Library(), &LibraryPage::AddToMulticartRequested, &window,
                     [this](const std::vector<std::string>& paths) { AddToMulticart(paths); });
}

void MainWindowServices::AddToMulticart(const std::vector<std::string>& paths) {
    MulticartPage& page = m_window->Multicart();
    page.ControlsToValues();
    const ListedFilesAdded result = AddListedFiles(page.Selection(), paths, m_database, m_messages);
    if (result.noType)
        return;
    page.ValuesToControls();
    page.UpdateReadiness();
    Progress().SetText(result.Summary());
    Progress().RepaintNow();
    if (!result.refused.empty())
        m_messages.Show({"Warning", "Not added to the multicart:\n" + result.RefusalList(), MessageIcon::Warning,
                         MessageButtons::Ok});
}

bool MainWindowServices::ProbeCartridge() {
    return m_link->Probe();
}

std::string MainWindowServices::ConnectionMessage() {
    return m_link->StatusText();
}

IdentificationContext MainWindowServices::Identification() {
    return {m_database,
            m_window->Rom(),
            m_window->RomInfo(),
            m_messages,
            m_state.jobs.LastDownloadedPath,
            m_state.settings.currentSchemePosition,
            m_state.settings.detectScheme == 1};
}

void MainWindowServices::IdentifyRom(const std::string& path) {
    IdentificationContext context = Identification();
    if (::IdentifyRom(path, context) == SchemeChoice::Detected)
        m_window->SetProgressText(SchemeDetectedText(m_state.settings.currentSchemePosition));
}

ProgressSink& MainWindowServices::Progress() {
    return m_window->StatusBar();
}

void MainWindowServices::BuildImage(const MulticartSelection& selection) {
    IdentificationContext identification = Identification();
    ::BuildMulticartImage(selection, m_state.startDirectory, identification);
}

void MainWindowServices::MakeJobs() {
    if (m_download)
        return;
    // Closing the window during a job ends the job as the Abort button would.
    MessagePump pump = [this] { return m_pump() && !m_window->CloseRequestedDuringJob(); };
    const CartridgeJobContext context{
        m_state.jobs, *m_link, m_window->Rom(),   m_window->StatusBar(), m_messages,
        *m_window,    pump,    m_state.startDirectory};
    m_verify.emplace(context);
    m_download.emplace(context, static_cast<RecordWriteBack&>(*this), *m_verify);
}

void MainWindowServices::RunJob(const std::function<void()>& job) {
    ++m_runningJobs;
    job();
    --m_runningJobs;
    // A close asked for meanwhile waits for the outermost job, which has written LastImage.bin and
    // closed the port by now.
    if (m_runningJobs == 0 && m_window->CloseRequestedDuringJob())
        m_window->CloseAfterJob();
}

void MainWindowServices::StoreScheme() {
    SchemeChoiceContext context{m_database, m_window->Rom(), m_window->RomInfo(),
                                *m_window,  m_messages,          m_state.settings.currentSchemePosition};
    ::StoreChosenScheme(context);
}

void MainWindowServices::ImportProFile() {
    // The run's state exists once; a second run would change the choice the first one waits for.
    if (m_runningImport) {
        m_messages.Show({"", kAnotherImportText, MessageIcon::Information, MessageButtons::Ok});
        return;
    }
    // An import inside a download would hold up the cartridge's timed exchange for as long as a
    // conflict waits.
    if (JobRunning()) {
        m_messages.Show({"", kJobRunningText, MessageIcon::Information, MessageButtons::Ok});
        return;
    }
    RunJob([this] { RunImport(); });
}

void MainWindowServices::RunImport() {
    if (!ProFileImport::ImportAllowed(m_database, m_messages))
        return;
    RomPage& romPage = m_window->Rom();
    romPage.ControlsToValues();
    std::string path;
    if (!FileChooser::ChooseFile("PRO File (*.pro)|*.pro|All Files (*.*)|*.*", path, "Select PRO File", "") ||
        path.empty())
        return;

    ProFileImport run(m_database, m_messages);
    // Closing the main window stops the run as Cancel does.
    MessagePump pump = [this] { return m_pump() && !m_window->CloseRequestedDuringJob(); };
    const auto importDialog = std::make_unique<ImportDialog>(run.RunState(), pump, m_window);
    m_runningImport = importDialog.get();
    importDialog->show();
    const ImportResult result = run.Run(path, *importDialog);
    if (result.fileError)
        m_messages.Show({"Error.", "The file " + path + " could not be read: " + *result.fileError,
                         MessageIcon::Error, MessageButtons::Ok});

    m_window->SetProgressText(ProFileImport::FinalText(result.imported));
    m_window->Library().DatabaseChanged();
    romPage.ValuesToControls();
    m_window->update();
    m_pump();
    romPage.ValuesToControls();
    m_runningImport = nullptr;
}

bool MainWindowServices::DatabaseWritable() const {
    return !m_database.DatabaseReadOnly();
}

void MainWindowServices::WriteInfoToDatabase() {
    ::WriteInfoToDatabase(m_database, *m_window, m_messages);
}
