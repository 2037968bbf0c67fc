/*
 * Carries requests of the window's pages and menu to the core and brings the outcome back to the
 * pages, the strip and the recent files. Attach has to come first, because the pages are reached
 * through m_window, and the link and the ROM commands are made there. Page commands that identify
 * a ROM go through RunGuarded, which turns a read failure or a kept record into false. Downloads,
 * verifies and imports go through RunJob, which counts them so that a requested close waits for
 * the outermost one. Page data moves by hand: ControlsToValues before it is read, ValuesToControls
 * after it is changed.
 */
#include "app/MainWindowServices.h"

#include "app/MainWindow.h"
#include "catalogue/IdentifyRom.h"
#include "catalogue/StoreChosenScheme.h"
#include "database/RomDatabase.h"
#include "database/WriteInfoToDatabase.h"
#include "import/ProFileImport.h"
#include "multicart/AddRomFiles.h"
#include "multicart/BuildMulticartImage.h"
#include "pages/ImportDialog.h"
#include "pages/LibraryPage.h"
#include "pages/MulticartPage.h"
#include "pages/RomInfoPage.h"
#include "pages/RomPage.h"
#include "platform/FileError.h"
#include "shell/AppState.h"
#include "shell/ExitStatus.h"
#include "shell/QuickPicks.h"
#include "shell/RecentFileList.h"
#include "ui/FileChooser.h"
#include "ui/StatusProgressBar.h"
#include "ui/TabPageHost.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr int kRomTab = 0;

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

// The window is the context object of these connections, so Qt drops them when it is destroyed.
// The lambdas hold only this, so the services must still exist while the window or its pages can
// emit.
void MainWindowServices::Attach(MainWindow& window, RecentFileList& recentFiles) {
    m_window = &window;
    m_recentFiles = &recentFiles;
    // The stopwatch is shared: the link gets it here, and the multicart page gets the same one
    // through ClickStopwatch.
    m_link = std::make_unique<CartridgeLink>(m_ports, window.Strip(), m_pump, m_stopwatch);
    // The host interface is a private base, so this conversion can be made only from inside the
    // class.
    m_romCommands.emplace(m_state.settings, static_cast<RomPageCommandsHost&>(*this), m_messages);
    ConnectRomPage();
    QObject::connect(&window, &MainWindow::WriteInfoToDatabaseRequested, &window,
                     [this] { WriteInfoToDatabase(); });
    QObject::connect(&window, &MainWindow::ImportProFileRequested, &window, [this] { ImportProFile(); });
    // While the import waits for an answer it asks no pump, so a close must reach its dialog directly.
    QObject::connect(&window, &MainWindow::StopJobRequested, &window, [this] {
        if (m_runningImport)
            m_runningImport->StopRun();
    });
    QObject::connect(&window.RomInfo(), &RomInfoPage::SaveClicked, &window,
                     [this] { WriteInfoToDatabase(); });
    window.Multicart().SetServices(this);
    window.Library().SetDatabase(&m_database);
    ConnectLibraryPage();
}

void MainWindowServices::ConnectLibraryPage() {
    LibraryPage& library = m_window->Library();
    QObject::connect(&library, &LibraryPage::OpenRequested, m_window,
                     [this](const std::string& path) { OpenFromLibrary(path); });
    QObject::connect(&library, &LibraryPage::DownloadRequested, m_window, [this](const std::string& path) {
        // The ROM page shows the download and holds its Abort.
        m_window->Tabs().SetCurrentIndex(kRomTab);
        m_window->OpenFileAndDownload(path);
    });
    QObject::connect(&library, &LibraryPage::VerifyRequested, m_window, [this](const std::string& path) {
        m_window->Tabs().SetCurrentIndex(kRomTab);
        // The path goes into the field before the verify, because RunCartridgeJob begins by
        // reading the controls back and would otherwise take the path that stood there before.
        m_state.settings.romFileText = path;
        m_window->Rom().ValuesToControls();
        // A read error or a record the user chose to keep ends the request here, so the verify
        // starts only after a successful identification.
        if (RunGuarded([this, path] { IdentifyRom(path); }))
            m_window->Rom().OnVerify();
    });
    QObject::connect(&library, &LibraryPage::AddToMulticartRequested, m_window,
                     [this](const std::vector<std::string>& paths) { AddToMulticart(paths); });
    QObject::connect(&library, &LibraryPage::AssignQuickPickRequested, m_window,
                     [this](int number, const std::string& path) { AssignQuickPick(number, path); });
}

