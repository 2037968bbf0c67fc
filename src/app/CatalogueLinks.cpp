/*
 * Links the window's pages to the ROM database for identifying a file, writing the shown record
 * back and storing a newly chosen scheme. Attach wires the three actions to the window, and each
 * hands its work to a catalogue function. Identification is given the pages directly, while the
 * other two reach them through the overrides at the end.
 */
#include "app/CatalogueLinks.h"

#include "app/MainDialog.h"
#include "catalogue/IdentifyRom.h"
#include "catalogue/StoreChosenScheme.h"
#include "catalogue/WriteInfoToDatabase.h"
#include "pages/CPP_Database.h"
#include "pages/CPP_Rom.h"

CatalogueLinks::CatalogueLinks(MainDialog& dialog, RomDatabase& database, AppState& state,
                               MessageBoxPort& messages, PumpMessages pump)
    : m_dialog(dialog), m_database(database), m_state(state), m_messages(messages), m_pump(std::move(pump)) {}

void CatalogueLinks::Attach() {
    MainDialog::Links links;
    links.identifyRom = [this](const std::string& path) { Identify(path); };
    m_dialog.SetLinks(std::move(links));
    // The dialog is the context object, so Qt drops both connections when the dialog goes, but not
    // when this object does.
    QObject::connect(&m_dialog, &MainDialog::WriteInfoToDatabaseRequested, &m_dialog,
                     [this] { WriteInfo(); });
    QObject::connect(&m_dialog.RomPage(), &CPP_Rom::SchemeChosen, &m_dialog, [this] { StoreScheme(); });
}

void CatalogueLinks::Identify(const std::string& path) {
    // Detection is on only for a stored value of exactly 1; 0 or 2 leaves it off.
    IdentificationContext context{m_database,
                                  m_dialog.RomPage(),
                                  m_dialog.InfoPage(),
                                  m_messages,
                                  m_state.jobs.LastDownloadedPath,
                                  m_state.settings.currentSchemePosition,
                                  m_state.settings.detectScheme == 1};
    // The position is read after IdentifyRom returns, so the text names the scheme that is current
    // by then.
    if (IdentifyRom(path, context) == SchemeChoice::Detected)
        m_dialog.SetProgressText(SchemeDetectedText(m_state.settings.currentSchemePosition));
}

bool CatalogueLinks::WriteInfo() {
    return WriteInfoToDatabase(m_database, *this, m_messages);
}

void CatalogueLinks::StoreScheme() {
    SchemeChoiceContext context{m_database, *this, *this, m_messages, m_state.settings.currentSchemePosition};
    StoreChosenScheme(context);
}

void CatalogueLinks::ReadPages() {
    // The main window keeps no fields of its own besides the ROM page's.
    m_dialog.RomPage().ControlsToValues();
    // Without this the record would lack edits still sitting in the info page's controls.
    m_dialog.InfoPage().ControlsToValues();
}

// This is the page's own record, not a copy: a caller's change shows once RefreshPages has run.
RomRecord& CatalogueLinks::CurrentRecord() {
    return m_dialog.InfoPage().CurrentRecord();
}

void CatalogueLinks::ShowStored(const std::string& text) {
    m_dialog.SetProgressText(text);
    m_dialog.RomPage().ValuesToControls();
    // update only schedules a repaint; the pump below, which may be empty, gives it the chance to
    // happen now.
    m_dialog.update();
    if (m_pump)
        m_pump();
}

int CatalogueLinks::SelectedScheme() {
    return m_dialog.RomPage().SelectedScheme();
}

// The reverse of ReadPages: it overwrites the controls, so edits not yet read are lost.
void CatalogueLinks::RefreshPages() {
    m_dialog.RomPage().ValuesToControls();
    m_dialog.InfoPage().ValuesToControls();
}
