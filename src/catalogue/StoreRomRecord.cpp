/*
 * Hands a record to the database's Store as an MD5 key plus a list of the other columns, and turns
 * the outcome into a status text or an error message and a bool.
 */
#include "catalogue/StoreRomRecord.h"

#include "catalogue/DatabaseError.h"
#include "catalogue/ReportDatabaseError.h"
#include "catalogue/RomDatabase.h"
#include "platform/ProgressSink.h"

#include <vector>

bool StoreRomRecord(RomDatabase& database, const RomRecord& record, ProgressSink& progress,
                    MessageBoxPort& messages) {
    std::vector<ColumnValue> columns;
    for (RomColumn column : RomColumnsWithoutMd5())
        columns.emplace_back(column, record[column]);
    try {
        database.Store(record[RomColumn::MD5], columns);
    } catch (const DatabaseError& error) {
        ReportDatabaseError(messages, error);
        return false;
    }
    // Reached only when Store returned without a DatabaseError.
    progress.SetText("Data stored.");
    return true;
}
