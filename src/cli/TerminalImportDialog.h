#pragma once
#include "import/ImportDialogView.h"

#include <istream>
#include <ostream>
#include <string>
#include <vector>

/// How the command line settles a conflict.
enum class ConflictAnswering {
    Ask,      ///< show both sides and read one of the four answers
    Found,    ///< as "Always Choose Found Entry"
    Existing, ///< as "Always Keep Existing Entry"
    Stop,     ///< show the differing columns and stop as Cancel
};

/// The conflict dialog on a terminal: progress (a line of entries and bytes on a terminal, otherwise one
/// line per new or changed entry, printed once the entry is committed) and the conflicts.
class TerminalImportDialog : public ImportDialogView {
public:
    /// interactive: out is a terminal (a progress line); echoAnswers: in is not one, so the answers
    /// read are printed to keep the output readable.
    TerminalImportDialog(ImportRunState& state, ConflictAnswering answering, std::istream& in,
                         std::ostream& out, bool interactive, bool echoAnswers);

    void SetStatusLine(const std::string& text) override { m_statusLine = text; }
    void ShowEntries(const RomRecord& found, const RomRecord& existing) override;
    void Refresh() override {}
    void EnableChoices(bool) override {}
    void WaitForChoice() override;
    bool DispatchMessages() override;
    void EntryMerged(const ImportedEntry& entry) override;

    /// Prints what is still pending; call when the run has ended.
    void Finish();

private:
    void PrintPending();
    void ClearProgressLine();
    void PrintConflict(bool differingOnly);
    ImportChoice ReadAnswer();

    ImportRunState& m_state;
    ConflictAnswering m_answering;
    std::istream& m_in;
    std::ostream& m_out;
    bool m_interactive;
    bool m_echoAnswers;
    std::string m_statusLine;
    RomRecord m_found;
    RomRecord m_existing;
    std::vector<std::string> m_pending; ///< lines of entries merged since the last commit
    long m_entries = 0;
    std::int64_t m_position = 0;
    std::uint64_t m_fileSize = 0;
    bool m_progressShown = false;
};
