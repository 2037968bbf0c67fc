#pragma once
#include "app/AppState.h"
#include "catalogue/IdentifyRom.h"
#include "catalogue/SchemeChoiceView.h"
#include "catalogue/WriteBackView.h"
#include "platform/PumpMessages.h"

#include <string>

class MainDialog;
class MessageBoxPort;
class RomDatabase;

/// Joins the main window's pages to the ROM database: identification of the current ROM, the
/// write-back of its record (Save button, menu command, Download) and the user's scheme change.
class CatalogueLinks : private WriteBackView, private SchemeChoiceView {
public:
    CatalogueLinks(MainDialog& dialog, RomDatabase& database, AppState& state, MessageBoxPort& messages,
                   PumpMessages pump);

    /// Gives the window these links; they must outlive its use of them.
    void Attach();

    /// Identification with the database and the pages; throws FileError for an unreadable file.
    void Identify(const std::string& path);
    /// What identification works on: the database, the ROM and information pages, the scheme state.
    IdentificationContext Identification();
    /// WriteInfoToDatabase of the window; true when the record was stored.
    bool WriteInfo();
    /// StoreChosenScheme after the user's choice in the scheme list.
    void StoreScheme();

private:
    // WriteBackView and SchemeChoiceView over the window's pages.
    void ReadPages() override;
    RomRecord& CurrentRecord() override;
    void ShowStored(const std::string& text) override;
    int SelectedScheme() override;
    void RefreshPages() override;

    MainDialog& m_dialog;
    RomDatabase& m_database;
    AppState& m_state;
    MessageBoxPort& m_messages;
    PumpMessages m_pump;
};