// Only the settings take the path at first, not the field. If identification fails, RunGuarded
// reads the controls back and the previous path returns; only after success does the file join the
// recent files and appear on the ROM page.
void MainWindowServices::OpenFromLibrary(const std::string& path) {
    m_state.settings.romFileText = path;
    if (!RunGuarded([this, path] { IdentifyRom(path); }))
        return;
    AddRecentFile(path);
    m_window->Rom().ValuesToControls();
    m_window->Tabs().SetCurrentIndex(kRomTab);
}

void MainWindowServices::AssignQuickPick(int number, const std::string& path) {
    // Quick picks count from 1 but are stored from 0, so number 3 goes to index 2. A number
    // outside the range is dropped without a message.
    if (number < 1 || number > AppSettings::kQuickPickCount)
        return;
    m_state.settings.quickPicks[std::size_t(number - 1)] = path;
    SetQuickPickCaption(number, QuickPicks::Caption(path));
    m_window->Strip().ShowText("Quick Pick " + std::to_string(number) + ": " + path);
    m_window->Strip().Bar().repaint();
}

void MainWindowServices::AddToMulticart(const std::vector<std::string>& paths) {
    MulticartPage& page = m_window->Multicart();
    // Takes over what the page's controls hold first, so that the new files join it and the
    // ValuesToControls below does not put older values over it.
    page.ControlsToValues();
    // The rules of a drop, from the first free row on; each refused file is named.
    const AddedRomFiles result = AddDroppedFiles(page.Selection(), paths, 1, m_database, m_messages);
    // An empty text means there is nothing to report: the page is not redrawn and the strip keeps
    // what it shows.
    if (result.text.empty())
        return;
    page.ValuesToControls();
    page.UpdateReadiness();
    Progress().SetText(result.text);
    Progress().RepaintNow();
    // The box comes only when some files were refused: 3 added out of 5 shows it, 5 out of 5
    // leaves just the text on the strip.
    if (std::size_t(result.added) != paths.size())
        m_messages.Show({"Warning", result.text, MessageIcon::Warning, MessageButtons::Ok});
}

// Exceptions must not leave a slot in Qt, so the select, quick pick and typed path commands run
// inside RunGuarded, where a FileError or RecordKept ends.
void MainWindowServices::ConnectRomPage() {
    RomPage& romPage = m_window->Rom();
    QObject::connect(&romPage, &RomPage::IncrementalClicked, m_window,
                     [this](bool on) { m_window->Options().SetIncrementalDownload(on); });
    QObject::connect(&romPage, &RomPage::SelectRomRequested, m_window,
                     [this] { RunGuarded([this] { m_romCommands->SelectRom(); }); });
    QObject::connect(&romPage, &RomPage::QuickPickClicked, m_window, [this](int number) {
        RunGuarded([this, number] { m_romCommands->DownloadQuickPick(number); });
    });
    QObject::connect(&romPage, &RomPage::RomPathEdited, m_window, [this] {
        // The flag tells the two failures apart: the page is told to keep the typed path only when
        // the user kept the edited record, not after a read error.
        if (!RunGuarded([this] { m_romCommands->IdentifyTypedPath(); }) && m_commandKeptRecord)
            m_window->Rom().KeepTypedPathUnsent();
    });
    QObject::connect(&romPage, &RomPage::RightClicked, m_window,
                     [this](int controlId) { m_romCommands->AssignQuickPick(controlId); });
    QObject::connect(&romPage, &RomPage::DownloadRequested, m_window, [this] {
        // Has to come before the job, since m_download and m_verify are empty until the first
        // download or verify.
        MakeJobs();
        // The true lets the outcome count for LastDownloadExitStatus; the verify below passes
        // false and leaves that status alone.
        RunCartridgeJob([this] { return m_download->DownloadButtonClicked(); }, true);
    });
    QObject::connect(&romPage, &RomPage::VerifyRequested, m_window, [this] {
        MakeJobs();
        RunCartridgeJob([this] { return m_verify->RunVerify(); }, false);
    });
    QObject::connect(&romPage, &RomPage::SchemeChosen, m_window, [this] { StoreScheme(); });
}

