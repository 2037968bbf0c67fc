#include "app/MainWindow.h"

#include "app/AboutDialog.h"
#include "app/PortMenu.h"
#include "app/SystemMenu.h"
#include "catalogue/DetectFileScheme.h"
#include "catalogue/SchemeCatalogue.h"
#include "pages/MulticartPage.h"
#include "pages/RomInfoPage.h"
#include "pages/RomPage.h"
#include "platform/FileError.h"
#include "platform/FileSize.h"
#include "platform/PathParts.h"
#include "platform/ProcessPaths.h"
#include "resources/Bitmaps.h"
#include "resources/ControlIds.h"
#include "resources/DialogTables.h"
#include "resources/MenuTable.h"
#include "resources/ResourceIds.h"
#include "shell/CommandLine.h"
#include "shell/ExitStatus.h"
#include "shell/QuickPicks.h"
#include "shell/SettingsStore.h"
#include "ui/Accessibility.h"
#include "ui/BitmapButton.h"
#include "ui/DialogBuilder.h"
#include "ui/FileChooser.h"
#include "ui/ImageLabel.h"
#include "ui/StatusProgressBar.h"
#include "ui/TabPageHost.h"
#include "ui/TextCodec.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>
#include <iostream>

#include <array>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kRomTab = 0;
constexpr int kDatabaseTab = 1;
constexpr int kMulticartTab = 2;
constexpr int kIndicatorFrameWidth = 24;
constexpr std::size_t kStartDirectoryLimit = 2000;

const std::vector<Rgb> kConnectionGradient = {{100, 100, 200}, {0, 0, 200}};

// The page buttons' pictures: normal, pressed and disabled.
struct ButtonImages {
    int dialog;
    int control;
    int normal;
    int pressed;
    int disabled;
};

constexpr std::array kButtonImages = {
    ButtonImages{ResourceIds::kMulticartPage, Id(MulticartControl::Save), ResourceIds::kBitmapSave,
                 ResourceIds::kBitmapSave, ResourceIds::kBitmapSaveDisabled},
    ButtonImages{ResourceIds::kMulticartPage, Id(MulticartControl::New), ResourceIds::kBitmapNew,
                 ResourceIds::kBitmapNew, ResourceIds::kBitmapNew},
    ButtonImages{ResourceIds::kMulticartPage, Id(MulticartControl::Delete), ResourceIds::kBitmapDelete,
                 ResourceIds::kBitmapDelete, ResourceIds::kBitmapDeleteDisabled},
    ButtonImages{ResourceIds::kMulticartPage, Id(MulticartControl::MoveUp), ResourceIds::kBitmapMoveUp,
                 ResourceIds::kBitmapMoveUp, ResourceIds::kBitmapMoveUp},
    ButtonImages{ResourceIds::kMulticartPage, Id(MulticartControl::MoveDown), ResourceIds::kBitmapMoveDown,
                 ResourceIds::kBitmapMoveDown, ResourceIds::kBitmapMoveDown},
    ButtonImages{ResourceIds::kMulticartPage, Id(MulticartControl::LoadFolder),
                 ResourceIds::kBitmapLoadFolder, ResourceIds::kBitmapLoadFolder,
                 ResourceIds::kBitmapLoadFolder},
    ButtonImages{ResourceIds::kRomInfoPage, Id(RomInfoControl::Save), ResourceIds::kBitmapSave,
                 ResourceIds::kBitmapSave, ResourceIds::kBitmapSave},
};

/// Thrown where the user chose to keep the edited record: the command that would replace it ends.
struct RecordKept {};

constexpr const char* kIncrementalOffNote = "Incremental Download switched off.";

int RetryCountOf(MainCommand command) {
    return static_cast<int>(command) - static_cast<int>(MainCommand::Retry0);
}

} // namespace

