// The whole application against the simulated cartridge: the command-line download, and a window
// closed in the middle of a download.
#include "AppInstallation.h"
#include "GuiTestMain.h"
#include "app/MainApp.h"
#include "app/MainMenu.h"
#include "app/MainWindow.h"
#include "pages/RomPage.h"
#include "resources/ControlIds.h"
#include "resources/MenuCommands.h"
#include "shell/ProgramLocation.h"
#include "support/RunProgram.h"
#include "ui/StatusProgressBar.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>

namespace {

// The byte count of the download's progress text on the status strip; 0 while it shows another.
long BytesSentShown(const MainApp& app) {
    if (!app.Window())
        return 0;
    const std::string text = app.Window()->Strip().Bar().WindowText().toStdString();
    long bytes = 0;
    return std::sscanf(text.c_str(), "Downloading: %ld Bytes Sent.", &bytes) == 1 ? bytes : 0;
}

// Once the main window shows.
std::function<bool()> WindowShown(const MainApp& app) {
    return [&app] { return app.Window() && app.Window()->isVisible(); };
}

/// Counts the message boxes that wait for an answer while it lives, and closes each at once.
class ModalBoxWatch : public QObject {
public:
    ModalBoxWatch() { qApp->installEventFilter(this); }
    ~ModalBoxWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show && box->isModal()) {
            ++modalBoxes;
            QMetaObject::invokeMethod(box, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }
    int modalBoxes = 0;
};

} // namespace

