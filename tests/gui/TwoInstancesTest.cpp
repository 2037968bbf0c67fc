// Two instances of the application at once: a second one started while the first downloads finds the
// database locked (and, when the user goes on without it, the port busy) and leaves the first one's
// database, cartridge and LastImage.bin alone; two instances sharing the settings file leave the
// values of the one that ended last, in a file that reads back.
#include "GuiTestMain.h"
#include "app/MainApp.h"
#include "app/MainWindow.h"
#include "database/RomDatabase.h"
#include "database/SqliteConnection.h"
#include "database/SqliteStatement.h"
#include "platform/IniSettingsStorage.h"
#include "shell/ProgramLocation.h"
#include "shell/SettingsStore.h"
#include "support/JobRig.h"
#include "support/LastImageRecord.h"
#include "support/SimulatedCartridge.h"
#include "ui/StatusProgressBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

/// A program folder of its own: a copy of the application with its database beside it.
struct ProgramFolder {
    explicit ProgramFolder(const TempDir& dir, const std::string& name)
        : folder(dir.File(name)), executable(folder + "/tessaland"), database(folder + "/vcsbase.mdb") {
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(TESSALAND_APP_PATH, executable);
        RomDatabase::Create(database);
    }
    std::string folder;
    std::string executable;
    std::string database;
};

/// The application started as its own process, on the cartridge given as Com1; killed when it
/// has not ended by the end of the test.
class Instance {
public:
    Instance(const ProgramFolder& program, const std::string& configFolder, const std::string& work,
             const std::string& device, const std::vector<std::string>& arguments = {}) {
        std::filesystem::create_directories(work);
        m_pid = fork();
        if (m_pid == 0) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            setenv("XDG_CONFIG_HOME", configFolder.c_str(), 1);
            setenv("TESSALAND_COM1", device.c_str(), 1);
            for (const char* name : {"TESSALAND_COM2", "TESSALAND_COM3", "TESSALAND_COM4", "TESSALAND_COM5"})
                setenv(name, "", 1);
            if (chdir(work.c_str()) != 0)
                _exit(127);
            std::vector<char*> argv{const_cast<char*>(program.executable.c_str())};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(program.executable.c_str(), argv.data());
            _exit(127);
        }
    }
    ~Instance() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            Wait();
        }
    }
    void Signal(int signal) const { kill(m_pid, signal); }
    /// The exit status, -1 when it did not exit normally.
    int Wait() {
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
};

std::string IntegrityOf(const std::string& database) {
    SqliteConnection connection(database, SqliteConnection::Mode::ReadWrite);
    SqliteStatement& check = connection.Prepared("PRAGMA integrity_check");
    return check.Step() ? check.ColumnText(0) : "no answer";
}