MainWindow::MainWindow(AppState& state, SettingsStorage& settingsStorage, RecentFileList& recentFiles,
                       WindowServices& services, QWidget* parent)
    : QDialog(parent), m_state(state), m_settingsStorage(settingsStorage), m_recentFiles(recentFiles),
      m_messages(this), m_services(services), m_menuBar(new QMenuBar(this)), m_client(new QWidget(this)),
      m_romCommands(state.settings, *this, m_messages) {
    const DialogTemplate& dialog = DialogTables::MainWindow();
    setObjectName(DialogBuilder::ControlName(dialog.id));
    setWindowTitle(TextCodec::ToQt(dialog.caption));
    setProperty(Accessibility::kFrameProperty, true);
    DialogBuilder::Build(*m_client, dialog);
    setFont(m_client->font());
    m_client->setFixedSize(m_client->size());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_client);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_tabs = DialogBuilder::Find<TabPageHost>(*m_client, Id(MainControl::TabHost));
    m_statusBar = DialogBuilder::Find<StatusProgressBar>(*m_client, Id(MainControl::StatusBar));
    m_connected = DialogBuilder::Find<ImageLabel>(*m_client, Id(MainControl::ConnectedIndicator));
    m_notConnected = DialogBuilder::Find<ImageLabel>(*m_client, Id(MainControl::NotConnectedIndicator));
    m_statusBar->SetControlFont(font(), false);
    // Only one indicator shows at a time; a screen reader reads its state.
    m_connected->setAccessibleName(QStringLiteral("Cartridge found"));
    m_notConnected->setAccessibleName(QStringLiteral("Cartridge not found"));

    m_romPage = new RomPage(m_state, this);
    m_infoPage = new RomInfoPage(this);
    m_multicartPage = new MulticartPage(m_state.settings, m_settingsStorage, this);
    for (QWidget* page : std::initializer_list<QWidget*>{m_romPage, m_infoPage, m_multicartPage})
        page->hide();

    BuildMenu();
    setAcceptDrops(true);

    connect(m_tabs, &TabPageHost::TabStripClicked, this, &MainWindow::OnTabStripClicked);
    connect(m_romPage, &RomPage::IncrementalClicked, this, &MainWindow::SetIncrementalDownload);
    connect(m_romPage, &RomPage::SelectRomRequested, this,
            [this] { RunGuarded([this] { m_romCommands.SelectRom(); }); });
    connect(m_romPage, &RomPage::QuickPickClicked, this,
            [this](int number) { RunGuarded([this, number] { m_romCommands.DownloadQuickPick(number); }); });
    connect(m_romPage, &RomPage::RomPathEdited, this, [this] {
        if (!RunGuarded([this] { m_romCommands.IdentifyTypedPath(); }) && m_commandKeptRecord)
            m_romPage->KeepTypedPathUnsent();
    });
    connect(m_romPage, &RomPage::RightClicked, this,
            [this](int controlId) { m_romCommands.AssignQuickPick(controlId); });
    connect(m_infoPage, &RomInfoPage::SaveClicked, this, &MainWindow::WriteInfoToDatabaseRequested);
    connect(m_portMenu, &PortMenu::Chosen, this, &MainWindow::OnPortChosen);
}

MainWindow::~MainWindow() {
    // The host lets go of the pages it does not own; then they go with the window.
    delete m_tabs;
    delete m_romPage;
    delete m_infoPage;
    delete m_multicartPage;
}

