#include "app/MainWindow.h"

#include "app/AboutDialog.h"
#include "app/CommandLineRun.h"
#include "app/MainMenu.h"
#include "app/PortMenu.h"
#include "app/SystemMenu.h"
#include "catalogue/SchemeCatalogue.h"
#include "pages/LibraryPage.h"
#include "pages/MulticartPage.h"
#include "pages/RomInfoPage.h"
#include "pages/RomPage.h"
#include "platform/FileError.h"
#include "platform/PathParts.h"
#include "platform/ProcessPaths.h"
#include "resources/Bitmaps.h"
#include "resources/ControlIds.h"
#include "resources/DialogTables.h"
#include "resources/MenuTable.h"
#include "resources/ResourceIds.h"
#include "shell/CommandLine.h"
#include "shell/QuickPicks.h"
#include "shell/SettingsStore.h"
#include "ui/Accessibility.h"
#include "ui/DialogBuilder.h"
#include "ui/DialogCloser.h"
#include "ui/ImageLabel.h"
#include "ui/StatusProgressBar.h"
#include "ui/TabPageHost.h"
#include "ui/TextCodec.h"
#include "ui/WindowPlace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

constexpr int kRomTab = 0;
constexpr int kDatabaseTab = 1;
constexpr int kMulticartTab = 2;
constexpr int kLibraryTab = 3;
constexpr std::size_t kStartDirectoryLimit = 2000;
constexpr const char* kIncrementalOffNote = "Incremental Download switched off.";

void ShowAbout(QWidget* parent) {
    AboutDialog about(parent);
    about.exec();
}

} // namespace

MainWindow::MainWindow(AppState& state, SettingsStorage& settingsStorage, RecentFileList& recentFiles,
                       WindowServices& services, QWidget* parent)
    : QDialog(parent), m_state(state), m_settingsStorage(settingsStorage), m_messages(this),
      m_services(services), m_options(state.settings), m_menuBar(new QMenuBar(this)),
      m_client(new QWidget(this)) {
    const DialogTemplate& dialog = DialogTables::MainWindow();
    setObjectName(DialogBuilder::ControlName(dialog.id));
    setWindowTitle(TextCodec::ToQt(dialog.caption));
    setProperty(Accessibility::kFrameProperty, true);
    DialogBuilder::Build(*m_client, dialog);
    setFont(m_client->font());
    // The window grows from the size its table gives; the pages' anchors spread the controls.
    m_client->setMinimumSize(m_client->size());
    // A main window to the window manager (a dialog may be offered no maximise), with its buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_client);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    m_tabs = DialogBuilder::Find<TabPageHost>(*m_client, Id(MainControl::TabHost));
    auto* bar = DialogBuilder::Find<StatusProgressBar>(*m_client, Id(MainControl::StatusBar));
    bar->SetControlFont(font(), false);
    m_strip = std::make_unique<ConnectionStrip>(
        *bar, *DialogBuilder::Find<ImageLabel>(*m_client, Id(MainControl::ConnectedIndicator)),
        *DialogBuilder::Find<ImageLabel>(*m_client, Id(MainControl::NotConnectedIndicator)), *this,
        m_messages);

    m_romPage = new RomPage(m_state, this);
    m_infoPage = new RomInfoPage(this);
    m_multicartPage = new MulticartPage(m_state.settings, m_settingsStorage, this);
    m_libraryPage = new LibraryPage(m_state, this);
    for (QWidget* page :
         std::initializer_list<QWidget*>{m_romPage, m_infoPage, m_multicartPage, m_libraryPage})
        page->hide();

    m_menu = new MainMenu(
        *m_menuBar, m_state.settings, m_options, recentFiles, [this] { return m_services.ListPorts(); },
        this);
    connect(m_menu, &MainMenu::CommandChosen, this, &MainWindow::RunCommand);
    connect(m_menu, &MainMenu::RecentFileChosen, this, &MainWindow::OpenFileAndDownload);
    connect(&m_menu->Ports(), &PortMenu::Chosen, this, &MainWindow::OnPortChosen);
    connect(m_tabs, &TabPageHost::TabStripClicked, this, &MainWindow::OnTabStripClicked);
    // The check mark and check box 1060 show one option, whoever changes it.
    m_options.OnIncrementalDownloadChanged([this](bool on) {
        m_menu->Action(MainCommand::IncrementalDownload)->setChecked(on);
        m_romPage->SetIncrementalCheck(on);
    });
    // A verify error stands out on the strip, saying when it switched the option off.
    m_options.OnSwitchedOffByVerify(
        [this](bool wasOn) { m_strip->MarkError(wasOn ? kIncrementalOffNote : ""); });
    m_closer = new DialogCloser(*this);
    setAcceptDrops(true);
}

MainWindow::~MainWindow() {
    // The host lets go of the pages it does not own; then they go with the window.
    delete m_tabs;
    delete m_romPage;
    delete m_infoPage;
    delete m_multicartPage;
    delete m_libraryPage;
}