bool MainWindowServices::ProbeCartridge() {
    return m_link->Probe();
}

std::string MainWindowServices::ConnectionMessage() {
    return m_link->StatusText();
}

// Made anew for each use, so the detection flag follows the current setting: detection is on only
// when detectScheme is exactly 1.
IdentificationContext MainWindowServices::Identification() {
    return {m_database,
            m_window->Rom(),
            m_window->RomInfo(),
            m_messages,
            m_state.jobs.LastDownloadedPath,
            m_state.settings.currentSchemePosition,
            m_state.settings.detectScheme == 1};
}

// An empty path skips the question about edits and the connection message but still goes to
// identification. RecordKept is thrown before anything is identified, so the pages are untouched
// at that point.
void MainWindowServices::IdentifyRom(const std::string& path) {
    if (!path.empty()) {
        if (!m_window->ConfirmRecordReplaced())
            throw RecordKept{};
        // The last job's result belongs to the ROM it ran with.
        m_window->Strip().ShowConnectionStatus(ConnectionMessage());
    }
    IdentificationContext context = Identification();
    // The leading :: is needed because name lookup would otherwise stop at this member function of
    // the same name.
    if (::IdentifyRom(path, context) == SchemeChoice::Detected)
        m_window->Strip().ShowText(SchemeDetectedText(m_state.settings.currentSchemePosition));
}

// Returns true only when the command ran to its end. Exceptions other than these two pass on to
// the caller.
bool MainWindowServices::RunGuarded(const std::function<void()>& command) {
    // Reset before each command, so that CommandKeptRecord does not report the refusal of an
    // earlier one.
    m_commandKeptRecord = false;
    try {
        command();
        return true;
    } catch (const FileError& error) {
        ReportFileError(error);
        return false;
    } catch (const RecordKept&) {
        // The pages go on showing, and holding, what they showed.
        m_window->Rom().ControlsToValues();
        m_commandKeptRecord = true;
        return false;
    }
}

void MainWindowServices::ReportFileError(const FileError& error) {
    // What identification put into the page's data but never showed goes: the page keeps showing,
    // and holding, the ROM it showed before.
    m_window->Rom().ControlsToValues();
    // Stored before the box opens and kept until the next file error replaces it, so LastFileError
    // can give the text after the box has gone.
    m_lastFileError = "The file " + error.FileName() + " could not be read: " + error.Cause();
    m_messages.Show({"Error.", m_lastFileError, MessageIcon::Error, MessageButtons::Ok});
}

ProgressSink& MainWindowServices::Progress() {
    return m_window->Strip().Bar();
}

std::string MainWindowServices::StartDirectory() const {
    return m_state.startDirectory;
}

// When the user keeps the edited record, nothing is built and the caller gets a
// default-constructed result.
MulticartBuildResult MainWindowServices::BuildImage(const MulticartSelection& selection,
                                                    const MulticartBuildRules& rules) {
    // The image built becomes the current ROM: edits of the record shown are asked about first.
    if (!m_window->ConfirmRecordReplaced())
        return {};
    IdentificationContext identification = Identification();
    return ::BuildMulticartImage(selection, m_state.startDirectory, identification, rules);
}

