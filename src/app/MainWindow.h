#pragma once
#include "app/CommandLineRun.h"
#include "app/WindowServices.h"
#include "platform/SettingsStorage.h"
#include "resources/MenuCommands.h"
#include "shell/AppState.h"
#include "shell/JobOptions.h"
#include "shell/RecentFileList.h"
#include "ui/ConnectionStrip.h"
#include "ui/QtMessageBoxes.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class LibraryPage;
class DialogCloser;
class MainMenu;
class MulticartPage;
class QMenuBar;
class RomInfoPage;
class RomPage;
class TabPageHost;

/// The application's one top-level window (dialog 102): the menu, the pages in the tab host and the
/// connection strip. It routes the menu's commands and drops to the pages, loads the settings into
/// them at start and saves them when the user closes it. MainWindowServices joins its pages to the core.
class MainWindow : public QDialog {
    Q_OBJECT

public:
    /// The longest dropped path the ROM page takes, its terminating NUL included.
    static constexpr std::size_t kDropPathBuffer = 1000;

    MainWindow(AppState& state, SettingsStorage& settingsStorage, RecentFileList& recentFiles,
               WindowServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    /// Everything the window does before the user sees it, ending with the command-line download.
    void Initialise();
    /// The initialisation ended the window as by OK (command-line mode, or the settings key failed).
    bool EndedByInitialisation() const { return m_endedByInitialisation; }
    bool CartridgeFoundAtStart() const { return m_cartridgeFoundAtStart; }

    /// A recent file (user message 0x590): identify the file and download it, whatever the options say.
    void OpenFileAndDownload(const std::string& path);
    /// Files dropped on the window, routed by the selected tab.
    void DropFiles(const std::vector<std::string>& paths, QPoint dropPoint);
    /// Runs a menu command (or system command 16) as if it were chosen.
    void RunCommand(MainCommand command);

    /// The window was asked to close while a job ran: the job ends as by Abort, then the window closes.
    bool CloseRequestedDuringJob() const { return m_closeRequestedDuringJob; }
    /// The close that waited for the outermost job.
    void CloseAfterJob();
    /// The process was asked to end (SIGTERM, SIGHUP): every box and chooser open closes as by
    /// Cancel, any that opens later too, and the window closes as by its close box, without asking.
    void EndForTermination();
    /// Escape on the window: ends it without saving the settings, once the edited record is settled.
    void reject() override;

    /// What the command-line mode ended with.
    const CommandLineOutcome& CommandLineResult() const { return m_commandLineOutcome; }

    /// Before the record on the Database page is replaced: when it holds edits, asks whether to save
    /// them (Yes writes the record back, No drops them). False when they are to stay (Cancel, or a
    /// write-back that failed).
    bool ConfirmRecordReplaced();

    ConnectionStrip& Strip() { return *m_strip; }
    JobOptions& Options() { return m_options; }
    MainMenu& Menu() const { return *m_menu; }
    TabPageHost& Tabs() const { return *m_tabs; }
    RomPage& Rom() const { return *m_romPage; }
    RomInfoPage& RomInfo() const { return *m_infoPage; }
    MulticartPage& Multicart() const { return *m_multicartPage; }
    LibraryPage& Library() const { return *m_libraryPage; }

signals:
    /// Commands whose work belongs to the import and the ROM information write-back.
    void ImportProFileRequested();
    void WriteInfoToDatabaseRequested();
    /// The window was asked to close (close box, File > Exit) while a job ran: the job should end.
    void StopJobRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void LoadSettings();
    void RunCommandLine(bool romReadable);
    void SaveSettings();
    void OnTabStripClicked(int index);
    /// File > Exit and the close box during a job: the job ends first, then the window closes.
    bool StopRunningJob();
    void EndAsByOk();
    /// Device > Port chose another port: what the indicator showed was of the old one.
    void OnPortChosen();

    AppState& m_state;
    SettingsStorage& m_settingsStorage;
    QtMessageBoxes m_messages;
    WindowServices& m_services;
    JobOptions m_options;

    QMenuBar* m_menuBar;
    QWidget* m_client;
    TabPageHost* m_tabs;
    std::unique_ptr<ConnectionStrip> m_strip;
    RomPage* m_romPage = nullptr;
    RomInfoPage* m_infoPage = nullptr;
    MulticartPage* m_multicartPage = nullptr;
    LibraryPage* m_libraryPage = nullptr;
    MainMenu* m_menu = nullptr;

    bool m_endedByInitialisation = false;
    bool m_cartridgeFoundAtStart = false;
    bool m_insideDone = false;
    bool m_closeRequestedDuringJob = false;
    bool m_commandLineMode = false; ///< the window runs the command line's download and ends
    bool m_unattended = false;      ///< command-line mode: no box may wait
    CommandLineOutcome m_commandLineOutcome;
    DialogCloser* m_closer = nullptr;
};