/// Runs action on each modal window that opens after the one before, in turn.
void AnswerModals(std::vector<std::function<void(QWidget*)>> actions) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto previous = std::make_shared<QPointer<QWidget>>();
    auto next = std::make_shared<std::size_t>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, actions, previous, next] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == previous->data())
            return;
        *previous = modal;
        actions[(*next)++](modal);
        if (*next == actions.size()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

void WaitForWrites(const SimulatedCartridge& cart, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (cart.WrittenSectors().size() < count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

} // namespace

class TwoInstancesTest : public QObject {
    Q_OBJECT

private slots:
    void aSecondInstanceFindsTheDatabaseLockedAndThePortBusy_data() {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("ends at the question") << false;
        QTest::newRow("goes on without the database") << true;
    }
    void aSecondInstanceFindsTheDatabaseLockedAndThePortBusy() {
        QFETCH(bool, goOn);
        TempDir dir;
        const ProgramFolder program(dir, "program");
        const std::string config = dir.File("config");
        SimulatedCartridge cart({"--pace"}); // 128 sectors: about 3 s on the line
        const std::string rom = dir.File("game.bin");
        const std::vector<std::uint8_t> image = PatternImage(32768, 9);
        WriteFile(rom, image);
        Instance first(program, config, dir.File("work1"), cart.DevicePath(), {rom, "-AV", "-BS=F4"});
        WaitForWrites(cart, 4);

        // The second instance, started in the same program folder and another working directory.
        const auto previous = std::filesystem::current_path();
        std::filesystem::create_directories(dir.File("work2"));
        std::filesystem::current_path(dir.File("work2"));
        setenv("TESSALAND_COM1", cart.DevicePath().c_str(), 1);
        for (const char* name : {"TESSALAND_COM2", "TESSALAND_COM3", "TESSALAND_COM4", "TESSALAND_COM5"})
            setenv(name, "", 1);
        std::vector<std::string> seen;
        auto box = [&seen](QMessageBox::StandardButton answer) {
            return [&seen, answer](QWidget* modal) {
                auto* message = qobject_cast<QMessageBox*>(modal);
                QVERIFY(message);
                seen.push_back(message->text().toStdString());
                message->button(answer)->click();
            };
        };
        std::vector<std::function<void(QWidget*)>> answers{box(QMessageBox::Ok),
                                                           box(goOn ? QMessageBox::Yes : QMessageBox::No)};
        if (goOn)
            answers.push_back([&seen](QWidget* modal) {
                auto* window = qobject_cast<MainWindow*>(modal);
                QVERIFY(window);
                // Once its start-up look for the cartridge has said how it went.
                // (20 s without one fail the test, and the window closes all the same.)
                const QPointer<MainWindow> shown = window;
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                AtPump(
                    [shown, deadline] {
                        return !shown || !shown->Strip().Bar().WindowText().isEmpty() ||
                               std::chrono::steady_clock::now() > deadline;
                    },
                    [&seen, shown] {
                        if (!shown)
                            return;
                        seen.push_back(shown->Strip().Bar().WindowText().toStdString());
                        shown->close();
                    },
                    "the second window's connection message");
            });
        AnswerModals(answers);
        int status = -1;
        {
            MainApp second(program.executable, config);
            status = second.Run("");
        }
        std::filesystem::current_path(previous);
        unsetenv("TESSALAND_COM1");

        QCOMPARE(status, goOn ? 0 : 1);
        QVERIFY(seen.size() >= 2);
        QCOMPARE(seen[0],
                 "The Database '" + program.database +
                     "' could not be opened: database is locked\nAnother Tessaland seems to be running.");
        QVERIFY(seen[1].starts_with(
            "You can still run the Morravine Tessaland, but the Database is not available."));
        if (goOn) {
            QCOMPARE(seen.size(), std::size_t(3));
            // The first one holds the port.
            QCOMPARE(seen[2], cart.DevicePath() + " is in use by another program.");
        }
        QVERIFY(!std::filesystem::exists(dir.File("work2/LastImage.bin"))); // it sent nothing

        // The first instance went on undisturbed.
        QCOMPARE(first.Wait(), 0);
        const std::vector<std::uint8_t> flash = cart.Flash();
        QVERIFY(std::equal(image.begin(), image.end(), flash.begin()));
        QCOMPARE(cart.WrittenSectors().size(), std::size_t(128));
        QCOMPARE(FalseLastImageClaims(dir.File("work1"), flash), std::vector<int>{});
        QCOMPARE(IntegrityOf(program.database), std::string("ok"));
    }

    // Each instance writes every setting when its window closes: the one that closes last wins, whole.
    // Two program folders (two installations) sharing the user's settings; the second window opens
    // while the first is open and closes first.
    void settingsOfTwoInstancesClosingOneAfterTheOther() {
        TempDir dir;
        const ProgramFolder programA(dir, "a"), programB(dir, "b");
        const std::string config = dir.File("config");
        const std::string path = ProgramLocation::SettingsFilePath(config);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        const std::string romA = dir.File("a.bin"), romB = dir.File("b.bin");
        WriteFile(romA, PatternImage(4096, 1));
        WriteFile(romB, PatternImage(4096, 2));
        WriteFile(path, "RetryCount=1\nLastBin=" + romA + "\nAutoVerify=False\n");
        for (const char* name :
             {"TESSALAND_COM1", "TESSALAND_COM2", "TESSALAND_COM3", "TESSALAND_COM4", "TESSALAND_COM5"})
            setenv(name, "", 1);

        int statusB = -1;
        AnswerModals({[&](QWidget* windowA) {
            QVERIFY(qobject_cast<MainWindow*>(windowA));
            // Meanwhile the settings change (an instance that ended), and the second one starts.
            WriteFile(path, "RetryCount=2\nLastBin=" + romB + "\nAutoVerify=True\n");
            AnswerModals({[&](QWidget* windowB) {
                QVERIFY(qobject_cast<MainWindow*>(windowB));
                QTimer::singleShot(0, windowB, [windowB] { windowB->close(); });
            }});
            MainApp b(programB.executable, config);
            statusB = b.Run("");
            QTimer::singleShot(0, windowA, [windowA] { windowA->close(); });
        }});
        MainApp a(programA.executable, config);
        QCOMPARE(a.Run(""), 0);
        QCOMPARE(statusB, 0);

        AppSettings settings;
        IniSettingsStorage storage(path, "Zoroduruz");
        QVERIFY(SettingsStore::Load(storage, settings));
        storage.Close();
        QCOMPARE(settings.retryCount, 1); // the first window closed last
        QCOMPARE(settings.romFileText, romA);
        QCOMPARE(settings.autoVerify, 0);
    }
};

TESSALAND_GUI_TEST(TwoInstancesTest);
#include "TwoInstancesTest.moc"
