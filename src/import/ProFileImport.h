#pragma once
#include "import/ImportDialogPort.h"
#include "import/ProFileReader.h"

#include <optional>
#include <string>

class MessageBoxPort;
class RomDatabase;

/// How an import run ended.
struct ImportResult {
    long imported = 0;                    ///< entries counted, the final text's number
    bool stopped = false;                 ///< OK, Cancel, the close box or a quit ended the run
    std::optional<std::string> fileError; ///< why the file could not be read (then nothing was read)
};

/// One import of a .PRO file into the ROM database: the reading loop, and the merge of every entry as
/// soon as its closing line is read, with conflicts settled through the dialog.
class ProFileImport {
public:
    ProFileImport(RomDatabase& database, MessageBoxPort& messages);

    /// The run's choice and stop, which the dialog's buttons set.
    ImportRunState& RunState() { return m_state; }

    /// False, after telling the user, when the database may not be written.
    static bool ImportAllowed(const RomDatabase& database, MessageBoxPort& messages);

    /// Reads the file and merges its entries; the run's state starts afresh.
    ImportResult Run(const std::string& path, ImportDialogPort& dialog,
                     const ProLineRules& rules = ProLineRules::Current());

    /// "%ld Entries Imported."
    static std::string FinalText(long imported);

private:
    void MergeEntry(ProEntry& entry, ProReadPosition position);
    ImportedEntryKind MergeIntoRow(const ProEntry& entry, const std::string& fingerprint, bool added,
                                   int& changedColumns);
    bool WaitForChoice();

    RomDatabase& m_database;
    MessageBoxPort& m_messages;
    ImportDialogPort* m_dialog = nullptr;
    ImportRunState m_state;
    long m_imported = 0;
};
