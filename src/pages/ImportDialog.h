#pragma once
#include "import/ImportDialogView.h"
#include "ports/MessagePump.h"

#include <QDialog>

#include <string>

class QEventLoop;
class QPushButton;

/// The conflict dialog of the import (dialog 177): modeless, owned by the main window for one run. The
/// entry found in the file on the left, the database row on the right, the status line, four choice
/// buttons enabled only while the run waits, and OK and Cancel, which stop the run (as the close box does).
class ImportDialog : public QDialog, public ImportDialogView {
    Q_OBJECT

public:
    ImportDialog(ImportRunState& state, MessagePump pump, QWidget* owner);
    ~ImportDialog() override;

    void SetStatusLine(const std::string& text) override { m_statusLine = text; }
    void ShowEntries(const RomRecord& found, const RomRecord& existing) override;
    void Refresh() override;
    void EnableChoices(bool enabled) override;
    void WaitForChoice() override;
    bool DispatchMessages() override;
    void EntryMerged(const ImportedEntry&) override {}

    /// Stops the run as Cancel does; for the main window when it is closed during the run.
    void StopRun();
    /// True while the run waits for a choice.
    bool Waiting() const { return m_wait != nullptr; }

protected:
    void done(int result) override;
    /// Opens beside the main window, not over it, within the screen.
    void showEvent(QShowEvent* event) override;

private:
    void PlaceBesideOwner();
    void Choose(ImportChoice choice);
    void EndWait();
    QPushButton& Button(int id) const;

    ImportRunState& m_state;
    MessagePump m_pump;
    QEventLoop* m_wait = nullptr;
    std::string m_statusLine;
    RomRecord m_found;
    RomRecord m_existing;
};
