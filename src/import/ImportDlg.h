#pragma once
#include "import/ImportDialogPort.h"
#include "ports/MessagePumpPort.h"

#include <QDialog>

#include <string>

class QEventLoop;
class QPushButton;

/// The conflict dialog of the import (dialog 177): modeless, owned by the main window for one run. The
/// entry found in the file on the left, the database row on the right, the status line, four choice
/// buttons enabled only while the run waits, and OK and Cancel, which stop the run (as the close box does).
class ImportDlg : public QDialog, public ImportDialogPort {
    Q_OBJECT

public:
    ImportDlg(ImportRunState& state, MessagePumpPort pump, QWidget* owner);
    ~ImportDlg() override;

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

private:
    void Choose(ImportChoice choice);
    void EndWait();
    QPushButton& Button(int id) const;

    ImportRunState& m_state;
    MessagePumpPort m_pump;
    QEventLoop* m_wait = nullptr;
    std::string m_statusLine;
    RomRecord m_found;
    RomRecord m_existing;
};
