#pragma once
#include "app/WindowServices.h"
#include "cart/CartridgeLink.h"
#include "cart/DownloadJob.h"
#include "cart/PortTable.h"
#include "cart/RecordWriteBack.h"
#include "cart/VerifyJob.h"
#include "catalogue/IdentifyRom.h"
#include "database/WriteBackPages.h"
#include "pages/MulticartServices.h"
#include "platform/Stopwatch.h"
#include "ports/MessagePump.h"
#include "shell/RomPageCommands.h"
#include "shell/RomPageCommandsHost.h"

#include <functional>
#include <memory>
#include <optional>

class ImportDialog;
class MainWindow;
class FileError;
class MessageBoxes;
class RecentFileList;
class RomDatabase;
struct AppState;

/// The one place that wires the main window to the core: it makes the cartridge link, identification,
/// the ROM page's commands, the record's write-back, the download and verify jobs and the property-file
/// import, and hands each the page, strip or dialog that owns its controls. A page's request reaches its
/// job here. MainApp and the window tests use it alike.
class MainWindowServices : public WindowServices,
                           private RomPageCommandsHost,
                           private WriteBackPages,
                           private RecordWriteBack,
                           private MulticartServices {
public:
    /// ports: where discovery looks, asked at every probe.
    MainWindowServices(AppState& state, RomDatabase& database, MessageBoxes& messages, MessagePump pump,
                       CartridgeLink::PortSource ports);
    ~MainWindowServices() override;

    /// Joins the window made with these services: its pages' commands to the jobs and the database, its
    /// import command to the import; recentFiles takes the ROMs chosen on the ROM page.
    /// The services must outlive the window's use of them.
    void Attach(MainWindow& window, RecentFileList& recentFiles);

    /// The cartridge link; exists once a window is attached.
    CartridgeLink* Link() const { return m_link.get(); }
    /// The conflict dialog of the import under way, or nullptr.
    ImportDialog* RunningImport() const { return m_runningImport; }

    // WindowServices
    bool ProbeCartridge() override;
    /// The connection message, or the permission problem that kept the scan from a port.
    std::string ConnectionMessage() override;
    void IdentifyRom(const std::string& path) override;
    bool RunGuarded(const std::function<void()>& command) override;
    void IdentifyLastRom() override;
    bool CommandKeptRecord() const override { return m_commandKeptRecord; }
    std::string LastFileError() const override { return m_lastFileError; }
    bool PumpMessages() override { return m_pump(); }
    bool JobRunning() const override { return m_runningJobs > 0; }
    int LastDownloadExitStatus() const override;

private:
    void ConnectRomPage();
    /// The Library's commands: the file becomes the ROM page's ROM first.
    void ConnectLibraryPage();
    void OpenFromLibrary(const std::string& path);
    void AssignQuickPick(int number, const std::string& path);
    void ReportFileError(const FileError& error);
    /// What identification works on: the database, the ROM and information pages, the scheme state.
    IdentificationContext Identification();

    // MulticartServices: the multicart page's admissions, messages, status strip and Create.
    RomDatabase& Database() override { return m_database; }
    MessageBoxes& Messages() override { return m_messages; }
    ProgressSink& Progress() override;
    Stopwatch& ClickStopwatch() override { return m_stopwatch; }
    MulticartBuildResult BuildImage(const MulticartSelection& selection,
                                    const MulticartBuildRules& rules) override;
    std::string StartDirectory() const override;

    // The jobs take LastImage.bin's folder when they are made, so they are made at the first
    // download or verify, once the main window has captured the StartDirectory.
    void MakeJobs();
    /// Runs a download, verify or import, counting it as running while it is on the call stack.
    void RunJob(const std::function<void()>& job);
    /// A download or verify from the ROM page; a ROM it sent or read back joins the recent files.
    void RunCartridgeJob(const std::function<JobOutcome()>& job, bool download);
    void StoreScheme();
    /// The Library's files, in its order, into the multicart's free rows; the refusals are named.
    void AddToMulticart(const std::vector<std::string>& paths);
    /// Menu command 135. One import at a time, and none while a download or verify runs; the other
    /// commands stay usable during the import.
    void ImportProFile();
    void RunImport();

    // RomPageCommandsHost: what the ROM page's commands use of the page, the strip and the recent files.
    void ReadRomPage() override;
    void ShowRomPage() override;
    void ResetProgress() override;
    bool ChooseFile(std::string_view filter, std::string& pathBuffer, std::string_view title,
                    std::string_view initialFolder) override;
    std::string CurrentFingerprint() override;
    void AddRecentFile(const std::string& path) override;
    void RunDownload() override;
    void SetQuickPickCaption(int number, const std::string& caption) override;

    // WriteBackPages: the ROM page and the ROM information page, and the status strip.
    void ReadPages() override;
    const RomRecord& CurrentRecord() override;
    void ShowStored(const std::string& text) override;

    // RecordWriteBack: the record's write-back before a download.
    bool DatabaseWritable() const override;
    void WriteInfoToDatabase() override;

    AppState& m_state;
    RomDatabase& m_database;
    MessageBoxes& m_messages;
    MessagePump m_pump;
    CartridgeLink::PortSource m_ports;
    Stopwatch m_stopwatch;
    MainWindow* m_window = nullptr;
    RecentFileList* m_recentFiles = nullptr;
    std::optional<RomPageCommands> m_romCommands;
    std::unique_ptr<CartridgeLink> m_link;
    std::optional<VerifyJob> m_verify;
    std::optional<DownloadJob> m_download;
    ImportDialog* m_runningImport = nullptr;
    std::optional<JobOutcome> m_lastDownload;
    bool m_commandKeptRecord = false;
    std::string m_lastFileError;
    int m_runningJobs = 0; ///< download, verify and import jobs on the call stack, nested ones included
};
