// The main window with its menu, settings, tabs and command line, on the offscreen platform.
#include "GuiTestMain.h"

#include "app/MainMenu.h"
#include "app/MainWindow.h"
#include "app/MainWindowServices.h"
#include "app/PortMenu.h"
#include "database/RomDatabase.h"
#include "pages/MulticartPage.h"
#include "pages/RomPage.h"
#include "platform/IniSettingsStorage.h"
#include "resources/ControlIds.h"
#include "shell/ProgramLocation.h"
#include "shell/RecentFileList.h"
#include "support/FakeMessageBox.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"
#include "ui/ImageLabel.h"
#include "ui/StatusProgressBar.h"
#include "ui/TabPageHost.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

namespace {

// Runs the real MainWindow without hardware. A Window object makes a temporary folder with its own
// settings file, builds the window over FakeServices and counts download requests from the start.
// A test then adjusts the services, calls Initialise, which loads the settings, probes for the
// cartridge and handles the command line, and acts through menu actions, keys or clicks. Results
// are read from the widgets, from the shared AppState, from what FakeServices recorded and from
// the settings file. Modal boxes block their caller, so whatever answers them has to be set up
// before the step that opens them.
const std::string kReply = "MORRAVINE V1 (@COM2)";

// The file's bytes unchanged, without line end conversion, so they can be compared exactly. A file
// that cannot be opened gives an empty text, which then fails the comparison.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

/// The application around the window: a cartridge found or not, identification that only records.
/// The rest is the real wiring over no ports at all, so a download the window asks for ends at once.
class FakeServices : public MainWindowServices {
public:
    // The base class is constructed before the members database and messages, so at that moment it
    // may keep references to them but not use them. The second function hands out a port table
    // without entries.
    explicit FakeServices(AppState& state)
        : MainWindowServices(
              state, database, messages, [] { return true; }, [] { return PortTable({}); }) {}

    // Stands in for the search for a cartridge: the outcome is the flag the test set, and the
    // strip's indicator is switched to match. It needs the window pointer, so it must not be
    // called before Window's constructor has set it.
    bool ProbeCartridge() override {
        // Runs before the count and the indicator change, so a test sees the strip just as the
        // window left it for the probe.
        if (beforeProbe)
            beforeProbe();
        ++probes;
        window->Strip().ShowIndicator(cartridge ? ConnectionIndicator::Connected
                                                : ConnectionIndicator::NotConnected);
        // A refused port is reported only if no cartridge was found, and after the indicator, so
        // that both the mark and the reason are on the strip.
        if (!cartridge && !permissionProblem.empty())
            window->Strip().ReportPermissionProblem(permissionProblem);
        return cartridge;
    }
    // The text that goes with the last probe: the cartridge's reply, else the permission problem
    // if one is set, else "Not found.". It reads the same fields as ProbeCartridge, so the two
    // agree.
    std::string ConnectionMessage() override {
        if (cartridge)
            return kReply;
        return permissionProblem.empty() ? std::string("Not found.") : permissionProblem;
    }
    // Records each call, even one with an empty path, so tests can check both which files were
    // identified and that no others were.
    void IdentifyRom(const std::string& path) override {
        identified.push_back(path);
        // As identification does: the page then shows the path it took.
        if (!path.empty()) {
            window->Rom().SetRomPath(path);
            window->Rom().Refresh();
        }
    }
    std::vector<SerialPortInfo> ListPorts() override { return ports; }

    RomDatabase database; ///< never opened: nothing here reads it
    FakeMessageBox messages;
    // Null until the window exists: the window's constructor takes the services, so one of the two
    // has to come first.
    MainWindow* window = nullptr;
    std::vector<SerialPortInfo> ports;
    bool cartridge = false;
    std::string permissionProblem; ///< what the link says of a port refused for lack of rights
    std::vector<std::string> identified;
    // Counts the calls whatever their outcome; tests compare it to tell a new probe from none.
    int probes = 0;
    // Empty unless a test sets it. It usually captures the test's locals by reference, so they
    // must live as long as probes can happen.
    std::function<void()> beforeProbe;
};

/// One run of the main window against a settings file of its own.
struct Window {
    // Leaves the window built but not initialised, so a test can still change the ports, the
    // cartridge or the command line before it calls Initialise.
    explicit Window(const std::string& settingsContent = "", bool cartridge = false,
                    const std::string& commandLine = "")
        : settingsPath(ProgramLocation::SettingsFilePath(dir.Path().string())),
          storage(settingsPath, "Zoroduruz"),
          recentStorage(ProgramLocation::RecentFileListPath(dir.Path().string()), "Recent File List"),
          recentFiles(recentStorage) {
        // Without content neither the folder nor the file is made, and the window starts as on a
        // first run.
        if (!settingsContent.empty()) {
            std::filesystem::create_directories(std::filesystem::path(settingsPath).parent_path());
            WriteFile(settingsPath, settingsContent);
        }
        // The state is filled before the window is built over it; the command line is acted on
        // later, in Initialise.
        state.commandLineText = commandLine;
        services.cartridge = cartridge;
        dialog = std::make_unique<MainWindow>(state, storage, recentFiles, services);
        // Closes the circle between window and services; both this and Attach need the finished
        // window.
        services.window = dialog.get();
        services.Attach(*dialog, recentFiles);
        // Listening starts before Initialise, because a command line can ask for a download during
        // it.
        downloads = std::make_unique<QSignalSpy>(&dialog->Rom(), &RomPage::DownloadRequested);
    }

    QAction* Action(MainCommand command) const { return dialog->Menu().Action(command); }
    template <typename Widget> Widget* RomControl(RomPageControl control) const {
        return dialog->Rom().Control<Widget>(Id(control));
    }
    // A real mouse click in the middle of the tab. SetCurrentIndex would not do instead where the
    // status text matters, since that text follows clicks and not every change of page.
    void ClickTab(int index) const {
        QTabBar* bar = dialog->Tabs().TabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    }
    QString StatusText() const { return dialog->Strip().Bar().WindowText(); }