// The jobs are made once and then reused. Testing m_download alone covers both, because it is the
// last one made.
void MainWindowServices::MakeJobs() {
    if (m_download)
        return;
    // Closing the window during a job ends the job as the Abort button would.
    MessagePump pump = [this] { return m_pump() && !m_window->CloseRequestedDuringJob(); };
    const CartridgeJobContext context{
        m_state.jobs,        *m_link, m_window->Rom(),       m_window->Strip().Bar(), m_messages,
        m_window->Options(), pump,    m_state.startDirectory};
    // The verify job must exist first, because the download job is handed a reference to it on the
    // next line.
    m_verify.emplace(context);
    m_download.emplace(context, static_cast<RecordWriteBack&>(*this), *m_verify);
}

// Jobs can nest, since other commands may run while one pumps messages. With a second job inside a
// first the count is 2; the inner one returns at 1 and closes nothing, and the outer one reaches 0
// and carries out the close.
void MainWindowServices::RunJob(const std::function<void()>& job) {
    ++m_runningJobs;
    job();
    --m_runningJobs;
    // A close asked for meanwhile waits for the outermost job, which has written LastImage.bin and
    // closed the port by now.
    if (m_runningJobs == 0 && m_window->CloseRequestedDuringJob())
        m_window->CloseAfterJob();
}

void MainWindowServices::RunCartridgeJob(const std::function<JobOutcome()>& job, bool download) {
    // The ROM the job takes from the page, before a nested command can put another there.
    m_window->Rom().ControlsToValues();
    const std::string path = m_state.settings.romFileText;
    JobOutcome outcome = JobOutcome::Ignored;
    RunJob([&] { outcome = job(); });
    // AbortRequested and Ignored do not replace an earlier result: a click that is ignored after a
    // completed download leaves Completed as the outcome the exit status is made from.
    if (download && outcome != JobOutcome::AbortRequested && outcome != JobOutcome::Ignored)
        m_lastDownload = outcome;
    switch (outcome) {
    case JobOutcome::Completed:
    case JobOutcome::Aborted:
    case JobOutcome::TransmissionError:
    case JobOutcome::VerifyMismatch:
        // However the ROM was chosen (typed, dropped, a quick pick, a multicart just built).
        if (!path.empty())
            m_recentFiles->Add(path);
        break;
    default:
        break;
    }
}

// Without any recorded download outcome this is a failure. Otherwise the status depends on both
// the outcome and FrameSent.
int MainWindowServices::LastDownloadExitStatus() const {
    return m_lastDownload ? ExitStatusFor(*m_lastDownload, m_state.jobs.FrameSent) : kExitFailure;
}

void MainWindowServices::StoreScheme() {
    SchemeChoiceContext context{m_database, m_window->Rom(), m_window->RomInfo(),
                                *this,      m_messages,      m_state.settings.currentSchemePosition};
    ::StoreChosenScheme(context);
}

// The running import is tested first because RunJob counts it as well. With the two tests swapped,
// a second import would be told that a download or verify is running.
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
    // Takes what stands on the ROM page into its values, so that the ValuesToControls calls after
    // the import do not lose it.
    romPage.ControlsToValues();
    std::string path;
    if (!FileChooser::ChooseFile("PRO File (*.pro)|*.pro|All Files (*.*)|*.*", path, "Select PRO File", "") ||
        path.empty())
        return;

    ProFileImport run(m_database, m_messages);
    // Closing the main window stops the run as Cancel does.
    MessagePump pump = [this] { return m_pump() && !m_window->CloseRequestedDuringJob(); };
    // The dialog lives only as long as this function. It also has the window as parent, but Qt
    // removes a deleted child from its parent, so it is not deleted twice.
    const auto importDialog = std::make_unique<ImportDialog>(run.RunState(), pump, m_window);
    // Set before the run starts, because a close request and the test for a second import both
    // rely on this pointer while Run is working.
    m_runningImport = importDialog.get();
    importDialog->show();
    const ImportResult result = run.Run(path, *importDialog);
    if (result.fileError)
        m_messages.Show({"Error.", "The file " + path + " could not be read: " + *result.fileError,
                         MessageIcon::Error, MessageButtons::Ok});

    // The steps from here on also run after a file error, so the strip and the Library are brought
    // up to date in that case too.
    m_window->Strip().ShowText(ProFileImport::FinalText(result.imported));
    m_window->Library().DatabaseChanged();
    romPage.ValuesToControls();
    m_window->update();
    m_pump();
    romPage.ValuesToControls();
    // Cleared only after the pump, so an import asked for while it handles events is still
    // refused, and before the dialog is destroyed, so the pointer never outlives it.
    m_runningImport = nullptr;
}

