/*
 * Gives the multicart page its way to the stored folder setting, the ROM page's path and the image
 * builder. Attach registers this object with the page and the destructor takes it off again, so
 * the dialog must still exist when this object is destroyed.
 */
#include "app/MulticartPageLinks.h"

#include "app/AppState.h"
#include "app/CatalogueLinks.h"
#include "app/MainDialog.h"
#include "app/SettingsStore.h"
#include "multicart/BuildMulticartImage.h"
#include "pages/CPP_MULTI.h"
#include "pages/CPP_Rom.h"

MulticartPageLinks::MulticartPageLinks(MainDialog& dialog, RomDatabase& database, AppState& state,
                                       MessageBoxPort& messages, SettingsStorage& settings,
                                       CatalogueLinks& catalogue)
    : m_dialog(dialog), m_database(database), m_state(state), m_messages(messages), m_settings(settings),
      m_catalogue(catalogue), m_progress(dialog) {}

MulticartPageLinks::~MulticartPageLinks() {
    m_dialog.MulticartPage().SetServices(nullptr);
}

void MulticartPageLinks::Attach() {
    m_dialog.MulticartPage().SetServices(this);
}

std::string MulticartPageLinks::ReadMultiFilePath() {
    return SettingsStore::ReadMultiFilePath(m_settings);
}

void MulticartPageLinks::WriteMultiFilePath(const std::string& folder) {
    SettingsStore::WriteMultiFilePath(m_settings, folder);
}

// Reads the controls first, so a path that stands in the field but has not been taken over yet is
// returned instead of the older stored one.
std::string MulticartPageLinks::RomFileText() {
    m_dialog.RomPage().ControlsToValues();
    return m_state.settings.romFileText;
}

void MulticartPageLinks::BuildImage(const MulticartSelection& selection) {
    IdentificationContext identification = m_catalogue.Identification();
    ::BuildMulticartImage(selection, m_state.startDirectory, identification);
}