    // The order of the members matters. The folder comes first, as the paths derive from it and
    // the storages from the paths. The window comes after the storages, the state and the services
    // it refers to, so it is destroyed before them, and the spy on its page goes before the
    // window.
    TempDir dir;
    std::string settingsPath;
    IniSettingsStorage storage;
    IniSettingsStorage recentStorage;
    RecentFileList recentFiles;
    AppState state;
    FakeServices services{state};
    std::unique_ptr<MainWindow> dialog;
    std::unique_ptr<QSignalSpy> downloads;
    // References into the services, not copies, so tests read the current values under a short
    // name.
    std::vector<std::string>& identified = services.identified;
    int& probes = services.probes;
};

} // namespace

// Every test builds its own Window and with it a fresh temporary folder, so the order of the tests
// does not matter. Where a test needs two runs, the settings text is carried over by hand.
class MainWindowTest : public GuiTest {
    Q_OBJECT

private slots:
    // In the command-line mode the refused port is said on stderr and the strip; no box waits.
    void aRefusedPortInTheCommandLineModeGoesToStderrWithoutABox() {
        const std::string text = "Cannot open /dev/ttyS0: permission denied.";
        Window window("", false, "/roms/game.bin -AV");
        window.services.permissionProblem = text;
        int boxes = 0;
        // A modal box would block Initialise in an event loop of its own. The timer still fires in
        // that loop, so an unwanted box is counted and closed, and the test fails instead of
        // hanging.
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++boxes;
                box->accept();
            }
        });
        watch.start();
        std::ostringstream err;
        // The stream is put back before the first check: a failing check leaves the function, and
        // std::cerr would be left pointing to a buffer that no longer exists.
        std::streambuf* const errors = std::cerr.rdbuf(err.rdbuf());
        window.dialog->Initialise();
        std::cerr.rdbuf(errors);
        QCOMPARE(boxes, 0);
        QVERIFY2(err.str().find("tessaland: " + text + "\n") != std::string::npos, err.str().c_str());
        // The refusal also reaches the caller of the program: exit status 3, with the same text as
        // the status line.
        QCOMPARE(window.dialog->CommandLineResult().exitStatus, 3);
        QCOMPARE(window.dialog->CommandLineResult().statusLine, text);
    }

    // Another port: the indicator no longer speaks of the old one, and the probe follows at once
    // (unless a job holds the port).
    void choosingAnotherPortShowsUnknownAndProbesAtOnce() {
        Window window("", true);
        // Set before Initialise, so the port menu has an entry to choose.
        window.services.ports = {{.devicePath = "/dev/ttyUSB0"}};
        window.dialog->Initialise();
        QCOMPARE(window.probes, 1);
        bool unknownWhileProbing = false;
        // The state in between lasts only until the probe sets the indicator again, so it has to
        // be caught from inside the probe.
        window.services.beforeProbe = [&] {
            // State 0 is unknown and state 1 is connected, both shown by the same label.
            // isVisibleTo is asked because the window itself is never shown here, and isVisible
            // would be false for everything in it.
            const ImageLabel& lit = window.dialog->Strip().Indicator(true);
            unknownWhileProbing = lit.isVisibleTo(window.dialog.get()) && lit.State() == 0 &&
                                  !window.dialog->Strip().Indicator(false).isVisibleTo(window.dialog.get());
        };
        window.dialog->Menu().Ports().PortActions()[0]->trigger();
        QCOMPARE(window.probes, 2);
        QVERIFY(unknownWhileProbing);
        QCOMPARE(window.dialog->Strip().Indicator(true).State(), 1);
        // Going back to Automatic is a change of port as well, so it probes too.
        window.Action(MainCommand::PortAutomatic)->trigger();
        QCOMPARE(window.probes, 3);
        window.dialog->Menu().Ports().PortActions()[0]->trigger(); // the same port again
        window.dialog->Menu().Ports().PortActions()[0]->trigger();
        // Of the two triggers only the first changed the port: 3 probes before, one for the
        // change, none for the repeat.
        QCOMPARE(window.probes, 4);
    }

    // Every menu and item can be reached by its letter; the three commands used most have keys.
    void everyMenuAndItemHasAMnemonic() {
        Window window;
        // With a port present, the entries made at run time are checked along with the fixed ones.
        window.services.ports = {{.devicePath = "/dev/ttyUSB0"}};
        window.dialog->Initialise();
        QStringList missing;
        // Held in a std::function because the lambda calls itself for submenus. A submenu is
        // judged by its title and then by its contents, so it is not looked up a second time as an
        // action.
        std::function<void(QMenu*)> look = [&](QMenu* menu) {
            if (!menu->title().contains('&'))
                missing << menu->title();
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                if (action->menu())
                    look(action->menu());
                else if (!QKeySequence::mnemonic(action->text()).count())
                    missing << action->text();
            }
        };
        // The top level holds menus only; look takes each one as a pointer that must not be null.
        for (QAction* top : window.dialog->Menu().Bar().actions())
            look(top->menu());
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
        QCOMPARE(window.Action(MainCommand::SelectRom)->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(window.Action(MainCommand::DownloadRom)->shortcut(), QKeySequence("Ctrl+D"));
        QCOMPARE(window.Action(MainCommand::VerifyRom)->shortcut(), QKeySequence("Ctrl+E"));
    }

    // Shift+F10 and the Menu key do on a quick pick what the right click does.
    void quickPickIsAssignedFromTheKeyboard_data() {
        // Key and modifiers travel as int, a type the data table knows without registration, and
        // are turned back into Qt's types at the key click.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    }
    void quickPickIsAssignedFromTheKeyboard() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TempDir files;
        const std::string rom = files.File("River Raid.bin");
        WriteFile(rom, std::string(4096, 'r'));
        Window window;
        window.dialog->Initialise();
        // Arranged before the key is pressed, since the file chooser blocks until it is answered.
        AnswerFileChooser(rom);
        QTest::keyClick(window.RomControl<QPushButton>(RomPageControl(1076)), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        // Button 1076 is the third quick pick, counted from 1074, hence index 2. The setting keeps
        // the full path, while the caption drops the folder and the extension.
        QCOMPARE(window.state.settings.quickPicks[2], rom);
        QCOMPARE(window.RomControl<QPushButton>(RomPageControl(1076))->text(), QString("River Raid"));
    }

    // A verify error stands out, and says that incremental download went off with it.
    void verifyErrorIsMarkedAndSaysIncrementalWentOff() {
        Window window;
        window.dialog->Initialise();
        // Switched on first, so that switching it off below is a real change with something to
        // report.
        window.dialog->Options().SetIncrementalDownload(true);
        window.dialog->Strip().ShowText("Verify Error at sector 5.");
        // Adds its sentence to the text on the strip instead of replacing it, so the reason stays
        // readable and the strip keeps its error mark.
        window.dialog->Options().SwitchIncrementalDownloadOff();
        const StatusProgressBar& strip = window.dialog->Strip().Bar();
        QCOMPARE(window.StatusText(),
                 QString("Verify Error at sector 5. Incremental Download switched off."));
        QVERIFY(strip.ShowsError());
        QVERIFY(!window.RomControl<QCheckBox>(RomPageControl::Incremental)->isChecked());
        // What a screen reader is told: the error is not carried by colour alone.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&window.dialog->Strip().Bar());
        QCOMPARE(read->text(QAccessible::Description), QString("Error"));
        // The text far right of the bar is drawn in the error colour.
        const QImage picture = strip.Render();
        // The search covers the right half and stops at the first pixel of exactly the error
        // colour; pixels blended at the edges of letters do not count.
        bool errorColoured = false;
        for (int x = picture.width() / 2; x < picture.width() && !errorColoured; ++x)
            for (int y = 0; y < picture.height() && !errorColoured; ++y)
                errorColoured = QColor(picture.pixel(x, y)) == strip.ErrorColour();
        QVERIFY(errorColoured);
        // The mark belongs to the text: an ordinary text takes it away.
        window.dialog->Strip().ShowText("Downloading: 256 Bytes Sent.");
        QVERIFY(!strip.ShowsError());
    }
    // The close saves the settings as the window ends; a save that fails (a full disk) is said on
    // stderr, the one place left to say it.
    void aSettingsSaveThatFailsAtCloseIsSaidOnStderr() {
        Window window;
        const std::string folder = std::filesystem::path(window.settingsPath).parent_path().string();
        // Placed over the settings folder before Initialise, so everything the window writes there
        // lands on the small disk. Where such a disk cannot be set up, the test is skipped and not
        // failed.
        SmallDisk disk(folder);
        if (!disk.Mounted())
            QSKIP(disk.Why().c_str());
        window.dialog->Initialise();
        // Filled only after the start, so that loading is undisturbed and the save at the close is
        // what meets the full disk.
        disk.Fill();
        std::ostringstream captured;
        std::streambuf* old = std::cerr.rdbuf(captured.rdbuf());
        window.dialog->close();
        // Restored before any check, so that a failing one cannot leave std::cerr on the local
        // buffer.
        std::cerr.rdbuf(old);
        QCOMPARE(captured.str(), "tessaland: The settings could not be saved: " + window.settingsPath +
                                     ": No space left on device\n");
        // A failed save must leave neither a cut-off settings file nor a temporary one: only the
        // file that fills the disk remains.
        QVERIFY(!std::filesystem::exists(window.settingsPath));
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        QCOMPARE(names, std::vector<std::string>{"filler"});
    }

    void menuHasEveryCommandWithItsText() {
        // No Initialise here: the menus, their texts and the title exist as soon as the window is
        // built.
        Window window;
        const std::vector<std::pair<MainCommand, QString>> commands = {
            {MainCommand::SelectRom, "&Select ROM ..."},
            {MainCommand::DownloadRom, "&Download ROM"},
            {MainCommand::VerifyRom, "&Verify ROM"},
            {MainCommand::Exit, "E&xit"},
            {MainCommand::Connect, "&Connect"},
            {MainCommand::ImportPro, "&Import .PRO File ..."},
            {MainCommand::WriteInfo, "&Write Info to Database"},
            {MainCommand::AutoDownload, "Auto &download after file select"},
            {MainCommand::AutoVerify, "Auto &verify after download"},
            {MainCommand::IncrementalDownload, "&Incremental Download"},
            {MainCommand::DetectScheme, "Detect &bankswitching from the ROM's content"},
            {MainCommand::Retry0, "&0"},
            {MainCommand::Retry3, "&3"},
            {MainCommand::About, "&About"},
        };
        // The object name is the command's number in decimal, which lets an action be found by
        // number. A missing action is reported by that number before it is used.
        for (const auto& [command, text] : commands) {
            QAction* action = window.Action(command);
            QVERIFY2(action, qPrintable(QString::number(int(command))));
            QCOMPARE(action->text(), text);
            QCOMPARE(action->objectName(), QString::number(int(command)));
        }
        QStringList titles;
        for (QAction* menu : window.dialog->Menu().Bar().actions())
            titles << menu->text();
        // Database takes the letter a, as D already belongs to Device.
        QCOMPARE(titles, (QStringList{"&File", "&Device", "D&atabase", "&Options", "&Help"}));
        QCOMPARE(window.dialog->windowTitle(), QString("Morravine Tessaland"));
    }

    void portMenuChoiceIsSavedRestoredAndShownMissingOnceGone() {
        // The first adapter has no product name, so its entry falls back to the USB numbers
        // 2341:0043; the second is shown by its product name.
        const std::vector<SerialPortInfo> machine{
            {.devicePath = "/dev/ttyACM3", .vendorId = "2341", .productId = "0043"},
            {.devicePath = "/dev/ttyUSB0",
             .byIdPath = "/dev/serial/by-id/usb-FTDI_A600-if00-port0",
             .vendorId = "0403",
             .productId = "6001",
             .product = "FT232R USB UART"}};
        // Carries the settings from the first window to the second, as each one deletes its own
        // folder at the end of its block.
        std::string saved;
        {
            Window window;
            window.services.ports = machine;
            window.dialog->Initialise();
            QAction* automatic = window.Action(MainCommand::PortAutomatic);
            QVERIFY(automatic && automatic->isChecked());
            QCOMPARE(automatic->text(), QString("&Automatic"));
            // The action's parent is the menu it sits in, which leads to the Port submenu without
            // a further accessor.
            auto* portMenu = qobject_cast<QMenu*>(automatic->parent());
            QCOMPARE(portMenu->title(), QString("&Port"));
            const QList<QAction*> device =
                qobject_cast<QMenu*>(window.Action(MainCommand::Connect)->parent())->actions();
            QCOMPARE(device.indexOf(portMenu->menuAction()), 1); // after Connect
            QStringList texts;
            for (QAction* action : window.dialog->Menu().Ports().PortActions())
                texts << action->text();
            // The digit after & is the entry's position, counted from 1, and serves as its
            // mnemonic.
            QCOMPARE(texts, (QStringList{QString::fromUtf8("&1 /dev/ttyACM3 \u2014 USB 2341:0043"),
                                         QString::fromUtf8("&2 /dev/ttyUSB0 \u2014 FT232R USB UART")}));
            window.dialog->Menu().Ports().PortActions()[1]->trigger();
            // The device path is stored, although this adapter also has a by-id path.
            QCOMPARE(window.state.settings.chosenPort, std::string("/dev/ttyUSB0"));
            QVERIFY(!automatic->isChecked());
            window.dialog->close();
            saved = ReadText(window.settingsPath);
            QVERIFY(saved.find("Port=/dev/ttyUSB0\n") != std::string::npos);
        }
        {
            Window window(saved);
            window.services.ports = machine;
            window.dialog->Initialise();
            QVERIFY(window.dialog->Menu().Ports().PortActions()[1]->isChecked());
            QVERIFY(!window.Action(MainCommand::PortAutomatic)->isChecked());
            // The adapter is unplugged: its entry stays, marked, and still checked.
            window.services.ports = {machine[0]};
            // The list of ports is only read again on a rebuild; changing the services' list alone
            // leaves the menu as it was.
            window.dialog->Menu().Ports().Rebuild();
            const auto& actions = window.dialog->Menu().Ports().PortActions();
            // Still two entries though one port is left: the chosen port is kept in the menu, so
            // the user can see what the setting names.
            QCOMPARE(actions.size(), std::size_t(2));
            QCOMPARE(actions[1]->text(), QString("&2 /dev/ttyUSB0 (missing)"));
            QVERIFY(actions[1]->isChecked());
            window.Action(MainCommand::PortAutomatic)->trigger();
            QCOMPARE(window.state.settings.chosenPort, std::string());
            // The check mark moves at once, without another rebuild.
            QVERIFY(!actions[1]->isChecked());
        }
    }

    void aRefusedPortIsOnTheStripAndInOneBoxPerRun() {
        const std::string text = "Cannot open /dev/ttyUSB0: permission denied. Add your user to the group "
                                 "'dialout' and log in again.";
        Window window;
        window.services.permissionProblem = text;
        std::vector<std::pair<QString, QString>> boxes;
        QTimer watch; // answers every box that opens while this test runs
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.emplace_back(box->windowTitle(), box->text());
                box->accept();
            }
        });
        watch.start();
        // The first probe, and with it the one box. The box blocks Initialise until the timer
        // above accepts it.
        window.dialog->Initialise();
        QCOMPARE(window.StatusText(), QString::fromStdString(text));
        window.Action(MainCommand::Connect)->trigger();
        window.Action(MainCommand::Connect)->trigger();
        // One probe at the start and one for each Connect. The strip repeats the refusal after
        // each, but only the first opens a box.
        QCOMPARE(window.probes, 3);
        QCOMPARE(window.StatusText(), QString::fromStdString(text));
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].first, QString("Warning"));
        QCOMPARE(boxes[0].second, QString::fromStdString(text));
    }

    void aMulticartInfoFileOnTheCommandLineOpensOnTheMulticartTab() {
        TempDir files;
        const std::string selection = files.File("games.mul");
        WriteFile(selection, std::string_view("[IMAGES]\nTYPE=1\nBINPATH=/roms/GAMES.BIN\nTVTYPE=PAL\n"));
        // The cartridge is there and the settings name another selection: so it is the kind of
        // file that keeps a download from starting, and the command line that wins over LastMulti.
        Window window("[Zoroduruz]\nLastMulti=/elsewhere/old.mul\nLastBin=/roms/last.bin\n", true, selection);
        window.dialog->Initialise();
        QVERIFY(!window.dialog->EndedByInitialisation()); // the window stays; nothing is downloaded
        QCOMPARE(window.downloads->count(), 0);
        QCOMPARE(window.dialog->Tabs().CurrentIndex(), 2);
        QCOMPARE(window.dialog->Multicart().Control<QLineEdit>(Id(MulticartControl::InfoPath))->text(),
                 QString::fromStdString(selection));
        QCOMPARE(window.dialog->Multicart().Control<QLineEdit>(Id(MulticartControl::ImagePath))->text(),
                 QString("/roms/GAMES.BIN"));
        // The last ROM is identified as in a normal start; the .mul file itself is never taken for
        // a ROM.
        QCOMPARE(window.identified, (std::vector<std::string>{"/roms/last.bin"}));
    }

    void loadedSettingsSetCheckMarksCheckBoxAndCaptions() {
        // The values cover several cases: True, False, a text that is neither, and keys left out.
        // "x" for IncrementalDownload counts as on.
        Window window(
            "[Zoroduruz]\nRetryCount=2\nAutoVerify=True\nAutoDownload=False\nIncrementalDownload=x\n"
            "DetectScheme=False\n"
            "QuickPick3=/roms/A very long game name here.bin\nLastBin=/roms/last.bin\n");
        window.dialog->Initialise();
        QVERIFY(!window.dialog->EndedByInitialisation());
        QVERIFY(window.Action(MainCommand::Retry2)->isChecked());
        for (MainCommand other : {MainCommand::Retry0, MainCommand::Retry1, MainCommand::Retry3})
            QVERIFY(!window.Action(other)->isChecked());
        QVERIFY(window.Action(MainCommand::AutoVerify)->isChecked());
        QVERIFY(!window.Action(MainCommand::AutoDownload)->isChecked());
        QVERIFY(window.Action(MainCommand::IncrementalDownload)->isChecked());
        QVERIFY(!window.Action(MainCommand::DetectScheme)->isChecked());
        QVERIFY(window.RomControl<QCheckBox>(RomPageControl::Incremental)->isChecked());
        // The caption is cut to 20 characters: "A very long game name here" becomes "A very long
        // game nam". QuickPick3 is button 1076, and 1074, the first, stays empty because its key
        // is not set.
        QCOMPARE(window.dialog->Rom().Control<QPushButton>(1076)->text(), QString("A very long game nam"));
        QCOMPARE(window.dialog->Rom().Control<QPushButton>(1074)->text(), QString());
        QCOMPARE(window.RomControl<QComboBox>(RomPageControl::SchemeList)->count(), 22);
        QCOMPARE(window.identified, (std::vector<std::string>{"/roms/last.bin"}));
        // The path reaches the box through IdentifyRom, as it does when a file is chosen by hand.
        QCOMPARE(window.RomControl<QLineEdit>(RomPageControl::RomPath)->text(), QString("/roms/last.bin"));
    }

    // The state without a settings file: everything off and no retries, except for the detection
    // of the scheme, which is on unless a setting says otherwise. The scheme position -1 means
    // that none is chosen.
    void emptyKeyGivesDefaults() {
        Window window;
        window.dialog->Initialise();
        QVERIFY(window.Action(MainCommand::Retry0)->isChecked());
        QVERIFY(!window.Action(MainCommand::AutoVerify)->isChecked());
        QVERIFY(!window.Action(MainCommand::AutoDownload)->isChecked());
        QVERIFY(!window.Action(MainCommand::IncrementalDownload)->isChecked());
        QVERIFY(window.Action(MainCommand::DetectScheme)->isChecked());
        QCOMPARE(window.state.settings.currentSchemePosition, -1);
    }

    void retryCountIsARadioGroup() {
        Window window;
        window.dialog->Initialise();
        window.Action(MainCommand::Retry2)->trigger();
        QCOMPARE(window.state.settings.retryCount, 2);
        QVERIFY(window.Action(MainCommand::Retry2)->isChecked());
        // The settings value alone would not show a second check mark left standing, so the other
        // three are looked at as well.
        for (MainCommand other : {MainCommand::Retry0, MainCommand::Retry1, MainCommand::Retry3})
            QVERIFY(!window.Action(other)->isChecked());
        window.Action(MainCommand::Retry2)->trigger(); // choosing it again keeps it
        QVERIFY(window.Action(MainCommand::Retry2)->isChecked());
        window.Action(MainCommand::Retry0)->trigger();
        QCOMPARE(window.state.settings.retryCount, 0);
        QVERIFY(!window.Action(MainCommand::Retry2)->isChecked());
    }

    // Incremental download can be switched from the menu and from the ROM page. The test goes in
    // by each side and checks the other one together with the setting behind both.
    void optionTogglesKeepCheckBoxInStep() {
        Window window;
        window.dialog->Initialise();
        QCheckBox* box = window.RomControl<QCheckBox>(RomPageControl::Incremental);
        window.Action(MainCommand::IncrementalDownload)->trigger();
        QCOMPARE(window.state.settings.incrementalDownload, 1);
        QVERIFY(box->isChecked());
        // The way back goes through the check box, so menu and setting must follow the page just
        // as the page followed the menu.
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isChecked());
        QVERIFY(!window.Action(MainCommand::IncrementalDownload)->isChecked());
        QCOMPARE(window.state.settings.incrementalDownload, 0);

        window.Action(MainCommand::AutoVerify)->trigger();
        window.Action(MainCommand::AutoDownload)->trigger();
        QCOMPARE(window.state.settings.autoVerify, 1);
        QCOMPARE(window.state.settings.autoDownload, 1);
        window.Action(MainCommand::AutoVerify)->trigger();
        QCOMPARE(window.state.settings.autoVerify, 0);
        window.Action(MainCommand::DetectScheme)->trigger();
        QCOMPARE(window.state.settings.detectScheme, 0);
        window.Action(MainCommand::DetectScheme)->trigger();
        QCOMPARE(window.state.settings.detectScheme, 1);
        QVERIFY(!box->isChecked()); // only Incremental Download drives the check box
    }

    void tabClicksSetStatusTextsAndKeyboardSwitchingDoesNot() {
        Window window("", true);
        window.dialog->Initialise();
        window.dialog->show();
        // The clicks below aim at the tabs' rectangles, so the window has to be laid out and on
        // the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(window.dialog.get()));
        QCOMPARE(window.StatusText(), QString::fromStdString(kReply));
        QVERIFY(window.dialog->Strip().Bar().TextShown());

        window.ClickTab(1);
        QCOMPARE(window.dialog->Tabs().CurrentIndex(), 1);
        QCOMPARE(window.StatusText(), QString("Info about the selected ROM"));
        window.ClickTab(0);
        // The ROM tab has no fixed text; a click on it brings back the connection message.
        QCOMPARE(window.StatusText(), QString::fromStdString(kReply));
        window.ClickTab(2);
        QCOMPARE(window.dialog->Tabs().CurrentIndex(), 2);
        QCOMPARE(window.StatusText(),
                 QString("Before you can create a multicart image, you have to select at least one ROM !"));

        window.ClickTab(1);
        window.RomControl<QLineEdit>(RomPageControl::RomPath); // keep the ROM page alive in the chain
        // Ctrl+Tab moves from page 1 to page 2, yet the strip keeps the text of page 1: only a
        // click on a tab sets it.
        QTest::keyClick(window.dialog->Tabs().Page(1), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(window.dialog->Tabs().CurrentIndex(), 2);
        QCOMPARE(window.StatusText(), QString("Info about the selected ROM"));
    }

    void connectProbesAndShowsTheStatus() {
        Window window("", true);
        window.dialog->Initialise();
        QCOMPARE(window.probes, 1);
        QVERIFY(window.dialog->CartridgeFoundAtStart());
        // isHidden looks at the label's own flag and so works although the window is never shown.
        QVERIFY(!window.dialog->Strip().Indicator(true).isHidden());
        QVERIFY(window.dialog->Strip().Indicator(false).isHidden());
        QCOMPARE(window.dialog->Strip().Indicator(true).State(), 1);

        // Leaves the strip as a finished job would, with a bar at 700 of 1000, its colours and a
        // text, so that the reset by Connect can be seen.
        window.dialog->Strip().Bar().SetRange(0, 1000);
        window.dialog->Strip().SetProgressPosition(700, true);
        window.dialog->Strip().ShowText("Download complete.");
        window.Action(MainCommand::Connect)->trigger();
        QCOMPARE(window.probes, 2);
        StatusProgressBar& bar = window.dialog->Strip().Bar();
        // Connect clears the bar before it shows the reply: position 0, the blue gradient, white
        // text over the bar and black beside it.
        QCOMPARE(bar.Position(), 0);
        QCOMPARE(bar.Gradient(), (std::vector<Rgb>{{100, 100, 200}, {0, 0, 200}}));
        QCOMPARE(bar.TextColourOverBar(), QColor(Qt::white));
        QCOMPARE(bar.TextColourOverBackground(), QColor(Qt::black));
        QCOMPARE(window.StatusText(), QString::fromStdString(kReply));

        // The counterpart without a cartridge: exactly the other of the two indicators is shown.
        Window absent;
        absent.dialog->Initialise();
        QVERIFY(absent.dialog->Strip().Indicator(true).isHidden());
        QVERIFY(!absent.dialog->Strip().Indicator(false).isHidden());
    }

    // Ways to end the window, told apart by what they do to the settings file: the close box and
    // the Exit command write it, while accept, reject and Escape leave it alone.
    void closeBoxAndExitSaveButOkAndCancelDoNot() {
        {
            Window window;
            window.dialog->Initialise();
            window.dialog->show();
            window.Action(MainCommand::Retry3)->trigger();
            window.dialog->close(); // the title bar's close box
            QVERIFY(ReadText(window.settingsPath).find("RetryCount=3\n") != std::string::npos);
        }
        {
            Window window;
            window.dialog->Initialise();
            window.Action(MainCommand::Retry1)->trigger();
            window.Action(MainCommand::Exit)->trigger();
            // Exit ends with the same result as accept, so the result does not tell whether the
            // settings were saved.
            QCOMPARE(window.dialog->result(), int(QDialog::Accepted));
            QVERIFY(ReadText(window.settingsPath).find("RetryCount=1\n") != std::string::npos);
        }
        // A fresh window for each ending, as a window can end only once. Retry3 is chosen each
        // time, so a save would turn RetryCount=2 into 3.
        for (int ending = 0; ending < 3; ++ending) {
            Window window("[Zoroduruz]\nRetryCount=2\n");
            window.dialog->Initialise();
            window.dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.dialog.get()));
            window.Action(MainCommand::Retry3)->trigger();
            if (ending == 0)
                window.dialog->accept();
            else if (ending == 1)
                window.dialog->reject();
            else
                QTest::keyClick(window.dialog.get(), Qt::Key_Escape); // the window itself has the focus
            QVERIFY(!window.dialog->isVisible());
            // The whole file is compared, so even a save that only added the default keys would be
            // noticed.
            QCOMPARE(ReadText(window.settingsPath), std::string("[Zoroduruz]\nRetryCount=2\n"));
        }
    }

    void enterAndEscapeInAPageCloseNothing() {
        Window window;
        window.dialog->Initialise();
        window.dialog->show();
        // Keyboard focus needs an active window; without this, setFocus would not give the path
        // box the focus.
        QApplication::setActiveWindow(window.dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(window.dialog.get()));
        QLineEdit* path = window.RomControl<QLineEdit>(RomPageControl::RomPath);
        path->setFocus();
        // In a dialog Return presses the default button and Escape rejects. Here neither may
        // happen from within a page, so no download may start and the window must stay open.
        QTest::keyClick(path, Qt::Key_Return);
        QTest::keyClick(path, Qt::Key_Escape);
        QTest::keyClick(path, Qt::Key_Enter, Qt::KeypadModifier);
        QComboBox* list = window.RomControl<QComboBox>(RomPageControl::SchemeList);
        list->setFocus();
        // The scheme list is tried as well, since a combo box handles keys in its own way.
        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(window.dialog->isVisible());
        QCOMPARE(window.downloads->count(), 0);
        QVERIFY(!std::filesystem::exists(window.settingsPath + ".new"));
    }

    void focusIsRememberedPerPage() {
        Window window;
        window.dialog->Initialise();
        window.dialog->show();
        QApplication::setActiveWindow(window.dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(window.dialog.get()));
        QCheckBox* box = window.RomControl<QCheckBox>(RomPageControl::Incremental);
        box->setFocus();
        QVERIFY(box->hasFocus());
        // Another page hides the check box and so takes its focus away; the way back must restore
        // it and not pick the page's first control.
        window.ClickTab(2);
        QVERIFY(!box->hasFocus());
        window.ClickTab(0);
        QVERIFY(box->hasFocus());
        QCOMPARE(window.dialog->Tabs().RememberedFocus(0), box);
    }

    void commandLineWithoutCartridgeEndsWithoutSavingOrDownloading() {
        // The blanks around the command line are on purpose: the identified path must come out
        // without them and without the option.
        Window window("[Zoroduruz]\nRetryCount=2\nLastBin=/roms/last.bin\n", false, "  /roms/game.bin -AV ");
        window.dialog->Initialise();
        QVERIFY(window.dialog->EndedByInitialisation());
        QCOMPARE(window.dialog->result(), int(QDialog::Accepted));
        QVERIFY(!window.dialog->isVisible());
        QCOMPARE(window.downloads->count(), 0);
        // Only the file of the command line is identified; LastBin is left aside in this mode.
        QCOMPARE(window.identified, (std::vector<std::string>{"/roms/game.bin"}));
        // The file is compared as a whole: a command-line run leaves the stored settings as they
        // were.
        QCOMPARE(ReadText(window.settingsPath),
                 std::string("[Zoroduruz]\nRetryCount=2\nLastBin=/roms/last.bin\n"));
    }

    void commandLineWithCartridgeDownloadsWithItsOwnOptionsAndScheme() {
        Window window("[Zoroduruz]\nAutoVerify=False\nIncrementalDownload=True\nLastBS=5\n", true);
        const std::string rom = window.dir.File("game.bin");
        WriteFile(rom, std::vector<std::uint8_t>(8192, 0xEA));
        // Set here and not through the constructor, because the path lies in the window's own
        // temporary folder, which does not exist before.
        window.state.commandLineText = rom + " -av";
        window.dialog->Initialise();
        QCOMPARE(window.downloads->count(), 1);
        QVERIFY(window.dialog->EndedByInitialisation());
        // The list shows the scheme used for this file, entry 2 for its 8192 bytes, while the
        // stored LastBS=5 stays in the settings.
        QCOMPARE(window.RomControl<QComboBox>(RomPageControl::SchemeList)->currentIndex(), 2);
        QCOMPARE(window.state.settings.currentSchemePosition, 5); // LastBS is not touched
        // The command line's options replace the stored ones for this run: -av turns verify on,
        // and incremental download is off because no option asks for it.
        QCOMPARE(window.state.settings.autoVerify, 1);
        QCOMPARE(window.state.settings.incrementalDownload, 0);
        // The menu keeps showing the stored options.
        QVERIFY(!window.Action(MainCommand::AutoVerify)->isChecked());
        QVERIFY(window.Action(MainCommand::IncrementalDownload)->isChecked());

        // The scheme is named outright, and since the file is not there, its size and content can
        // have no part in the choice.
        Window coded("", true, "/roms/missing.bin -BS=F8 -AV");
        coded.dialog->Initialise();
        QCOMPARE(coded.RomControl<QComboBox>(RomPageControl::SchemeList)->currentIndex(), 0);
    }

    void aSettingsKeyThatCannotBeCreatedShowsFatalErrorAndEnds() {
        Window window;
        // A plain file with the folder's name makes creating the folder fail, whatever rights the
        // user running the test has.
        WriteFile(window.dir.File("Zoroduruz"), "a file where the folder should be");
        QString caption, text;
        // Has to be registered before Initialise, which stops in the box until it is accepted.
        WhenModalOpens([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            caption = box->windowTitle();
            text = box->text();
            box->accept();
        });
        window.dialog->Initialise();
        QCOMPARE(caption, QString("Fatal Error"));
        // The given text first, then where the settings could not be made.
        QCOMPARE(text, QString::fromStdString("Could not create Registry Key.\nThe folder " +
                                              window.dir.File("Zoroduruz") + " could not be created."));
        // Accepting the box ends the window, but the defaults are already in the menu by then.
        QVERIFY(window.dialog->EndedByInitialisation());
        QVERIFY(window.Action(MainCommand::Retry0)->isChecked());
        window.dialog->close(); // the save fails silently
    }

    // Settings that cannot be saved are no fatal error: the window runs with what could be read and
    // says so once.
    void settingsThatCannotBeSavedAreSaidOnceAndTheWindowRuns() {
        Window window;
        std::filesystem::create_directories(std::filesystem::path(window.settingsPath).parent_path());
        // A link to a device can be opened and read without end but is no regular file, so the
        // settings have to be refused by kind before they are read.
        std::filesystem::create_symlink("/dev/zero", window.settingsPath);
        window.dialog->Initialise(); // a message box here would never be answered
        QVERIFY(!window.dialog->EndedByInitialisation());
        QCOMPARE(window.StatusText(), QString::fromStdString("Settings cannot be saved: " +
                                                             window.settingsPath + ": not a regular file"));
        window.dialog->close();
        // The close must not replace the link with a settings file either.
        QVERIFY(std::filesystem::is_symlink(window.settingsPath));
    }

    void recentFileEntryOpensAndDownloadsAtOnce() {
        Window window;
        window.dialog->Initialise();
        // The newest entry goes to the front, so these two come out in reverse order in the menu.
        window.recentFiles.Add("/roms/older.bin");
        window.recentFiles.Add("/roms/newest.bin");
        QMenu* file = window.dialog->Menu().Bar().actions().front()->menu();
        QVERIFY(window.Action(MainCommand::RecentFile)->isVisible()); // not asked yet: the empty list
        // The entries are made when the File menu is about to open. No one opens it here, so the
        // signal is sent by hand.
        emit file->aboutToShow();
        const auto& entries = window.dialog->Menu().RecentFileActions();
        QCOMPARE(entries.size(), std::size_t(2));
        QAction* first = entries[0];
        QAction* second = entries[1];
        // The names continue the numbering by position, 57616 for the first and 57617 for the
        // second.
        QCOMPARE(first->objectName(), QString("57616"));
        QCOMPARE(second->objectName(), QString("57617"));
        QVERIFY(file->actions().contains(second));
        QCOMPARE(first->text(), QString("&1 /roms/newest.bin"));
        QCOMPARE(second->text(), QString("&2 /roms/older.bin"));
        // The fixed placeholder for an empty list gives way once there are real entries.
        QVERIFY(!window.Action(MainCommand::RecentFile)->isVisible());
        second->trigger();
        QCOMPARE(window.downloads->count(), 1); // auto download is off, yet it downloads
        QCOMPARE(window.state.settings.romFileText, std::string("/roms/older.bin"));
        QCOMPARE(window.identified.back(), std::string("/roms/older.bin"));
    }

    void droppedFilesAreRoutedByTheSelectedTab() {
        Window window;
        window.dialog->Initialise();
        // Forgets what Initialise identified, so that the counts below start at zero.
        window.identified.clear();
        window.dialog->DropFiles({"/roms/dropped.bin", "/roms/ignored.bin"}, {});
        // Of several files only the first is taken, and without auto download it is identified but
        // not sent.
        QCOMPARE(window.identified, (std::vector<std::string>{"/roms/dropped.bin"}));
        QCOMPARE(window.RomControl<QLineEdit>(RomPageControl::RomPath)->text(), QString("/roms/dropped.bin"));
        QCOMPARE(window.downloads->count(), 0);

        // The slash and 999 letters make 1000 characters. The path is dropped as a whole and not
        // cut.
        window.dialog->DropFiles({"/" + std::string(999, 'x')}, {});
        QCOMPARE(window.identified.size(), std::size_t(1)); // does not fit the page's buffer

        // Page 1 takes no files: neither the list of identified files nor the ROM path changes.
        window.dialog->Tabs().SetCurrentIndex(1);
        window.dialog->DropFiles({"/roms/other.bin"}, {});
        QCOMPARE(window.identified.size(), std::size_t(1));
        QCOMPARE(window.state.settings.romFileText, std::string("/roms/dropped.bin"));

        std::vector<std::string> many;
        // A long list must not push out the first file, which is still the one taken.
        for (int i = 0; i < 200; ++i)
            many.push_back("/roms/many" + std::to_string(i) + ".bin");
        window.dialog->Tabs().SetCurrentIndex(0);
        window.dialog->DropFiles(many, {});
        QCOMPARE(window.identified.back(), std::string("/roms/many0.bin"));
    }

    void menuCommandsReachThePageHandlers() {
        Window window;
        window.dialog->Initialise();
        // The spies sit on the signals between menu and pages, so each command is counted even
        // where the action behind it ends early.
        QSignalSpy select(&window.dialog->Rom(), &RomPage::SelectRomRequested);
        QSignalSpy verify(&window.dialog->Rom(), &RomPage::VerifyRequested);
        QSignalSpy write(window.dialog.get(), &MainWindow::WriteInfoToDatabaseRequested);
        QSignalSpy import(window.dialog.get(), &MainWindow::ImportProFileRequested);
        bool chooserShown = false;
        // Prepared before the trigger, as the chooser blocks it; rejecting the chooser lets the
        // command end without a file.
        WhenModalOpens([&](QWidget* modal) {
            chooserShown = qobject_cast<QFileDialog*>(modal) != nullptr;
            qobject_cast<QDialog*>(modal)->reject();
        });
        window.Action(MainCommand::SelectRom)->trigger();
        QVERIFY(chooserShown);
        window.Action(MainCommand::DownloadRom)->trigger();
        window.Action(MainCommand::VerifyRom)->trigger();
        window.Action(MainCommand::WriteInfo)->trigger();
        // The earlier handler was for the ROM chooser; the import opens another one and needs its
        // own answer.
        WhenModalOpens(
            [](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); }); // the import's chooser
        window.Action(MainCommand::ImportPro)->trigger();
        QCOMPARE(select.count(), 1);
        QCOMPARE(window.downloads->count(), 1);
        QCOMPARE(verify.count(), 1);
        QCOMPARE(write.count(), 1);
        QCOMPARE(import.count(), 1);
        QTest::mouseClick(window.RomControl<QPushButton>(RomPageControl::Download), Qt::LeftButton);
        // The page's button sends the same signal as the menu command, hence the second count.
        QCOMPARE(window.downloads->count(), 2);
    }

    void aboutBoxFromTheHelpMenu() {
        Window window;
        window.dialog->Initialise();
        QString title, version;
        WhenModalOpens([&](QWidget* modal) {
            title = modal->windowTitle();
            // The controls in the box are found by their number as object name. If the line were
            // missing, version would stay empty and the comparison below would fail.
            if (auto* line = modal->findChild<QLineEdit*>("2026"))
                version = line->isReadOnly() ? "read-only" : "editable";
            // Presses the box's own button, which ends it and lets the trigger return.
            QTest::mouseClick(modal->findChild<QPushButton*>("1"), Qt::LeftButton);
        });
        window.Action(MainCommand::About)->trigger();
        QCOMPARE(title, QString("Info about Morravine Tessaland"));
        QCOMPARE(version, QString("read-only"));
    }
};

// The .moc include has to follow in this file, because the class with Q_OBJECT is defined here and
// not in a header.
TESSALAND_GUI_TEST(MainWindowTest);
#include "MainWindowTest.moc"
