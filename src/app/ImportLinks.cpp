/*
 * Runs a .PRO import as a job of the main dialog and lets the dialog's stop signal end it.
 * ImportProFile turns a request away while an import or another job is under way, and otherwise
 * hands Run to RunJob. Run asks for the file, drives the import with its conflict dialog and
 * refreshes the ROM page. m_running points to that dialog only during the run, so a stop request
 * at other times does nothing here.
 */
#include "app/ImportLinks.h"

#include "app/MainDialog.h"
#include "import/ImportDlg.h"
#include "import/ProFileImport.h"
#include "pages/CPP_Rom.h"
#include "platform/MessageBoxPort.h"
#include "ui/FileChooser.h"

#include <memory>

namespace {

constexpr const char* kAnotherImportText =
    "A .PRO File is being imported. Import of .PRO Files is possible again when it has ended.";
constexpr const char* kJobRunningText =
    "A download or verify is running. Import of .PRO Files is possible again when it has ended.";

std::string ChooseWithTheFileChooser() {
    std::string path;
    if (!FileChooser::ChooseFile("PRO File (*.pro)|*.pro|All Files (*.*)|*.*", path, "Select PRO File", ""))
        return {};
    return path;
}

} // namespace

// An empty choose is replaced by the file chooser, so Run calls m_choose untested; m_pump may stay
// empty and is tested before use.
ImportLinks::ImportLinks(MainDialog& dialog, RomDatabase& database, MessageBoxPort& messages,
                         PumpMessages pump, ChooseProFile choose)
    : m_dialog(dialog), m_database(database), m_messages(messages), m_pump(std::move(pump)),
      m_choose(choose ? std::move(choose) : ChooseProFile(ChooseWithTheFileChooser)) {}

void ImportLinks::Attach() {
    QObject::connect(&m_dialog, &MainDialog::ImportProFileRequested, &m_dialog, [this] { ImportProFile(); });
    QObject::connect(&m_dialog, &MainDialog::StopJobRequested, &m_dialog, [this] {
        if (m_running)
            m_running->StopRun();
    });
}

void ImportLinks::ImportProFile() {
    // The run's state exists once; a second run would change the choice the first one waits for.
    if (m_running) {
        m_messages.Show({"", kAnotherImportText, MessageIcon::Information, MessageButtons::Ok});
        return;
    }
    // An import inside a download would hold up the cartridge's timed exchange for as long as a
    // conflict waits.
    if (m_dialog.JobRunning()) {
        m_messages.Show({"", kJobRunningText, MessageIcon::Information, MessageButtons::Ok});
        return;
    }
    m_dialog.RunJob([this] { Run(); });
}

void ImportLinks::Run() {
    if (!ProFileImport::ImportAllowed(m_database, m_messages))
        return;
    // The page's edits are stored first, because ValuesToControls below writes the stored values
    // back to the controls.
    m_dialog.RomPage().ControlsToValues();
    const std::string path = m_choose();
    if (path.empty())
        return;

    ProFileImport run(m_database, m_messages);
    // Closing the main window stops the run as Cancel does.
    auto pump = [this] { return (!m_pump || m_pump()) && !m_dialog.CloseRequestedDuringJob(); };
    // Declared after run, whose state it is given, so it is destroyed before run.
    const auto importDialog = std::make_unique<ImportDlg>(run.RunState(), pump, &m_dialog);
    m_running = importDialog.get();
    importDialog->show();
    const ImportResult result = run.Run(path, *importDialog);
    if (result.fileError)
        m_messages.Show({"Error.", "The file " + path + " could not be read: " + *result.fileError,
                         MessageIcon::Error, MessageButtons::Ok});

    // Reached after a file error too: the error box does not end the function.
    m_dialog.SetProgressText(ProFileImport::FinalText(result.imported));
    m_dialog.RomPage().ValuesToControls();
    m_dialog.update();
    if (m_pump)
        m_pump();
    m_dialog.RomPage().ValuesToControls();
    m_running = nullptr;
}
