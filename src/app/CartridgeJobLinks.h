#pragma once
#include "app/AppJobOptions.h"
#include "app/MainWindowProgress.h"
#include "cart/DownloadJob.h"
#include "cart/WriteBackPort.h"
#include "cart/RomPagePort.h"
#include "cart/VerifyJob.h"
#include "ports/MessagePumpPort.h"

#include <optional>

class CartridgeLink;
class CatalogueLinks;
class MainDialog;
class MessageBoxPort;
class RomDatabase;
struct AppState;

/// Joins the main window to the download and verify jobs: the ROM page's buttons and values, the
/// status strip, the options and the record's write-back before a download.
class CartridgeJobLinks : private RomPagePort, private WriteBackPort {
public:
    CartridgeJobLinks(MainDialog& dialog, CartridgeLink& link, RomDatabase& database,
                      CatalogueLinks& catalogue, AppState& state, MessageBoxPort& messages,
                      MessagePumpPort pump);

    /// Gives the window its Download and Verify handlers; this object must outlive their use.
    void Attach();

private:
    // The jobs take LastImage.bin's folder when they are made, so they are made at the first
    // download or verify, once the main window has captured the StartDirectory.
    void MakeJobs();

    // RomPagePort over the ROM page (controls 1001, 1002, 1003, 1005, 1055, 1060).
    std::string DownloadButtonText() const override;
    void SetDownloadButtonText(const std::string& text) override;
    std::string VerifyButtonText() const override;
    void SetVerifyButtonText(const std::string& text) override;
    void EnableDownloadButton(bool enabled) override;
    void EnableVerifyButton(bool enabled) override;
    RomPageValues TakeValues() override;
    int SelectedScheme() const override;
    void RunFileChooser() override;
    void SetIncrementalCheck(bool checked) override;

    // WriteBackPort through the window's WriteInfoToDatabase.
    bool DatabaseWritable() const override;
    void WriteInfoToDatabase() override;

    MainDialog& m_dialog;
    CartridgeLink& m_link;
    RomDatabase& m_database;
    CatalogueLinks& m_catalogue;
    AppState& m_state;
    MessageBoxPort& m_messages;
    MessagePumpPort m_pump;
    MainWindowProgress m_progress;
    AppJobOptions m_options;
    std::optional<VerifyJob> m_verify;
    std::optional<DownloadJob> m_download;
};
