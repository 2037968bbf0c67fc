/*
 * Writes the window's current record back to the database, turning a database error into a message
 * and a false result, whereas StoreRomRecord passes the error on to its caller.
 */
#include "database/WriteInfoToDatabase.h"

#include "database/DatabaseError.h"
#include "database/RomDatabase.h"
#include "database/WriteBackPages.h"
#include "ports/MessageBoxes.h"

#include <string>
#include <vector>

void StoreRomRecord(RomDatabase& database, const RomRecord& record) {
    std::vector<ColumnValue> columns;
    columns.reserve(kRomColumnCount - 1);
    for (RomColumn column : RomColumnsWithoutMd5())
        columns.emplace_back(column, record[column]);
    database.Store(record[RomColumn::MD5], columns);
}

bool WriteInfoToDatabase(RomDatabase& database, WriteBackPages& view, MessageBoxes& messages) {
    if (database.DatabaseReadOnly()) {
        messages.Show({"", std::string(kReadOnlyWriteText), MessageIcon::Information, MessageButtons::Ok});
        return false;
    }
    // Must precede the store, or edits still in the controls would be missing from the row.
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

bool WriteInfoWhenWritable(RomDatabase& database, WriteBackPages& view, MessageBoxes& messages) {
    // The test comes first so that the read-only message is not shown.
    return !database.DatabaseReadOnly() && WriteInfoToDatabase(database, view, messages);
}
