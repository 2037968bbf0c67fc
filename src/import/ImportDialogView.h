#pragma once
#include "database/RomRecord.h"

#include <cstdint>
#include <string>

/// The user's answer to a conflict; lives for one import run.
enum class ImportChoice { None, ChooseFound, AlwaysChooseFound, KeepExisting, AlwaysKeepExisting };

/// The state of one import run that the conflict dialog's buttons set: the choice (buttons 1074 to
/// 1077) and the stop (OK, Cancel, the close box).
struct ImportRunState {
    ImportChoice choice = ImportChoice::None;
    bool stopRequested = false;
};

/// What became of one merged entry.
enum class ImportedEntryKind {
    New,          ///< a row was added with the found values
    Unchanged,    ///< the row existed without conflict (its empty columns may have been filled)
    ChoseFound,   ///< a conflict settled for the found values
    KeptExisting, ///< a conflict settled for the row's values (its empty columns filled)
    NotSettled,   ///< a conflict left as it was: the run was stopped during the wait
    NotOneRow,    ///< the fingerprint has two or more rows: passed over
    Failed,       ///< a database error, reported; nothing of the entry was written
};

/// One entry as the merge handled it, with where the reading stands.
struct ImportedEntry {
    const RomRecord& found;
    ImportedEntryKind kind;
    int changedColumns;    ///< columns whose text the merge changed
    std::int64_t position; ///< position in the file text
    std::uint64_t fileSize;
};

/// The conflict dialog as the import drives it; the Qt dialog, the CLI and the tests implement it.
class ImportDialogView {
public:
    virtual ~ImportDialogView() = default;

    /// Sets the status line (control 1087); shown at the next Refresh.
    virtual void SetStatusLine(const std::string& text) = 0;
    /// Sets both sides: the found entry on the left, the row on the right, each with the fingerprint.
    virtual void ShowEntries(const RomRecord& found, const RomRecord& existing) = 0;
    /// Shows what was set.
    virtual void Refresh() = 0;
    /// Enables or disables the four choice buttons.
    virtual void EnableChoices(bool enabled) = 0;
    /// Lets the window system run until the run state holds a choice or a stop; sleeps while nothing
    /// happens. It may also return when the application is quitting.
    virtual void WaitForChoice() = 0;
    /// Dispatches the pending window messages; false when the application is quitting.
    virtual bool DispatchMessages() = 0;
    /// Told after every merged entry.
    virtual void EntryMerged(const ImportedEntry& entry) = 0;
};