void MainWindow::Initialise() {
    std::string start = ProcessPaths::CurrentDirectory();
    m_state.startDirectory = start.size() < kStartDirectoryLimit ? start : std::string();

    m_tabs->AddPage(QStringLiteral("ROM"), kRomTab, m_romPage, false);
    m_tabs->AddPage(QStringLiteral("Database"), kDatabaseTab, m_infoPage, false);
    m_tabs->AddPage(QStringLiteral("Multicart"), kMulticartTab, m_multicartPage, false);
    m_tabs->AddPage(QStringLiteral("Library"), kLibraryTab, m_libraryPage, false);

    const std::string_view aboutItem = LoadStringResource(ResourceIds::kStringAboutMenuItem);
    if (!aboutItem.empty())
        SystemMenu::AppendItem(*this, static_cast<int>(MainCommand::SystemAbout), TextCodec::ToQt(aboutItem));

    // Known before the probe: a permission problem it meets must not wait on a box.
    m_state.commandLine = ParseCommandLine(m_state.commandLineText);
    m_unattended = RunsUnattended(m_state.commandLine);
    if (m_unattended) {
        m_messages.SetUnattended(&std::cerr);
        m_strip->SetUnattended(true);
    }
    m_cartridgeFoundAtStart = m_services.ProbeCartridge();

    setWindowIcon(Bitmaps::ApplicationIcon());
    m_strip->LoadIndicatorImages();
    m_strip->ShowConnectionStatus(m_services.ConnectionMessage());

    m_romPage->FillSchemeList(SchemeCatalogue::Labels());
    LoadSettings();
    if (NamesMulticartInfoFile(m_state.commandLine)) {
        // A selection opened from the file manager: the window stays, on the Multicart tab.
        m_state.settings.infoFilePath = m_state.commandLine.romPath;
        m_state.commandLine.commandLineMode = false;
        m_multicartPage->LoadLastInfoFile(m_state.settings.infoFilePath);
        m_tabs->SetCurrentIndex(kMulticartTab);
    }
    m_romPage->ValuesToControls();
    WindowPlace::Restore(*this, m_state.settings);
    if (m_state.commandLine.commandLineMode) {
        const std::string romPath = m_state.commandLine.romPath;
        RunCommandLine(m_services.RunGuarded([this, romPath] { m_services.IdentifyRom(romPath); }));
    } else {
        // The command line's one download needs no library.
        m_libraryPage->LoadFolders();
        m_services.IdentifyLastRom();
    }
    m_settingsStorage.Close();
}

void MainWindow::LoadSettings() {
    AppSettings& settings = m_state.settings;
    if (!SettingsStore::Load(m_settingsStorage, settings)) {
        std::string text = "Could not create Registry Key.";
        if (const std::string folder = m_settingsStorage.Folder(); !folder.empty())
            text += "\nThe folder " + folder + " could not be created.";
        m_messages.Show({"Fatal Error", text, MessageIcon::None, MessageButtons::Ok});
        EndAsByOk();
    } else if (const std::string problem = m_settingsStorage.SaveProblem(); !problem.empty()) {
        // The run goes on with what could be read; the user learns once that changes will not last.
        const std::string text = "Settings cannot be saved: " + problem;
        std::cerr << "tessaland: " << text << '\n';
        m_strip->ShowText(text);
        m_strip->Bar().repaint();
    }
    m_state.jobs.LastDownloadedPath = settings.romFileText;
    for (int number = 1; number <= AppSettings::kQuickPickCount; ++number)
        m_romPage->SetQuickPickCaption(number,
                                       QuickPicks::Caption(settings.quickPicks[std::size_t(number - 1)]));
    m_multicartPage->LoadLastInfoFile(settings.infoFilePath);
    m_menu->ShowSettings();
    m_romPage->SetIncrementalCheck(settings.incrementalDownload == 1);
}

void MainWindow::RunCommandLine(bool romReadable) {
    show();
    repaint();
    QCoreApplication::processEvents();
    m_commandLineMode = true;
    m_commandLineOutcome = RunCommandLineDownload(m_state.commandLine, m_state.settings, *m_romPage,
                                                  m_services, *m_strip, m_cartridgeFoundAtStart, romReadable);
    m_messages.CloseUnattendedBoxes();
    EndAsByOk();
}

void MainWindow::EndAsByOk() {
    m_endedByInitialisation = true;
    done(QDialog::Accepted);
}

void MainWindow::done(int result) {
    // Ending by OK or Cancel never saves, even where the toolkit closes the window to end it.
    m_insideDone = true;
    QDialog::done(result);
    m_insideDone = false;
}

bool MainWindow::StopRunningJob() {
    if (!m_services.JobRunning())
        return false;
    m_closeRequestedDuringJob = true;
    emit StopJobRequested();
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (StopRunningJob()) {
        event->ignore();
        return;
    }
    if (!m_insideDone && !ConfirmRecordReplaced()) {
        event->ignore();
        return;
    }
    // The command line's options are for its one download: they never reach the settings.
    if (!m_insideDone && !m_commandLineMode)
        SaveSettings();
    QDialog::closeEvent(event);
}

