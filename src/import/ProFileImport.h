#pragma once
#include "database/DatabaseError.h"
#include "import/ImportDialogView.h"
#include "import/ProFileReader.h"
#include "ports/MessageBoxes.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class RomDatabase;

/// How an import run ended.
struct ImportResult {
    long imported = 0;                        ///< entries counted that are on disk, the final text's number
    bool stopped = false;                     ///< OK, Cancel, the close box or a quit ended the run
    std::optional<std::string> fileError;     ///< why the file could not be read (then nothing was read)
    std::optional<std::string> databaseError; ///< the message of a write that failed and ended the run
};

/// One import of a .PRO file into the ROM database: the reading loop, and the merge of every entry as
/// soon as its closing line is read, with conflicts settled through the dialog.
///
/// Entries are written in batches: everything merged so far is committed before the window system may
/// run (before messages are dispatched, before a wait, before a message box) and at the end. Messages
/// are dispatched after an entry with a name once kDispatchInterval has passed since the last time, so
/// the window stays alive while a batch collects the entries in between. What the dialog has shown is
/// therefore committed; a stop or a crash keeps every entry before the one on show.
///
/// A database error (a full disk, a lock) ends the run: the batch it hit is rolled back, the count is
/// of committed entries only, the dialog hears of committed entries only, and one message names the
/// cause and the count.
class ProFileImport {
public:
    static constexpr std::chrono::milliseconds kDispatchInterval{10};

    ProFileImport(RomDatabase& database, MessageBoxes& messages);

    /// The run's choice and stop, which the dialog's buttons set.
    ImportRunState& RunState() { return m_state; }

    /// False, after telling the user, when the database may not be written.
    static bool ImportAllowed(const RomDatabase& database, MessageBoxes& messages);

    /// Reads the file and merges its entries; the run's state starts afresh.
    ImportResult Run(const std::string& path, ImportDialogView& dialog,
                     const ProLineRules& rules = ProLineRules::Current());

    /// "%ld Entries Imported."
    static std::string FinalText(long imported);

private:
    void MergeEntry(ProEntry& entry, ProReadPosition position);
    ImportedEntryKind MergeIntoRow(const ProEntry& entry, const std::string& fingerprint, bool added,
                                   int& changedColumns);
    bool WaitForChoice();
    bool CommitBatch();
    void Fail(const DatabaseError& error);
    std::string FailureText() const;
    void DispatchAfterEntry();

    RomDatabase& m_database;
    MessageBoxes& m_userMessages;
    std::chrono::steady_clock::time_point m_lastDispatch;
    ImportDialogView* m_dialog = nullptr;
    ImportRunState m_state;
    long m_committed = 0; ///< entries of committed batches
    long m_inBatch = 0;   ///< entries of the batch not yet committed
    /// The entries of the open batch, told to the dialog once they are on disk.
    struct MergedEntry {
        RomRecord found;
        ImportedEntryKind kind;
        int changedColumns;
        ProReadPosition position;
    };
    std::vector<MergedEntry> m_pending;
    std::optional<DatabaseError> m_failure;
};
