/*
 * Starts the download and verify jobs from the window's buttons and serves as the jobs' view of
 * that window. Attach installs two handlers; each calls MakeJobs, which builds both jobs on first
 * use, and then starts its own job. The jobs call back through the overrides here, which pass each
 * request on to the ROM page, the database or the catalogue links.
 */
#include "app/CartridgeJobLinks.h"

#include "shell/AppState.h"
#include "app/CatalogueLinks.h"
#include "app/MainDialog.h"
#include "cart/CartridgeJobContext.h"
#include "catalogue/RomDatabase.h"
#include "pages/CPP_Rom.h"
#include "resources/ControlIds.h"
#include "ui/TextCodec.h"

#include <QPushButton>

namespace {

QPushButton& Button(MainDialog& dialog, RomPageControl control) {
    // The page must already hold this control as a QPushButton, since the pointer is dereferenced
    // directly.
    return *dialog.RomPage().Control<QPushButton>(Id(control));
}

} // namespace

CartridgeJobLinks::CartridgeJobLinks(MainDialog& dialog, CartridgeLink& link, RomDatabase& database,
                                     CatalogueLinks& catalogue, AppState& state, MessageBoxPort& messages,
                                     MessagePumpPort pump)
    : m_dialog(dialog), m_link(link), m_database(database), m_catalogue(catalogue), m_state(state),
      m_messages(messages), m_pump(std::move(pump)), m_progress(dialog), m_options(state.settings, dialog) {}

void CartridgeJobLinks::Attach() {
    MainDialog::Links links;
    links.download = [this] {
        MakeJobs();
        m_download->DownloadButtonClicked();
    };
    links.verify = [this] {
        MakeJobs();
        m_verify->RunVerify();
    };
    m_dialog.SetLinks(std::move(links));
}

// In the pump, m_pump runs before the close request is tested, so a close handled during that
// pumping ends the job in the same call.
void CartridgeJobLinks::MakeJobs() {
    // m_download is filled last, so a value here means that both jobs exist.
    if (m_download)
        return;
    // Closing the window during a job ends the job as the Abort button would.
    MessagePumpPort pump = [this] { return m_pump() && !m_dialog.CloseRequestedDuringJob(); };
    const CartridgeJobContext context{m_state.jobs, m_link,    *this, m_progress,
                                      m_messages,   m_options, pump,  m_state.startDirectory};
    // The verify job comes first because the download job is given a reference to it.
    m_verify.emplace(context);
    m_download.emplace(context, static_cast<WriteBackPort&>(*this), *m_verify);
}

// The label is read from the widget itself, so there is no second copy to keep in step.
std::string CartridgeJobLinks::DownloadButtonText() const {
    return TextCodec::FromQt(Button(m_dialog, RomPageControl::Download).text());
}

void CartridgeJobLinks::SetDownloadButtonText(const std::string& text) {
    Button(m_dialog, RomPageControl::Download).setText(TextCodec::ToQt(text));
}

std::string CartridgeJobLinks::VerifyButtonText() const {
    return TextCodec::FromQt(Button(m_dialog, RomPageControl::Verify).text());
}

void CartridgeJobLinks::SetVerifyButtonText(const std::string& text) {
    Button(m_dialog, RomPageControl::Verify).setText(TextCodec::ToQt(text));
}

void CartridgeJobLinks::EnableDownloadButton(bool enabled) {
    Button(m_dialog, RomPageControl::Download).setEnabled(enabled);
}

void CartridgeJobLinks::EnableVerifyButton(bool enabled) {
    Button(m_dialog, RomPageControl::Verify).setEnabled(enabled);
}

RomPageValues CartridgeJobLinks::TakeValues() {
    // Takes over what the controls show before romFileText is read; without it the job could get
    // the path from before the user's last edit.
    m_dialog.RomPage().ControlsToValues();
    return {m_state.settings.romFileText, m_dialog.RomPage().SizeText()};
}

int CartridgeJobLinks::SelectedScheme() const {
    return m_dialog.RomPage().SelectedScheme();
}

void CartridgeJobLinks::RunFileChooser() {
    m_dialog.RomPage().OnSelectRom();
}

void CartridgeJobLinks::SetIncrementalCheck(bool checked) {
    m_dialog.RomPage().SetIncrementalCheck(checked);
}

// The database reports read-only, the jobs ask for writable, hence the negation.
bool CartridgeJobLinks::DatabaseWritable() const {
    return !m_database.DatabaseReadOnly();
}

void CartridgeJobLinks::WriteInfoToDatabase() {
    m_catalogue.WriteInfo();
}
