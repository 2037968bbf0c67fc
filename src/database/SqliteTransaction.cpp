/*
 * Begins a transaction, or a savepoint when autocommit is already off, and undoes it on
 * destruction unless Commit succeeded.
 */
#include "database/SqliteTransaction.h"

#include "database/SqliteConnection.h"

#include <sqlite3.h>

SqliteTransaction::SqliteTransaction(SqliteConnection& connection)
    : m_connection(connection), m_savepoint(!sqlite3_get_autocommit(connection.Handle())) {
    m_connection.Execute(m_savepoint ? "SAVEPOINT nested" : "BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    // A failed commit may already have ended the transaction; rolling back then is harmless.
    if (!m_open || sqlite3_get_autocommit(m_connection.Handle()))
        return;
    // ROLLBACK TO leaves the savepoint in place, so RELEASE must follow.
    if (m_savepoint)
        sqlite3_exec(m_connection.Handle(), "ROLLBACK TO nested; RELEASE nested", nullptr, nullptr, nullptr);
    else
        sqlite3_exec(m_connection.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::Commit() {
    m_connection.Execute(m_savepoint ? "RELEASE nested" : "COMMIT");
    // Skipped when Execute throws, which leaves the rollback to the destructor.
    m_open = false;
}