void MainWindow::BuildMenu() {
    std::vector<QMenu*> open; // the popup at each depth
    for (const MenuLine& line : MainMenuTable()) {
        const QString text = TextCodec::ToQt(line.text);
        if (line.depth == 0) {
            open = {m_menuBar->addMenu(text)};
            if (open.front()->title() == QStringLiteral("&File"))
                m_fileMenu = open.front();
            continue;
        }
        open.resize(std::size_t(line.depth));
        QMenu* menu = open.back();
        if (line.command == 0 && text.isEmpty()) {
            menu->addSeparator();
        } else if (line.command == 0) {
            open.push_back(menu->addMenu(text));
        } else {
            QAction* action = menu->addAction(text);
            action->setObjectName(QString::number(line.command));
            action->setCheckable(line.checkable);
            if (!line.shortcut.empty())
                action->setShortcut(QKeySequence(TextCodec::ToQt(line.shortcut)));
            m_actions.insert(line.command, action);
            const auto command = static_cast<MainCommand>(line.command);
            connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        }
    }
    m_retryGroup = new QActionGroup(this);
    m_retryGroup->setExclusive(true);
    for (MainCommand command :
         {MainCommand::Retry0, MainCommand::Retry1, MainCommand::Retry2, MainCommand::Retry3})
        m_retryGroup->addAction(Action(command));
    QAction* automatic = Action(MainCommand::PortAutomatic);
    m_portMenu = new PortMenu(
        *qobject_cast<QMenu*>(automatic->parent()), *automatic, m_state.settings.chosenPort,
        [this] { return m_services.ListPorts(); }, this);
    Action(MainCommand::RecentFile)->setEnabled(false);
    // The recent files are asked for each time the menu opens, so new entries appear in it.
    connect(m_fileMenu, &QMenu::aboutToShow, this, &MainWindow::RebuildRecentFileEntries);
    RebuildRecentFileEntries();
}

QAction* MainWindow::Action(MainCommand command) const {
    return m_actions.value(static_cast<int>(command), nullptr);
}

void MainWindow::RebuildRecentFileEntries() {
    for (QAction* action : m_recentActions) {
        m_fileMenu->removeAction(action);
        action->deleteLater();
    }
    m_recentActions.clear();
    QAction* placeholder = Action(MainCommand::RecentFile);
    const auto& entries = m_recentFiles.Entries();
    placeholder->setVisible(entries.empty());
    const QList<QAction*> actions = m_fileMenu->actions();
    const qsizetype at = actions.indexOf(placeholder);
    QAction* before = at + 1 < actions.size() ? actions[at + 1] : nullptr;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto* action = new QAction(TextCodec::ToQt(m_recentFiles.MenuText(i)), m_fileMenu);
        action->setObjectName(QString::number(static_cast<int>(MainCommand::RecentFile) + int(i)));
        const std::string path = entries[i];
        connect(action, &QAction::triggered, this, [this, path] { OpenFileAndDownload(path); });
        m_fileMenu->insertAction(before, action);
        m_recentActions.push_back(action);
    }
}

void MainWindow::Initialise() {
    std::string start = ProcessPaths::CurrentDirectory();
    m_state.startDirectory = start.size() < kStartDirectoryLimit ? start : std::string();

    m_tabs->AddPage(QStringLiteral("ROM"), kRomTab, m_romPage, false);
    m_tabs->AddPage(QStringLiteral("Database"), kDatabaseTab, m_infoPage, false);
    m_tabs->AddPage(QStringLiteral("Multicart"), kMulticartTab, m_multicartPage, false);
    GiveButtonsTheirImages();

    const std::string_view aboutItem = LoadStringResource(ResourceIds::kStringAboutMenuItem);
    if (!aboutItem.empty())
        SystemMenu::AppendItem(*this, static_cast<int>(MainCommand::SystemAbout), TextCodec::ToQt(aboutItem));

    // Known before the probe: a permission problem it meets must not wait on a box.
    m_unattended = RunsUnattended(ParseCommandLine(m_state.commandLineText));
    if (m_unattended)
        m_messages.SetUnattended(&std::cerr);
    m_cartridgeFoundAtStart = m_services.ProbeCartridge();

    setWindowIcon(Bitmaps::ApplicationIcon());
    m_connected->SetImage(Bitmaps::Load(ResourceIds::kBitmapConnected), kIndicatorFrameWidth);
    m_notConnected->SetImage(Bitmaps::Load(ResourceIds::kBitmapNotConnected), kIndicatorFrameWidth);
    m_connected->SetState(1);
    m_notConnected->SetState(1);
    ShowConnectionStatus(ConnectionMessage());

    m_romPage->FillSchemeList(SchemeCatalogue::Labels());
    m_state.commandLine = ParseCommandLine(m_state.commandLineText);
    LoadSettings();
    if (NamesMulticartInfoFile(m_state.commandLine)) {
        // A selection opened from the file manager: the window stays, on the Multicart tab.
        m_state.settings.infoFilePath = m_state.commandLine.romPath;
        m_state.commandLine.commandLineMode = false;
        m_multicartPage->LoadLastInfoFile(m_state.settings.infoFilePath);
        m_tabs->SetCurrentIndex(kMulticartTab);
    }
    TransferValuesToControls();
    if (m_state.commandLine.commandLineMode) {
        const std::string romPath = m_state.commandLine.romPath;
        RunCommandLineDownload(RunGuarded([this, romPath] { IdentifyRomFile(romPath); }));
    } else {
        IdentifyLastRom();
    }
    m_settingsStorage.Close();
}

