#pragma once
#include "app/WindowServices.h"
#include "cart/CartridgeLink.h"
#include "cart/DownloadJob.h"
#include "cart/PortTable.h"
#include "cart/VerifyJob.h"
#include "cart/RecordWriteBack.h"
#include "catalogue/IdentifyRom.h"
#include "pages/MulticartServices.h"
#include "platform/Stopwatch.h"
#include "ports/MessagePump.h"

#include <functional>
#include <memory>
#include <optional>

class ImportDialog;
class MainWindow;
class MessageBoxes;
class RomDatabase;
struct AppState;

/// The one place that wires the main window to the core: it makes the cartridge link, identification,
/// the record's write-back, the download and verify jobs and the property-file import, and hands each the
/// page, strip or dialog that owns its controls. MainApp and the window tests use it alike.
class MainWindowServices : public WindowServices, private RecordWriteBack, private MulticartServices {
public:
    /// ports: where discovery looks, asked at every probe.
    MainWindowServices(AppState& state, RomDatabase& database, MessageBoxes& messages, MessagePump pump,
                       CartridgeLink::PortSource ports);
    ~MainWindowServices() override;

    /// Joins the window made with these services: its pages' commands to the jobs and the database, its
    /// import command to the import.
    /// The services must outlive the window's use of them.
    void Attach(MainWindow& window);

    /// The cartridge link; exists once a window is attached.
    CartridgeLink* Link() const { return m_link.get(); }
    /// The conflict dialog of the import under way, or nullptr.
    ImportDialog* RunningImport() const { return m_runningImport; }

    // WindowServices
    bool ProbeCartridge() override;
    /// The connection message, or the permission problem that kept the scan from a port.
    std::string ConnectionMessage() override;
    void IdentifyRom(const std::string& path) override;
    bool PumpMessages() override { return m_pump(); }
    bool JobRunning() const override { return m_runningJobs > 0; }

private:
    /// What identification works on: the database, the ROM and information pages, the scheme state.
    IdentificationContext Identification();

    // MulticartServices: the multicart page's admissions, messages, status strip and Create.
    RomDatabase& Database() override { return m_database; }
    MessageBoxes& Messages() override { return m_messages; }
    ProgressSink& Progress() override;
    Stopwatch& ClickStopwatch() override { return m_stopwatch; }
    void BuildImage(const MulticartSelection& selection) override;

    // The jobs take LastImage.bin's folder when they are made, so they are made at the first
    // download or verify, once the main window has captured the StartDirectory.
    void MakeJobs();
    /// Runs a download, verify or import, counting it as running while it is on the call stack.
    void RunJob(const std::function<void()>& job);
    void StoreScheme();
    /// The Library's files, in its order, into the multicart's free rows; the refusals are named.
    void AddToMulticart(const std::vector<std::string>& paths);
    /// Menu command 135. One import at a time, and none while a download or verify runs; the other
    /// commands stay usable during the import.
    void ImportProFile();
    void RunImport();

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
    std::unique_ptr<CartridgeLink> m_link;
    std::optional<VerifyJob> m_verify;
    std::optional<DownloadJob> m_download;
    ImportDialog* m_runningImport = nullptr;
    int m_runningJobs = 0; ///< download, verify and import jobs on the call stack, nested ones included
};
