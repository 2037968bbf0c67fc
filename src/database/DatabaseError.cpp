/*
 * Sorts SQLite result codes into kinds of failure and shows a failure to the user.
 */
#include "database/DatabaseError.h"

#include "ports/MessageBoxes.h"

#include <sqlite3.h>

DatabaseFailure DatabaseError::FailureOfSqliteCode(int code) {
    // Extended codes keep the primary code in their low byte: 261 & 0xFF is 5, SQLITE_BUSY.
    switch (code & 0xFF) {
    case SQLITE_FULL:
        return DatabaseFailure::Full;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseFailure::Locked;
    default:
        return DatabaseFailure::Other;
    }
}

void ReportDatabaseError(MessageBoxes& messages, const DatabaseError& error) {
    messages.Show({"Info.", error.Description(), MessageIcon::Information, MessageButtons::Ok});
}
