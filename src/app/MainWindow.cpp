#include "app/MainWindow.h"

#include "app/AboutDialog.h"
#include "app/PortMenu.h"
#include "app/SystemMenu.h"
#include "catalogue/DetectFileScheme.h"
#include "catalogue/SchemeCatalogue.h"
#include "pages/RomInfoPage.h"
#include "pages/LibraryPage.h"
#include "pages/MulticartPage.h"
#include "pages/RomPage.h"
#include "platform/FileError.h"
#include "platform/FileSize.h"
#include "platform/ProcessPaths.h"
#include "resources/Bitmaps.h"
#include "resources/ControlIds.h"
#include "resources/DialogTables.h"
#include "resources/MenuTable.h"
#include "resources/ResourceIds.h"
#include "shell/CommandLine.h"
#include "shell/QuickPicks.h"
#include "shell/SettingsStore.h"
#include "shell/WindowPlacement.h"
#include "ui/BitmapButton.h"
#include "ui/DialogBuilder.h"
#include "ui/FileChooser.h"
#include "ui/ImageLabel.h"
#include "ui/StatusProgressBar.h"
#include "ui/TabPageHost.h"
#include "ui/TextCodec.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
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
constexpr int kLibraryTab = 3;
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
    m_libraryPage = new LibraryPage(m_state, this);
    for (QWidget* page : std::initializer_list<QWidget*>{m_romPage, m_infoPage, m_multicartPage, m_libraryPage})
        page->hide();

    BuildMenu();
    setAcceptDrops(true);

    connect(m_tabs, &TabPageHost::TabStripClicked, this, &MainWindow::OnTabStripClicked);
    connect(m_romPage, &RomPage::IncrementalClicked, this, &MainWindow::SetIncrementalDownload);
    connect(m_romPage, &RomPage::SelectRomRequested, this,
            [this] { RunGuarded([this] { m_romCommands.SelectRom(); }); });
    connect(m_romPage, &RomPage::QuickPickClicked, this,
            [this](int number) { RunGuarded([this, number] { m_romCommands.DownloadQuickPick(number); }); });
    connect(m_romPage, &RomPage::RomPathEdited, this,
            [this] { RunGuarded([this] { m_romCommands.IdentifyTypedPath(); }); });
    connect(m_romPage, &RomPage::RightClicked, this,
            [this](int controlId) { m_romCommands.AssignQuickPick(controlId); });
    connect(m_infoPage, &RomInfoPage::SaveClicked, this, &MainWindow::WriteInfoToDatabaseRequested);
    connect(m_libraryPage, &LibraryPage::OpenRequested, this, &MainWindow::OpenFromLibrary);
    connect(m_libraryPage, &LibraryPage::DownloadRequested, this, &MainWindow::DownloadFromLibrary);
    connect(m_libraryPage, &LibraryPage::VerifyRequested, this, &MainWindow::VerifyFromLibrary);
    connect(m_libraryPage, &LibraryPage::AssignQuickPickRequested, this, &MainWindow::AssignQuickPick);
}

MainWindow::~MainWindow() {
    // The host lets go of the pages it does not own; then they go with the window.
    delete m_tabs;
    delete m_romPage;
    delete m_infoPage;
    delete m_multicartPage;
    delete m_libraryPage;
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
    m_tabs->AddPage(QStringLiteral("Library"), kLibraryTab, m_libraryPage, false);
    GiveButtonsTheirImages();

    const std::string_view aboutItem = LoadStringResource(ResourceIds::kStringAboutMenuItem);
    if (!aboutItem.empty())
        SystemMenu::AppendItem(*this, static_cast<int>(MainCommand::SystemAbout), TextCodec::ToQt(aboutItem));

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
    RestorePlacement();
    // The command line's one download needs no library.
    if (!m_state.commandLine.commandLineMode)
        m_libraryPage->LoadFolders();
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
    m_services.IdentifyRom(path);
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
    }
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
    // The command line's options are for its one download: they never reach the settings.
    if (!m_insideDone && !m_commandLineMode)
        SaveSettings();
    QDialog::closeEvent(event);
}