void MainWindow::GiveButtonsTheirImages() {
    for (const ButtonImages& images : kButtonImages) {
        const PageDialog* page = images.dialog == ResourceIds::kMulticartPage
                                     ? static_cast<PageDialog*>(m_multicartPage)
                                     : m_infoPage;
        if (auto* button = page->Control<BitmapButton>(images.control))
            button->SetImages(images.normal, images.pressed, images.disabled);
    }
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
        SetProgressText(text);
        m_statusBar->repaint();
    }
    m_state.jobs.LastDownloadedPath = settings.romFileText;
    for (int number = 1; number <= AppSettings::kQuickPickCount; ++number)
        m_romPage->SetQuickPickCaption(number,
                                       QuickPicks::Caption(settings.quickPicks[std::size_t(number - 1)]));
    m_multicartPage->LoadLastInfoFile(settings.infoFilePath);

    Action(static_cast<MainCommand>(static_cast<int>(MainCommand::Retry0) + settings.retryCount))
        ->setChecked(true);
    Action(MainCommand::AutoVerify)->setChecked(settings.autoVerify == 1);
    Action(MainCommand::AutoDownload)->setChecked(settings.autoDownload == 1);
    Action(MainCommand::IncrementalDownload)->setChecked(settings.incrementalDownload == 1);
    Action(MainCommand::DetectScheme)->setChecked(settings.detectScheme == 1);
    m_portMenu->Rebuild();
    m_romPage->SetIncrementalCheck(settings.incrementalDownload == 1);
}

void MainWindow::TransferValuesToControls() {
    m_romPage->ValuesToControls();
}

void MainWindow::IdentifyRomFile(const std::string& path) {
    if (!path.empty()) {
        if (!ConfirmRecordReplaced())
            throw RecordKept{};
        // The last job's result belongs to the ROM it ran with.
        ShowConnectionStatus(ConnectionMessage());
    }
    m_services.IdentifyRom(path);
}

bool MainWindow::ConfirmRecordReplaced() {
    if (!m_infoPage->HasUnsavedEdits())
        return true;
    if (m_terminating || m_unattended) {
        // Nobody to ask; the edits stay unwritten, as nothing is written to the database unasked.
        return true;
    }
    std::string name = m_infoPage->NameShown();
    if (name.empty())
        name = BaseNameOfPath(m_romPage->IdentifiedPath());
    if (name.empty())
        name = m_infoPage->CurrentRecord()[RomColumn::MD5];
    const MessageAnswer answer =
        m_messages.Show({TextCodec::FromQt(windowTitle()), "Save the changes to the record of " + name + "?",
                         MessageIcon::Question, MessageButtons::YesNoCancel});
    if (answer == MessageAnswer::Cancel)
        return false;
    if (answer == MessageAnswer::Yes) {
        emit WriteInfoToDatabaseRequested();
        // Read only, or the database refused: the edits are not lost by going on.
        if (m_infoPage->HasUnsavedEdits())
            return false;
        return true;
    }
    // No: the edits go, so that nothing asks about them again.
    m_infoPage->ValuesToControls();
    return true;
}

