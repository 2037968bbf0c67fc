/*
 * Merges the entries of a file into ROMIMAGES, asking the user when a found text and a stored text
 * differ. Run feeds each entry to MergeEntry, which ensures a row and lets MergeIntoRow fill it.
 * The work is committed in batches: after a dispatch interval, before a wait for an answer, and at
 * the end. Entries are counted as imported and reported to the dialog only once their batch is
 * committed. The first database error is kept in m_failure, rolls back the open batch and ends the
 * reading.
 */
#include "import/ProFileImport.h"

#include "database/DatabaseError.h"
#include "database/RomDatabase.h"
#include "platform/FileError.h"
#include "platform/RegularFile.h"
#include "ports/MessageBoxes.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kReadOnlyText =
    "The Morravine Database is in Read Only Mode. Import of .PRO Files is not possible.";
constexpr const char* kConflictText = "Existing Entry is Different from Found Entry. See Details above.";

std::string UpperCase(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

bool IsAlways(ImportChoice choice) {
    return choice == ImportChoice::AlwaysChooseFound || choice == ImportChoice::AlwaysKeepExisting;
}

// Empty on either side never conflicts; letter case counts.
bool Conflicts(const RomRecord& found, const RomRecord& existing) {
    // Found "Rare" against stored "rare" is a conflict; found "Rare" against an empty text is not.
    return std::ranges::any_of(RomColumnsWithoutMd5(), [&](RomColumn column) {
        return !found[column].empty() && !existing[column].empty() && found[column] != existing[column];
    });
}

// Reads the current row of rows, so First must have been called.
RomRecord ReadExisting(RowSet& rows, const std::string& fingerprint) {
    RomRecord existing;
    existing[RomColumn::MD5] = fingerprint;
    for (RomColumn column : RomColumnsWithoutMd5())
        existing[column] = rows.GetColumn(column);
    return existing;
}

} // namespace

ProFileImport::ProFileImport(RomDatabase& database, MessageBoxes& messages)
    : m_database(database), m_userMessages(messages) {}

bool ProFileImport::ImportAllowed(const RomDatabase& database, MessageBoxes& messages) {
    if (!database.DatabaseReadOnly())
        return true;
    messages.Show({"", kReadOnlyText, MessageIcon::Information, MessageButtons::Ok});
    return false;
}

std::string ProFileImport::FinalText(long imported) {
    return std::to_string(imported) + " Entries Imported.";
}

ImportResult ProFileImport::Run(const std::string& path, ImportDialogView& dialog,
                                const ProLineRules& rules) {
    m_dialog = &dialog;
    // Clears the previous run's answer, so an Always choice never carries over into a new import.
    m_state = ImportRunState();
    m_committed = 0;
    m_inBatch = 0;
    m_pending.clear();
    m_failure.reset();
    m_lastDispatch = {};
    dialog.EnableChoices(false);

    ImportResult result;
    std::string text;
    try {
        text = ReadProFile(path);
    } catch (const FileError& error) {
        // The cause is only recorded: text stays empty and the steps below still run.
        result.fileError = error.Cause();
    }
    ReadProEntries(
        text, FileSizeOf(path),
        [this](ProEntry& entry, ProReadPosition position) {
            MergeEntry(entry, position);
            // An entry without a name is merged too, but does not prompt a dispatch.
            if (!entry[RomColumn::Name].empty())
                DispatchAfterEntry();
        },
        [this] { return m_state.stopRequested || m_failure.has_value(); }, rules);
    // Commits what was merged since the last dispatch, also after a stop. It needs m_dialog for
    // its reports and can itself set m_failure, so it stands before both are dealt with.
    CommitBatch();

    m_dialog = nullptr;
    result.imported = m_committed;
    result.stopped = m_state.stopRequested;
    if (m_failure) {
        result.databaseError = FailureText();
        m_userMessages.Show({"Error.", *result.databaseError, MessageIcon::Error, MessageButtons::Ok});
    }
    return result;
}

void ProFileImport::MergeEntry(ProEntry& entry, ProReadPosition position) {
    std::string fingerprint = UpperCase(entry[RomColumn::MD5]);
    // An entry without a fingerprint has no row to go to, and after a failure nothing more may be
    // written.
    if (fingerprint.empty() || m_failure)
        return;
    entry[RomColumn::MD5] = fingerprint;

    int changedColumns = 0;
    try {
        m_database.BeginBatch();
        const EnsureRowOutcome ensured = m_database.EnsureRow(fingerprint);
        // Entries that end as NotOneRow or NotSettled count as well.
        ++m_inBatch;
        const ImportedEntryKind kind =
            MergeIntoRow(entry, fingerprint, ensured == EnsureRowOutcome::Added, changedColumns);
        m_pending.push_back({entry, kind, changedColumns, position});
    } catch (const DatabaseError& error) {
        Fail(error);
    }
}

