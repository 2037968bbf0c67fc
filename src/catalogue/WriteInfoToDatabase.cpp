/*
 * Writes the record held by a view back into the database. The read-only check comes first, then
 * the view reads its pages, then the row is stored and the outcome shown.
 */
#include "catalogue/WriteInfoToDatabase.h"

#include "catalogue/DatabaseError.h"
#include "catalogue/ReportDatabaseError.h"
#include "catalogue/RomDatabase.h"
#include "catalogue/WriteBackPagesPort.h"
#include "ports/MessageBoxPort.h"

#include <string>
#include <vector>

void StoreRomRecord(RomDatabase& database, const RomRecord& record) {
    std::vector<ColumnValue> columns;
    // MD5 goes to Store separately as the key, hence one entry fewer than there are columns.
    columns.reserve(kRomColumnCount - 1);
    for (RomColumn column : RomColumnsWithoutMd5())
        columns.emplace_back(column, record[column]);
    database.Store(record[RomColumn::MD5], columns);
}

bool WriteInfoToDatabase(RomDatabase& database, WriteBackPagesPort& view, MessageBoxPort& messages) {
    if (database.DatabaseReadOnly()) {
        messages.Show({"", std::string(kReadOnlyWriteText), MessageIcon::Information, MessageButtons::Ok});
        return false;
    }
    view.ReadPages();
    try {
        StoreRomRecord(database, view.CurrentRecord());
    } catch (const DatabaseError& error) {
        ReportDatabaseError(messages, error);
        return false;
    }
    view.ShowStored(std::string(kDataStoredText));
    return true;
}

// The && stops before WriteInfoToDatabase on a read-only database, so its message is not shown
// either.
bool WriteInfoWhenWritable(RomDatabase& database, WriteBackPagesPort& view, MessageBoxPort& messages) {
    return !database.DatabaseReadOnly() && WriteInfoToDatabase(database, view, messages);
}