void MainWindow::IdentifyLastRom() {
    const std::string path = m_state.settings.romFileText;
    try {
        IdentifyRomFile(path);
    } catch (const FileError& error) {
        // A last ROM that has gone since the last run is forgotten and said so once, on the strip: a
        // box here would come before the window, at every start, since the path would be saved again.
        std::error_code ignored;
        const bool missing = !std::filesystem::exists(path, ignored);
        m_state.settings.romFileText.clear();
        m_romPage->SetRomSizeText("");
        TransferValuesToControls();
        SetProgressText(missing ? "Last ROM not found: " + path
                                : "Last ROM could not be read: " + path + " (" + error.Cause() + ")");
        m_statusBar->repaint();
    }
}

void MainWindow::RunCommandLineDownload(bool romReadable) {
    show();
    repaint();
    QCoreApplication::processEvents();

    m_commandLineMode = true;
    const CommandLineRequest& request = m_state.commandLine;
    m_romPage->SelectScheme(0);
    std::optional<int> detected;
    try {
        if (romReadable && m_state.settings.detectScheme == 1)
            detected = DetectFileScheme(request.romPath).position;
    } catch (const FileError&) {
        // The file went away since identification; the download reports it.
    }
    m_romPage->SelectScheme(CommandLineSchemePosition(request, FileSizeOf(request.romPath), detected));
    // A ROM file that could not be read is not sent; the window ends all the same.
    if (m_cartridgeFoundAtStart && romReadable) {
        // The download runs with the command line's options; the check marks keep the stored ones.
        m_state.settings.autoVerify = request.autoVerifyRequest ? 1 : 0;
        m_state.settings.incrementalDownload = request.incrementalRequest ? 1 : 0;
        m_romPage->OnDownload();
        m_commandLineExitStatus = m_services.LastDownloadExitStatus();
        m_commandLineStatusLine = TextCodec::FromQt(m_statusBar->WindowText());
    } else if (!romReadable) {
        m_commandLineExitStatus = kExitFailure;
        m_commandLineStatusLine = m_lastFileError;
    } else {
        m_commandLineExitStatus = kExitNoCartridge;
        m_commandLineStatusLine = ConnectionMessage();
    }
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

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_services.JobRunning()) {
        m_closeRequestedDuringJob = true;
        emit StopJobRequested();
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

void MainWindow::EndForTermination() {
    m_terminating = true;
    // A box or chooser opened from now on (by the command that was waiting on one) closes at once.
    qApp->installEventFilter(this);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog != this && dialog->isVisible())
            dialog->reject();
    close();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (m_terminating && event->type() == QEvent::Show) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog != this && dialog->isWindow())
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void MainWindow::SaveSettings() {
    m_state.settings.infoFilePath = m_multicartPage->InfoFilePathForSettings();
    SettingsStore::Save(m_settingsStorage, m_state.settings);
}

void MainWindow::RunCommand(MainCommand command) {
    switch (command) {
    case MainCommand::SelectRom:
        m_romPage->OnSelectRom();
        break;
    case MainCommand::DownloadRom:
        m_romPage->OnDownload();
        break;
    case MainCommand::VerifyRom:
        m_romPage->OnVerify();
        break;
    case MainCommand::RecentFile:
        break;
    case MainCommand::Exit:
        // During a job, Exit ends it as the close box does, and the window closes after it.
        if (m_services.JobRunning()) {
            m_closeRequestedDuringJob = true;
            emit StopJobRequested();
            break;
        }
        if (!ConfirmRecordReplaced())
            break;
        SaveSettings();
        accept();
        break;
    case MainCommand::Connect:
        m_services.ProbeCartridge();
        ShowConnectionStatus(ConnectionMessage());
        break;
    case MainCommand::PortAutomatic:
        if (m_portMenu->Choose({}))
            OnPortChosen();
        break;
    case MainCommand::ImportPro:
        emit ImportProFileRequested();
        break;
    case MainCommand::WriteInfo:
        emit WriteInfoToDatabaseRequested();
        break;
    case MainCommand::AutoDownload:
    case MainCommand::AutoVerify:
    case MainCommand::IncrementalDownload:
    case MainCommand::DetectScheme:
        ToggleOption(command);
        break;
    case MainCommand::Retry0:
    case MainCommand::Retry1:
    case MainCommand::Retry2:
    case MainCommand::Retry3:
        SetRetryCount(RetryCountOf(command));
        break;
    case MainCommand::About:
    case MainCommand::SystemAbout:
        ShowAbout();
        break;
    }
}