void MainWindow::SaveSettings() {
    m_state.settings.infoFilePath = m_multicartPage->InfoFilePathForSettings();
    StorePlacement();
    SettingsStore::Save(m_settingsStorage, m_state.settings);
}

void MainWindow::RestorePlacement() {
    const AppSettings& settings = m_state.settings;
    std::vector<ScreenRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        screens.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    const QSize minimum = minimumSizeHint().expandedTo(minimumSize());
    const std::optional<ScreenRect> place = WindowPlacement::PlaceOnScreens(
        {settings.windowLeft, settings.windowTop, settings.windowWidth, settings.windowHeight},
        minimum.width(), minimum.height(), screens);
    if (place)
        setGeometry(place->x, place->y, place->width, place->height);
    if (settings.windowMaximised == 1)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::StorePlacement() {
    AppSettings& settings = m_state.settings;
    const bool maximised = isMaximized();
    // A maximised window keeps the place it goes back to.
    const QRect place = maximised && normalGeometry().isValid() ? normalGeometry() : geometry();
    settings.windowLeft = place.x();
    settings.windowTop = place.y();
    settings.windowWidth = place.width();
    settings.windowHeight = place.height();
    settings.windowMaximised = maximised ? 1 : 0;
}

void MainWindow::OpenFromLibrary(const std::string& path) {
    m_state.settings.romFileText = path;
    if (!RunGuarded([this, path] { IdentifyRomFile(path); }))
        return;
    AddRecentFile(path);
    TransferValuesToControls();
    m_tabs->SetCurrentIndex(kRomTab);
    OnTabStripClicked(kRomTab);
}

void MainWindow::DownloadFromLibrary(const std::string& path) {
    // The ROM page shows the download and holds its Abort.
    m_tabs->SetCurrentIndex(kRomTab);
    OpenFileAndDownload(path);
}

void MainWindow::VerifyFromLibrary(const std::string& path) {
    m_tabs->SetCurrentIndex(kRomTab);
    m_state.settings.romFileText = path;
    TransferValuesToControls();
    if (RunGuarded([this, path] { IdentifyRomFile(path); }))
        m_romPage->OnVerify();
}

void MainWindow::AssignQuickPick(int number, const std::string& path) {
    if (number < 1 || number > AppSettings::kQuickPickCount)
        return;
    m_state.settings.quickPicks[std::size_t(number - 1)] = path;
    m_romPage->SetQuickPickCaption(number, QuickPicks::Caption(path));
    SetProgressText("Quick Pick " + std::to_string(number) + ": " + path);
    m_statusBar->repaint();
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
        SaveSettings();
        accept();
        break;
    case MainCommand::Connect:
        m_services.ProbeCartridge();
        ShowConnectionStatus(ConnectionMessage());
        break;
    case MainCommand::PortAutomatic:
        m_portMenu->Choose({});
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
    m_messages.Show({"Warning", text, MessageIcon::Warning, MessageButtons::Ok});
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
    m_libraryPage->RecordStored(m_infoPage->CurrentRecord());
    m_romPage->ValuesToControls();
    update();
    m_services.PumpMessages();
}

bool MainWindow::RunGuarded(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const FileError& error) {
        ReportFileError(error);
        return false;
    }
}

void MainWindow::ReportFileError(const FileError& error) {
    // What identification put into the page's data but never showed goes: the page keeps showing,
    // and holding, the ROM it showed before.
    m_romPage->ControlsToValues();
    m_messages.Show({"Error.", "The file " + error.FileName() + " could not be read: " + error.Cause(),
                     MessageIcon::Error, MessageButtons::Ok});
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
    } else if (index == kLibraryTab) {
        text = m_libraryPage->StatusText();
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
