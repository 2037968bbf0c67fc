#pragma once
#include "app/WindowServices.h"
#include "cart/ConnectionView.h"
#include "cart/JobOptionsSource.h"
#include "database/WriteBackPages.h"
#include "platform/SettingsStorage.h"
#include "resources/MenuCommands.h"
#include "shell/AppState.h"
#include "shell/RecentFileList.h"
#include "shell/RomPageCommands.h"
#include "shell/RomPageCommandsHost.h"
#include "ui/QtMessageBoxes.h"

#include <QDialog>
#include <QHash>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class RomInfoPage;
class LibraryPage;
class MulticartPage;
class RomPage;
class FileError;
class ImageLabel;
class PortMenu;
class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class StatusProgressBar;
class TabPageHost;

/// The application's one top-level window (dialog 102): the menu, the three pages in the tab host, the
/// status strip and the connection indicators. It routes the menu's commands and drops, shows the
/// connection, keeps the job options, runs the ROM page's commands and saves the settings when the user
/// closes it.
class MainWindow : public QDialog,
                   public ConnectionView,
                   public JobOptionsSource,
                   public WriteBackPages,
                   private RomPageCommandsHost {
    Q_OBJECT

public:
    /// User message of a recent-file entry: open the file and download it.
    static constexpr int kOpenFileMessage = 0x590;
    /// The longest dropped path the ROM page takes, its terminating NUL included.
    static constexpr std::size_t kDropPathBuffer = 1000;

    /// services: the cartridge, identification and the pump; they are joined to the window afterwards
    /// (MainWindowServices::Attach).
    MainWindow(AppState& state, SettingsStorage& settingsStorage, RecentFileList& recentFiles,
               WindowServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    /// Everything the window does before the user sees it, ending with the command-line download.
    void Initialise();
    /// The initialisation ended the window as by OK (command-line mode, or the settings key failed).
    bool EndedByInitialisation() const { return m_endedByInitialisation; }
    bool CartridgeFoundAtStart() const { return m_cartridgeFoundAtStart; }

    // The status strip; the jobs drive it as their progress port (StatusBar()).
    void SetProgressPosition(std::int32_t position, bool repaintNow);
    void SetProgressText(const std::string& text);
    /// Position 0, the blue gradient, white over black text, and the connection message.
    void ShowConnectionStatus(const std::string& message) override;

    /// Makes exactly one indicator visible: 1057 when found, 1058 when not.
    void ShowConnectionIndicator(bool found);

    /// The handler of user message 0x590: identify the file and download it, whatever the options say.
    int OpenFileAndDownload(const std::string& path);
    /// Files dropped on the window, routed by the selected tab.
    void DropFiles(const std::vector<std::string>& paths, QPoint dropPoint);
    /// Runs a menu command (or system command 16) as if it were chosen.
    void RunCommand(MainCommand command);
    /// Sets the incremental-download option, its check mark and the ROM page's check box together.
    void SetIncrementalDownload(bool on);

    /// The window was asked to close while a job ran: the job ends as by Abort, then the window closes.
    bool CloseRequestedDuringJob() const { return m_closeRequestedDuringJob; }
    /// The close that waited for the outermost job.
    void CloseAfterJob();

    // ConnectionView: the indicators 1057 and 1058 and the window's repaint.
    void ShowIndicator(ConnectionIndicator indicator) override;
    void RepaintWindow() override { update(); }
    /// Once per run in a message box; the strip shows it through the connection status.
    void ReportPermissionProblem(const std::string& text) override;

    // JobOptionsSource: the options as the settings, the menu's check marks and check box 1060 keep them.
    bool IncrementalDownload() const override;
    bool AutoVerify() const override;
    int RetryCount() const override;
    void SwitchIncrementalDownloadOff() override { SetIncrementalDownload(false); }

    // WriteBackPages: the ROM page and the ROM information page, and the status strip.
    void ReadPages() override;
    const RomRecord& CurrentRecord() override;
    void ShowStored(const std::string& text) override;

    StatusProgressBar& StatusBar() const { return *m_statusBar; }
    TabPageHost& Tabs() const { return *m_tabs; }
    RomPage& Rom() const { return *m_romPage; }
    RomInfoPage& RomInfo() const { return *m_infoPage; }
    MulticartPage& Multicart() const { return *m_multicartPage; }
    LibraryPage& Library() const { return *m_libraryPage; }
    ImageLabel& Indicator(bool connected) const { return connected ? *m_connected : *m_notConnected; }
    QAction* Action(MainCommand command) const;
    QMenuBar& MenuBar() const { return *m_menuBar; }
    /// Device > Port.
    PortMenu& Ports() const { return *m_portMenu; }
    /// The File menu's recent-file entries as the menu last showed them, newest first.
    const std::vector<QAction*>& RecentFileActions() const { return m_recentActions; }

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
    void BuildMenu();
    void RebuildRecentFileEntries();
    void GiveButtonsTheirImages();
    void LoadSettings();
    void TransferValuesToControls();
    void IdentifyRomFile(const std::string& path);
    /// The ROM of the last run (LastBin); one that cannot be read any more is cleared with a note on
    /// the status strip.
    void IdentifyLastRom();
    void RunCommandLineDownload(bool romReadable);
    void SaveSettings();
    /// The size, place and maximised state of the last close, kept on the screens there are now.
    void RestorePlacement();
    void StorePlacement();
    // The Library's commands: the file becomes the ROM page's ROM first.
    void OpenFromLibrary(const std::string& path);
    void DownloadFromLibrary(const std::string& path);
    void VerifyFromLibrary(const std::string& path);
    void AssignQuickPick(int number, const std::string& path);
    void ShowAbout();
    void OnTabStripClicked(int index);
    void ToggleOption(MainCommand command);
    void SetRetryCount(int count);
    void EndAsByOk();
    std::string ConnectionMessage() const;
    /// Runs a user command to its end; a file that cannot be read ends it with a message box, and the
    /// ROM page keeps showing what it showed. False when it ended so.
    bool RunGuarded(const std::function<void()>& command);
    void ReportFileError(const FileError& error);

    // RomPageCommandsHost: what the ROM page's commands use of the window.
    void ReadRomPage() override;
    void ShowRomPage() override;
    void ResetProgress() override;
    bool ChooseFile(std::string_view filter, std::string& pathBuffer, std::string_view title,
                    std::string_view initialFolder) override;
    void IdentifyRom(const std::string& path) override;
    std::string CurrentFingerprint() override;
    void AddRecentFile(const std::string& path) override;
    void RunDownload() override;
    void SetQuickPickCaption(int number, const std::string& caption) override;

    AppState& m_state;
    SettingsStorage& m_settingsStorage;
    RecentFileList& m_recentFiles;
    QtMessageBoxes m_messages;
    WindowServices& m_services;

    QMenuBar* m_menuBar;
    QWidget* m_client;
    TabPageHost* m_tabs;
    StatusProgressBar* m_statusBar;
    ImageLabel* m_connected;
    ImageLabel* m_notConnected;
    RomPage* m_romPage = nullptr;
    RomInfoPage* m_infoPage = nullptr;
    MulticartPage* m_multicartPage = nullptr;
    LibraryPage* m_libraryPage = nullptr;
    QHash<int, QAction*> m_actions;
    QActionGroup* m_retryGroup = nullptr;
    QMenu* m_fileMenu = nullptr;
    std::vector<QAction*> m_recentActions;
    PortMenu* m_portMenu = nullptr;
    RomPageCommands m_romCommands;

    bool m_endedByInitialisation = false;
    bool m_cartridgeFoundAtStart = false;
    bool m_insideDone = false;
    bool m_closeRequestedDuringJob = false;
    bool m_commandLineMode = false; ///< the window runs the command line's download and ends
    bool m_permissionProblemShown = false;
};
