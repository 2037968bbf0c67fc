#pragma once
#include "app/MainWindowProgress.h"
#include "pages/MulticartPageServices.h"

struct AppState;
class CatalogueLinks;
class MainDialog;
class SettingsStorage;

/// Joins the multicart page to the application: the ROM database, the message boxes, the status
/// strip, the MultiFilePath setting, and Create through identification.
class MulticartPageLinks : private MulticartPageServices {
public:
    MulticartPageLinks(MainDialog& dialog, RomDatabase& database, AppState& state, MessageBoxPort& messages,
                       SettingsStorage& settings, CatalogueLinks& catalogue);
    ~MulticartPageLinks() override;

    /// Gives the page these services; this object must outlive their use.
    void Attach();

private:
    RomDatabase& Database() override { return m_database; }
    MessageBoxPort& Messages() override { return m_messages; }
    ProgressSink& Progress() override { return m_progress; }
    std::string ReadMultiFilePath() override;
    void WriteMultiFilePath(const std::string& folder) override;
    std::string RomFileText() override;
    void BuildImage(const MulticartSelection& selection) override;

    MainDialog& m_dialog;
    RomDatabase& m_database;
    AppState& m_state;
    MessageBoxPort& m_messages;
    SettingsStorage& m_settings;
    CatalogueLinks& m_catalogue;
    MainWindowProgress m_progress;
};