ImportedEntryKind ProFileImport::MergeIntoRow(const ProEntry& found, const std::string& fingerprint,
                                              bool added, int& changedColumns) {
    ImportDialogView& dialog = *m_dialog;
    RowSet rows = m_database.OpenRowsOf(fingerprint);
    if (rows.Count() != 1)
        return ImportedEntryKind::NotOneRow;
    rows.First();

    RomRecord existing;
    bool conflict = false;
    // For a new row existing stays empty, so there is no conflict and each non-empty found text is
    // taken.
    if (added) {
        dialog.SetStatusLine("New Entry: " + found[RomColumn::Name]);
        dialog.Refresh();
    } else {
        existing = ReadExisting(rows, fingerprint);
        conflict = Conflicts(found, existing);
        if (!conflict) {
            dialog.SetStatusLine("Existing Entry unchanged: " + found[RomColumn::Name]);
            dialog.Refresh();
        } else {
            dialog.SetStatusLine(kConflictText);
            dialog.ShowEntries(found, existing);
            dialog.Refresh();
            // An earlier Always answer is applied without waiting. WaitForChoice gives false when
            // a stop was already requested; the row is then not read again.
            if (!IsAlways(m_state.choice) && WaitForChoice()) {
                // Other commands ran during the wait and may have written this row (the information
                // page's Save): the answer applies to the row as it is now.
                rows = m_database.OpenRowsOf(fingerprint);
                if (rows.Count() != 1)
                    return ImportedEntryKind::NotOneRow;
                rows.First();
                // conflict stays true whatever the row holds now, since the user has already
                // answered.
                existing = ReadExisting(rows, fingerprint);
            }
            dialog.EnableChoices(false);
        }
    }

    const ImportChoice choice = m_state.choice;
    // conflict is part of the test because a one-time answer stays in m_state.choice until the
    // next wait.
    const bool foundWins =
        conflict && (choice == ImportChoice::ChooseFound || choice == ImportChoice::AlwaysChooseFound);
    // False only when a stop left a conflict unanswered; the edit below then sets no column and
    // writes nothing.
    const bool settled = !conflict || choice != ImportChoice::None;
    rows.BeginEdit();
    if (settled) {
        // Say the found Name is "A" and Type "X", and the row has Name "B" and an empty Type. If
        // the found side wins, both are set and changedColumns grows by 2; if the row is kept,
        // only Type is filled and it grows by 1.
        for (RomColumn column : RomColumnsWithoutMd5()) {
            const std::string& value = found[column];
            // An empty found value would set nothing that reads differently.
            const bool take = !value.empty() && (foundWins || existing[column].empty());
            if (!take)
                continue;
            rows.SetColumn(column, value);
            // When the found side wins, a text equal to the stored one is set again but not
            // counted.
            changedColumns += value != existing[column] ? 1 : 0;
        }
    }
    rows.Commit();
    rows.Close();

    if (added)
        return ImportedEntryKind::New;
    if (!conflict)
        return ImportedEntryKind::Unchanged;
    if (!settled)
        return ImportedEntryKind::NotSettled;
    return foundWins ? ImportedEntryKind::ChoseFound : ImportedEntryKind::KeptExisting;
}

bool ProFileImport::CommitBatch() {
    if (m_failure)
        return false;
    try {
        m_database.CommitBatch();
    } catch (const DatabaseError& error) {
        Fail(error);
        return false;
    }
    // Reached only after the database has committed, so m_committed never includes rolled-back
    // work.
    m_committed += m_inBatch;
    m_inBatch = 0;
    // The dialog receives a reference to an element of m_pending, which ends with the clear below.
    for (const MergedEntry& merged : m_pending)
        m_dialog->EntryMerged({merged.found, merged.kind, merged.changedColumns, merged.position.position,
                               merged.position.fileSize});
    m_pending.clear();
    return true;
}

// The rollback takes back the whole open batch, not just the failing entry, so its count and
// unreported entries go too. With 40 entries committed and 5 more in the batch, 40 remain.
void ProFileImport::Fail(const DatabaseError& error) {
    m_database.RollbackBatch();
    m_inBatch = 0;
    m_pending.clear();
    if (!m_failure)
        m_failure = error;
}

// Requires m_failure to be set.
std::string ProFileImport::FailureText() const {
    std::string what;
    switch (m_failure->Failure()) {
    case DatabaseFailure::Full:
        what = "The database is full: ";
        break;
    case DatabaseFailure::Locked:
        what = "The database is locked by another program: ";
        break;
    case DatabaseFailure::Other:
        what = "The database could not be written: ";
        break;
    }
    return what + m_failure->Description() + "; " + std::to_string(m_committed) +
           " entries were imported before it.";
}

void ProFileImport::DispatchAfterEntry() {
    const auto now = std::chrono::steady_clock::now();
    // Run sets m_lastDispatch to the zero time point, so the first named entry dispatches at once.
    if (m_lastDispatch != std::chrono::steady_clock::time_point() && now - m_lastDispatch < kDispatchInterval)
        return;
    // Committing first means that commands run by the messages find the merged entries already
    // stored.
    CommitBatch();
    if (!m_dialog->DispatchMessages())
        m_state.stopRequested = true;
    // The clock is read again so that time spent in the handlers does not use up the next
    // interval.
    m_lastDispatch = std::chrono::steady_clock::now();
}

// Returns true when the dialog was really waited on, which tells the caller to read the row again.
// A failed commit is thrown to MergeEntry, whose call to Fail keeps the first error.
bool ProFileImport::WaitForChoice() {
    // Nobody waits on an answer for entries that are not on disk.
    if (!CommitBatch())
        throw *m_failure;
    m_dialog->EnableChoices(true);
    // Without this, a one-time answer from an earlier conflict would end the loop before the user
    // could reply.
    m_state.choice = ImportChoice::None;
    bool waited = false;
    while (m_state.choice == ImportChoice::None && !m_state.stopRequested) {
        waited = true;
        const ImportRunState before = m_state;
        m_dialog->WaitForChoice();
        // Returning with neither a choice nor a stop: the application is quitting.
        if (m_state.choice == before.choice && m_state.stopRequested == before.stopRequested)
            m_state.stopRequested = true;
    }
    return waited;
}