void MainWindow::reject() {
    // Escape on the window itself ends it as Cancel; the edited record is asked about first.
    if (!m_insideDone && !ConfirmRecordReplaced())
        return;
    QDialog::reject();
}

bool MainWindow::ConfirmRecordReplaced() {
    // Nobody to ask; the edits stay unwritten, as nothing is written to the database unasked.
    if (m_closer->Started() || m_unattended)
        return true;
    return m_infoPage->ConfirmEditsReplaced(m_messages, TextCodec::FromQt(windowTitle()),
                                            BaseNameOfPath(m_romPage->IdentifiedPath()),
                                            [this] { emit WriteInfoToDatabaseRequested(); });
}

void MainWindow::EndForTermination() {
    // A box or chooser opened from now on (by the command that was waiting on one) closes at once.
    m_closer->Start();
    close();
}

void MainWindow::OnPortChosen() {
    m_strip->ShowConnectionUnknown();
    // The port is in use while a job runs; the next probe tells.
    if (!m_services.JobRunning())
        RunCommand(MainCommand::Connect);
}

void MainWindow::CloseAfterJob() {
    m_closeRequestedDuringJob = false;
    close();
}

void MainWindow::SaveSettings() {
    m_state.settings.infoFilePath = m_multicartPage->InfoFilePathForSettings();
    WindowPlace::Store(*this, m_state.settings);
    // The window is closing (a close box, Exit, a termination signal): stderr is all that is left.
    if (!SettingsStore::Save(m_settingsStorage, m_state.settings)) {
        const std::string problem = m_settingsStorage.SaveProblem();
        std::cerr << "tessaland: The settings could not be saved" << (problem.empty() ? "" : ": ") << problem
                  << '\n';
    }
}

void MainWindow::RunCommand(MainCommand command) {
    switch (command) {
    case MainCommand::SelectRom:
        m_romPage->OnSelectRom();
        break;
    // On the Library tab the file of the list's current row is the one sent or compared.
    case MainCommand::DownloadRom:
        if (m_tabs->CurrentIndex() != kLibraryTab || !m_libraryPage->DownloadCurrent())
            m_romPage->OnDownload();
        break;
    case MainCommand::VerifyRom:
        if (m_tabs->CurrentIndex() != kLibraryTab || !m_libraryPage->VerifyCurrent())
            m_romPage->OnVerify();
        break;
    case MainCommand::Exit:
        // During a job, Exit ends it as the close box does, and the window closes after it.
        if (StopRunningJob() || !ConfirmRecordReplaced())
            break;
        SaveSettings();
        accept();
        break;
    case MainCommand::Connect:
        m_services.ProbeCartridge();
        m_strip->ShowConnectionStatus(m_services.ConnectionMessage());
        break;
    case MainCommand::PortAutomatic:
        if (m_menu->Ports().Choose({}))
            OnPortChosen();
        break;
    case MainCommand::ImportPro:
        emit ImportProFileRequested();
        break;
    case MainCommand::WriteInfo:
        emit WriteInfoToDatabaseRequested();
        break;
    case MainCommand::About:
    case MainCommand::SystemAbout:
        ShowAbout(this);
        break;
    default:
        // The options are the menu's own; the recent-file placeholder does nothing.
        break;
    }
}

void MainWindow::OpenFileAndDownload(const std::string& path) {
    m_state.settings.romFileText = path;
    m_romPage->ValuesToControls();
    if (m_services.RunGuarded([this, path] { m_services.IdentifyRom(path); }))
        m_romPage->OnDownload();
}

void MainWindow::OnTabStripClicked(int index) {
    QString text;
    if (index == kRomTab) {
        text = TextCodec::ToQt(m_services.ConnectionMessage());
    } else if (index == kDatabaseTab) {
        text = QStringLiteral("Info about the selected ROM");
    } else if (index == kMulticartTab) {
        m_multicartPage->UpdateReadiness();
        text = m_multicartPage->ReadinessHint();
    } else if (index == kLibraryTab) {
        text = m_libraryPage->StatusText();
    }
    m_strip->Bar().SetStatusText(text);
    m_strip->Bar().repaint();
}

void MainWindow::DropFiles(const std::vector<std::string>& paths, QPoint dropPoint) {
    if (paths.empty())
        return;
    const int tab = m_tabs->CurrentIndex();
    if (tab == kRomTab) {
        // A path too long for the page's buffer would name another file once cut: it is not taken.
        const std::string& path = paths.front();
        if (path.size() >= kDropPathBuffer)
            return;
        m_state.settings.romFileText = path;
        if (!m_services.RunGuarded([this, path] { m_services.IdentifyRom(path); }))
            return;
        m_romPage->ValuesToControls();
        update();
    } else if (tab == kMulticartTab) {
        m_multicartPage->FilesDropped(paths, dropPoint);
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    event->acceptProposedAction();
    DropFiles(paths, event->position().toPoint());
}

bool MainWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (SystemMenu::IsCommand(eventType, message, static_cast<int>(MainCommand::SystemAbout))) {
        ShowAbout(this);
        *result = 0;
        return true;
    }
    return QDialog::nativeEvent(eventType, message, result);
}
