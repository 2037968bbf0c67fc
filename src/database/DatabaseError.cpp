#include "database/DatabaseError.h"

#include <sqlite3.h>

DatabaseFailure DatabaseError::FailureOfSqliteCode(int code) {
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
