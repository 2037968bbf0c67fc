#pragma once
#include "shell/AppState.h"
#include "catalogue/WriteBackPagesPort.h"
#include "ports/MessagePumpPort.h"

#include <string>

class MainDialog;
class MessageBoxPort;
class RomDatabase;

/// Joins the main window's pages to the ROM database: identification of the current ROM, the
/// write-back of its record (Save button, menu command, Download) and the user's scheme change.
class CatalogueLinks : private WriteBackPagesPort {
public:
    CatalogueLinks(MainDialog& dialog, RomDatabase& database, AppState& state, MessageBoxPort& messages,
                   MessagePumpPort pump);

    /// Gives the window these links; they must outlive its use of them.
    void Attach();

    /// Identification with the database and the pages; throws FileError for an unreadable file.
    void Identify(const std::string& path);
    /// WriteInfoToDatabase of the window; true when the record was stored.
    bool WriteInfo();
    /// StoreChosenScheme after the user's choice in the scheme list.
    void StoreScheme();

private:
    // WriteBackPagesPort over the window's pages.
    void ReadPages() override;
    const RomRecord& CurrentRecord() override;
    void ShowStored(const std::string& text) override;

    MainDialog& m_dialog;
    RomDatabase& m_database;
    AppState& m_state;
    MessageBoxPort& m_messages;
    MessagePumpPort m_pump;
};