class DownloadWindowTest : public GuiTest {
    Q_OBJECT

private slots:
    // A logout or kill while a box or file chooser waits: the window still closes, with the settings
    // saved.
    void sigtermClosesTheWindowWithABoxOrChooserOpen_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("About box") << int(MainCommand::About);
        QTest::newRow("file chooser") << int(MainCommand::SelectRom);
    }
    void sigtermClosesTheWindowWithABoxOrChooserOpen() {
        QFETCH(int, command);
        SimulatedCartridge cartridge;
        Installation installation(cartridge);
        MainApp app(installation.executable, installation.configFolder);
        QString opened;
        AtPump(
            WindowShown(app),
            [&] {
                WhenModalOpens([&](QWidget* modal) {
                    opened = modal->metaObject()->className();
                    raise(SIGTERM);
                });
                app.Window()->RunCommand(MainCommand(command));
            },
            "the main window");
        QCOMPARE(app.Run(""), 0);
        QVERIFY(!opened.isEmpty());
        QVERIFY(std::filesystem::exists(ProgramLocation::SettingsFilePath(installation.configFolder)));
    }

    // Every ROM that went to the cartridge joins the recent files, however it was chosen.
    void downloadedRomsJoinTheRecentFiles() {
        SimulatedCartridge cartridge;
        Installation installation(cartridge);
        const std::string picked = installation.Rom(Image(4096), "picked.bin");
        const std::string typed = installation.Rom(Image(4096), "typed.bin");
        installation.WriteSettings("[Zoroduruz]\nQuickPick1=" + picked + "\n");
        MainApp app(installation.executable, installation.configFolder);
        std::vector<std::string> recent;
        AtPump(
            WindowShown(app),
            [&] {
                MainWindow& window = *app.Window();
                QTest::mouseClick(window.Rom().Control<QPushButton>(Id(RomPageControl::FirstQuickPick)),
                                  Qt::LeftButton);
                window.Rom()
                    .Control<QLineEdit>(Id(RomPageControl::RomPath))
                    ->setText(QString::fromStdString(typed));
                window.Menu().Action(MainCommand::DownloadRom)->trigger();
                recent = app.RecentFiles().Entries();
                window.reject();
            },
            "the main window");
        app.Run("");
        QCOMPARE(recent, (std::vector<std::string>{typed, picked}));
    }

    // The program's own options answer on the terminal and end, without a window.
    void helpVersionAndAWrongOptionAnswerOnTheTerminal() {
        const ProgramResult help = RunProgram(TESSALAND_APP_PATH, {"--help"});
        QCOMPARE(help.exitStatus, 0);
        QVERIFY2(help.out.starts_with("usage: tessaland [ROM-FILE"), help.out.c_str());
        QCOMPARE(help.err, std::string());
        const ProgramResult version = RunProgram(TESSALAND_APP_PATH, {"--version"});
        QCOMPARE(version.exitStatus, 0);
        QCOMPARE(version.out, std::string("tessaland " TESSALAND_VERSION "\n"));
        const ProgramResult wrong = RunProgram(TESSALAND_APP_PATH, {"--frobnicate"});
        QCOMPARE(wrong.exitStatus, 2);
        QCOMPARE(wrong.out, std::string());
        // One line, then the usage (after whatever the toolkit says of its environment).
        const std::vector<std::string> lines = SplitLines(wrong.err);
        const auto said = std::find(lines.begin(), lines.end(), "tessaland: unknown option '--frobnicate'");
        QVERIFY2(said != lines.end() && said + 1 != lines.end(), wrong.err.c_str());
        QVERIFY((said + 1)->starts_with("usage: tessaland"));
    }

    // The command-line mode ends as tessaland-cli does, and no box holds it up: a refusal's box shows
    // without waiting and has closed when the run ends.
    void commandLineModeEndsWithItsLastLineAndExitStatus_data() {
        QTest::addColumn<QString>("rom");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QTest::newRow("done") << "game.bin" << 0 << "8192 Bytes read. Verify OK.";
        QTest::newRow("unreadable") << "missing.bin" << 1
                                    << "The file %1 could not be read: No such file or directory";
        QTest::newRow("too large") << "large.bin" << 1 << "";
    }
    void commandLineModeEndsWithItsLastLineAndExitStatus() {
        QFETCH(QString, rom);
        QFETCH(int, status);
        QFETCH(QString, line);
        SimulatedCartridge cartridge;
        Installation installation(cartridge);
        installation.Rom(Image(8192), "game.bin");
        installation.Rom(Image(600000), "large.bin");
        const std::string path = installation.dir.File(rom.toStdString());

        std::ostringstream out, err;
        std::streambuf* const console = std::cout.rdbuf(out.rdbuf());
        std::streambuf* const errors = std::cerr.rdbuf(err.rdbuf());
        ModalBoxWatch watch;
        int exitStatus = -1;
        {
            MainApp app(installation.executable, installation.configFolder);
            exitStatus = app.Run(path + " -AV");
        }
        std::cout.rdbuf(console);
        std::cerr.rdbuf(errors);
        QCOMPARE(watch.modalBoxes, 0);
        QCOMPARE(exitStatus, status);
        if (!line.isEmpty())
            QCOMPARE(LastLine(out.str()), line.arg(QString::fromStdString(path)).toStdString());
        else
            QVERIFY2(!out.str().empty(), err.str().c_str());
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY(!(qobject_cast<QMessageBox*>(widget) && widget->isVisible()));
    }
    void commandLineDownloadSendsVerifiesAndClosesWithoutSaving() {
        SimulatedCartridge cartridge;
        Installation installation(cartridge);
        const std::vector<std::uint8_t> image = Image(8192);
        const std::string rom = installation.Rom(image);

        MainApp app(installation.executable, installation.configFolder);
        QCOMPARE(app.Run(rom + " -av -bs=f8sc"), 0);

        const std::vector<std::uint8_t> flash = cartridge.Flash();
        QCOMPARE(flash.size(), std::size_t(524288));
        QVERIFY(std::equal(image.begin(), image.end(), flash.begin()));
        std::vector<int> writtenDeviceCodes, readSectors;
        for (const LoggedFrame& frame : cartridge.Frames()) {
            if (frame.operation == "write")
                writtenDeviceCodes.push_back(frame.deviceCode);
            if (frame.operation == "read")
                readSectors.push_back(frame.sector);
        }
        QCOMPARE(writtenDeviceCodes, std::vector<int>(32, 8)); // F8SC from the command line
        QCOMPARE(readSectors.size(), std::size_t(32));         // -AV: the verify followed
        const std::vector<std::uint8_t> lastImage = installation.LastImage();
        QCOMPARE(lastImage.size(), std::size_t(524288));
        QVERIFY(std::equal(image.begin(), image.end(), lastImage.begin()));
        // Ended as by OK: the command line's options never reach the settings.
        QVERIFY(installation.SettingsText().find("AutoVerify=True") == std::string::npos);
    }

    // The close box, and the process asked to end (SIGTERM) or its terminal gone (SIGHUP), which
    // close the window as the user would.
    void closingTheWindowDuringADownloadAbortsItThenCloses_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("close box") << 0;
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void closingTheWindowDuringADownloadAbortsItThenCloses() {
        QFETCH(int, signal);
        SimulatedCartridge cartridge({"--pace"});
        Installation installation(cartridge);
        const std::string rom = installation.Rom(Image(32768)); // 128 sectors, about 3 s on the line

        MainApp app(installation.executable, installation.configFolder);
        std::string statusWhenClosed;
        AtPump(
            WindowShown(app),
            [&] {
                // Before sector 10's frame: the job is well under way, far from its end.
                AtPump([&] { return BytesSentShown(app) >= 2560; },
                       [&] {
                           if (signal != 0)
                               raise(signal);
                           else
                               app.Window()->close();
                       },
                       "sector 10 of the download");
                app.Window()->OpenFileAndDownload(rom);
                statusWhenClosed = app.Window()->Strip().Bar().WindowText().toStdString();
            },
            "the main window");
        QCOMPARE(app.Run(""), 0); // returns once the window has closed

        QCOMPARE(statusWhenClosed, std::string("Download Aborted."));
        const std::vector<int> written = cartridge.WrittenSectors();
        QVERIFY(written.size() >= 9);
        QVERIFY(written.size() < 128);
        // LastImage.bin and its record hold what was sent, and the close saved the settings.
        QCOMPARE(installation.LastImage().size(), std::size_t(524288));
        QVERIFY(std::filesystem::exists(installation.work + "/LastImage.known"));
        QVERIFY(installation.SettingsText().find("game.bin") != std::string::npos);
    }

    // The command line's one-off options never become settings, however its window ends; File > Exit
    // during a job waits for the job to end as by Abort.
    void exitDuringACommandLineDownloadAbortsItAndSavesNothing() {
        SimulatedCartridge cartridge({"--pace"});
        Installation installation(cartridge);
        const std::string rom = installation.Rom(Image(32768));

        MainApp app(installation.executable, installation.configFolder);
        AtPump([&] { return BytesSentShown(app) >= 2560; },
               [&] { app.Window()->Menu().Action(MainCommand::Exit)->trigger(); },
               "sector 10 of the download");
        QCOMPARE(app.Run(rom + " -AV -ID -BS=F4"), 1); // aborted: not done

        QVERIFY(cartridge.WrittenSectors().size() >= 9);
        QVERIFY(cartridge.WrittenSectors().size() < 128);
        std::size_t reads = 0;
        for (const LoggedFrame& frame : cartridge.Frames())
            reads += frame.operation == "read" ? 1 : 0;
        QCOMPARE(reads, std::size_t(0)); // aborted: no verify
        QCOMPARE(installation.LastImage().size(), std::size_t(524288));
        const std::string settings = installation.SettingsText();
        QVERIFY(settings.find("AutoVerify=True") == std::string::npos);
        QVERIFY(settings.find("IncrementalDownload=True") == std::string::npos);
    }

    // A verify from the menu finds the port taken and ends; the download goes on until the Download
    // button, reading "Abort.", is clicked.
    void verifyFromTheMenuDuringADownloadEndsAndTheDownloadButtonAbortsIt() {
        SimulatedCartridge cartridge({"--pace"});
        Installation installation(cartridge);
        const std::string rom = installation.Rom(Image(32768));

        MainApp app(installation.executable, installation.configFolder);
        std::vector<std::string> texts;
        std::size_t writtenWhenVerified = 0;
        AtPump(
            WindowShown(app),
            [&] {
                MainWindow& window = *app.Window();
                auto* download = window.Rom().Control<QPushButton>(Id(RomPageControl::Download));
                AtPump([&] { return BytesSentShown(app) >= 1280; },
                       [&, download] {
                           window.Menu().Action(MainCommand::VerifyRom)->trigger();
                           texts.push_back(window.Strip().Bar().WindowText().toStdString());
                           writtenWhenVerified = cartridge.WrittenSectors().size();
                           // Some sectors later, the Download button, reading "Abort.".
                           AtPump([&] { return BytesSentShown(app) >= 2560; },
                                  [&, download] {
                                      texts.push_back(download->text().toStdString());
                                      QTest::mouseClick(download, Qt::LeftButton);
                                  },
                                  "sector 10 of the download");
                       },
                       "sector 5 of the download");
                window.OpenFileAndDownload(rom);
                texts.push_back(window.Strip().Bar().WindowText().toStdString());
                texts.push_back(download->text().toStdString());
                window.reject();
            },
            "the main window");
        app.Run("");

        QCOMPARE(texts, (std::vector<std::string>{"Morravine Cartridge Not Found.", "Abort.",
                                                  "Download Aborted.", "Download."}));
        std::size_t reads = 0;
        for (const LoggedFrame& frame : cartridge.Frames())
            reads += frame.operation == "read" ? 1 : 0;
        QCOMPARE(reads, std::size_t(0));
        const std::size_t written = cartridge.WrittenSectors().size();
        QVERIFY(written > writtenWhenVerified); // it went on after the verify ended
        QVERIFY(written < 128);
    }
};

TESSALAND_GUI_TEST(DownloadWindowTest);
#include "DownloadWindowTest.moc"