void MainWindow::ToggleOption(MainCommand command) {
    // The menu has flipped the check mark already; the option follows it.
    const bool on = Action(command)->isChecked();
    AppSettings& settings = m_state.settings;
    if (command == MainCommand::AutoDownload)
        settings.autoDownload = on ? 1 : 0;
    else if (command == MainCommand::AutoVerify)
        settings.autoVerify = on ? 1 : 0;
    else if (command == MainCommand::DetectScheme)
        settings.detectScheme = on ? 1 : 0;
    else
        SetIncrementalDownload(on);
}

void MainWindow::SetIncrementalDownload(bool on) {
    m_state.settings.incrementalDownload = on ? 1 : 0;
    Action(MainCommand::IncrementalDownload)->setChecked(on);
    m_romPage->SetIncrementalCheck(on);
}

void MainWindow::SetRetryCount(int count) {
    Action(static_cast<MainCommand>(static_cast<int>(MainCommand::Retry0) + count))->setChecked(true);
    m_state.settings.retryCount = count;
}

void MainWindow::ShowAbout() {
    AboutDialog about(this);
    about.exec();
}

std::string MainWindow::ConnectionMessage() const {
    return m_services.ConnectionMessage();
}

void MainWindow::SetProgressPosition(std::int32_t position, bool repaintNow) {
    m_statusBar->SetPos(position);
    if (repaintNow)
        m_statusBar->repaint();
}

void MainWindow::SetProgressText(const std::string& text) {
    m_statusBar->SetStatusText(TextCodec::ToQt(text));
}

void MainWindow::ShowConnectionStatus(const std::string& message) {
    m_statusBar->SetPos(0);
    m_statusBar->repaint();
    m_statusBar->SetGradient(kConnectionGradient);
    m_statusBar->SetTextColours(Qt::white, Qt::black);
    m_statusBar->SetStatusText(TextCodec::ToQt(message));
    m_statusBar->repaint();
}

void MainWindow::ShowConnectionIndicator(bool found) {
    m_connected->SetState(1);
    m_connected->setAccessibleName(QStringLiteral("Cartridge found"));
    m_connected->setVisible(found);
    m_notConnected->setVisible(!found);
    update();
}

int MainWindow::OpenFileAndDownload(const std::string& path) {
    m_state.settings.romFileText = path;
    TransferValuesToControls();
    if (RunGuarded([this, path] { IdentifyRomFile(path); }))
        m_romPage->OnDownload();
    return 0;
}

void MainWindow::CloseAfterJob() {
    m_closeRequestedDuringJob = false;
    close();
}

void MainWindow::ReportPermissionProblem(const std::string& text) {
    if (m_permissionProblemShown)
        return;
    m_permissionProblemShown = true;
    // An unattended run says it on the terminal (and the strip); a box would hold the run up.
    if (m_unattended) {
        std::cerr << "tessaland: " << text << std::endl;
        return;
    }
    m_messages.Show({"Warning", text, MessageIcon::Warning, MessageButtons::Ok});
}

void MainWindow::SwitchIncrementalDownloadOff() {
    const bool wasOn = IncrementalDownload();
    SetIncrementalDownload(false);
    // The verify has put its error on the strip just now.
    m_statusBar->MarkError(wasOn ? QString::fromLatin1(kIncrementalOffNote) : QString());
    m_statusBar->repaint();
}

void MainWindow::OnPortChosen() {
    ShowConnectionUnknown();
    // The port is in use while a job runs; the next probe tells.
    if (!m_services.JobRunning())
        RunCommand(MainCommand::Connect);
}