bool MainWindowServices::DatabaseWritable() const {
    return !m_database.DatabaseReadOnly();
}

void MainWindowServices::WriteInfoToDatabase() {
    ::WriteInfoToDatabase(m_database, *this, m_messages);
}

void MainWindowServices::ReadRomPage() {
    m_window->Rom().ControlsToValues();
}

void MainWindowServices::ShowRomPage() {
    m_window->Rom().ValuesToControls();
}

void MainWindowServices::ResetProgress() {
    m_window->Strip().SetProgressPosition(0, true);
}

bool MainWindowServices::ChooseFile(std::string_view filter, std::string& pathBuffer, std::string_view title,
                                    std::string_view initialFolder) {
    return FileChooser::ChooseFile(filter, pathBuffer, title, initialFolder);
}

// The fingerprint comes from the record on the information page; no file is read or hashed here.
std::string MainWindowServices::CurrentFingerprint() {
    return m_window->RomInfo().CurrentRecord()[RomColumn::MD5];
}

void MainWindowServices::AddRecentFile(const std::string& path) {
    m_recentFiles->Add(path);
}

void MainWindowServices::RunDownload() {
    m_window->Rom().OnDownload();
}

void MainWindowServices::SetQuickPickCaption(int number, const std::string& caption) {
    m_window->Rom().SetQuickPickCaption(number, caption);
}

void MainWindowServices::ReadPages() {
    m_window->Rom().ControlsToValues();
    m_window->RomInfo().ControlsToValues();
}

const RomRecord& MainWindowServices::CurrentRecord() {
    return m_window->RomInfo().CurrentRecord();
}

void MainWindowServices::ShowStored(const std::string& text) {
    m_window->Strip().ShowText(text);
    m_window->Library().RecordStored(m_window->RomInfo().CurrentRecord());
    m_window->Rom().ValuesToControls();
    // What the fields hold is in the database now: no edits wait.
    m_window->RomInfo().ValuesToControls();
    m_window->update();
    // update() only queues a paint. Pumping lets it happen now, which matters when a download
    // follows the write-back directly.
    m_pump();
}

// Catches FileError itself instead of using RunGuarded, whose error report would open a box.
void MainWindowServices::IdentifyLastRom() {
    // A copy, because romFileText is cleared below while the messages still need the path.
    const std::string path = m_state.settings.romFileText;
    try {
        IdentifyRom(path);
    } catch (const FileError& error) {
        // A last ROM that has gone since the last run is forgotten and said so once, on the strip: a
        // box here would come before the window, at every start, since the path would be saved again.
        std::error_code ignored;
        // The error_code overload returns false on an error instead of throwing, so the check
        // itself raises no second exception inside this handler.
        const bool missing = !std::filesystem::exists(path, ignored);
        // Cleared before ValuesToControls, so that the field on the page becomes empty together
        // with the setting.
        m_state.settings.romFileText.clear();
        m_window->Rom().SetRomSizeText("");
        m_window->Rom().ValuesToControls();
        m_window->Strip().ShowText(missing
                                       ? "Last ROM not found: " + path
                                       : "Last ROM could not be read: " + path + " (" + error.Cause() + ")");
        // Paints at once, so the message does not have to wait for the event loop.
        m_window->Strip().Bar().repaint();
    }
}