void MainWindow::ShowConnectionUnknown() {
    m_notConnected->hide();
    m_connected->SetState(0);
    m_connected->setAccessibleName(QStringLiteral("Cartridge unknown"));
    m_connected->show();
    Accessibility::NameChanged(*m_connected);
}

void MainWindow::ShowIndicator(ConnectionIndicator indicator) {
    ShowConnectionIndicator(indicator == ConnectionIndicator::Connected);
}

bool MainWindow::IncrementalDownload() const {
    return m_state.settings.incrementalDownload != 0;
}

bool MainWindow::AutoVerify() const {
    return m_state.settings.autoVerify != 0;
}

int MainWindow::RetryCount() const {
    return m_state.settings.retryCount;
}

void MainWindow::ReadPages() {
    // The main window keeps no fields of its own besides the ROM page's.
    m_romPage->ControlsToValues();
    m_infoPage->ControlsToValues();
}

const RomRecord& MainWindow::CurrentRecord() {
    return m_infoPage->CurrentRecord();
}

void MainWindow::ShowStored(const std::string& text) {
    SetProgressText(text);
    m_romPage->ValuesToControls();
    // What the fields hold is in the database now: no edits wait.
    m_infoPage->ValuesToControls();
    update();
    m_services.PumpMessages();
}

bool MainWindow::RunGuarded(const std::function<void()>& command) {
    m_commandKeptRecord = false;
    try {
        command();
        return true;
    } catch (const FileError& error) {
        ReportFileError(error);
        return false;
    } catch (const RecordKept&) {
        // The page goes on showing, and holding, what it showed.
        m_commandKeptRecord = true;
        return false;
    }
}

void MainWindow::ReportFileError(const FileError& error) {
    // What identification put into the page's data but never showed goes: the page keeps showing,
    // and holding, the ROM it showed before.
    m_romPage->ControlsToValues();
    m_lastFileError = "The file " + error.FileName() + " could not be read: " + error.Cause();
    m_messages.Show({"Error.", m_lastFileError, MessageIcon::Error, MessageButtons::Ok});
}

void MainWindow::ReadRomPage() {
    m_romPage->ControlsToValues();
}

void MainWindow::ShowRomPage() {
    TransferValuesToControls();
}

void MainWindow::ResetProgress() {
    SetProgressPosition(0, true);
}

bool MainWindow::ChooseFile(std::string_view filter, std::string& pathBuffer, std::string_view title,
                            std::string_view initialFolder) {
    return FileChooser::ChooseFile(filter, pathBuffer, title, initialFolder);
}

void MainWindow::IdentifyRom(const std::string& path) {
    IdentifyRomFile(path);
}

std::string MainWindow::CurrentFingerprint() {
    return m_infoPage->CurrentRecord()[RomColumn::MD5];
}

void MainWindow::AddRecentFile(const std::string& path) {
    m_recentFiles.Add(path);
}

void MainWindow::RunDownload() {
    m_romPage->OnDownload();
}

void MainWindow::SetQuickPickCaption(int number, const std::string& caption) {
    m_romPage->SetQuickPickCaption(number, caption);
}

void MainWindow::OnTabStripClicked(int index) {
    QString text;
    if (index == kRomTab) {
        text = TextCodec::ToQt(ConnectionMessage());
    } else if (index == kDatabaseTab) {
        text = QStringLiteral("Info about the selected ROM");
    } else if (index == kMulticartTab) {
        m_multicartPage->UpdateReadiness();
        text = m_multicartPage->ReadinessHint();
    }
    m_statusBar->SetStatusText(text);
    m_statusBar->repaint();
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
        if (!RunGuarded([this, path] { IdentifyRomFile(path); }))
            return;
        TransferValuesToControls();
        update();
    } else if (tab == kMulticartTab) {
        m_multicartPage->AddDroppedFiles(paths, dropPoint);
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
        ShowAbout();
        *result = 0;
        return true;
    }
    return QDialog::nativeEvent(eventType, message, result);
}
