/*
 * Carries one SQLite statement through prepare, bind, step and read, and turns failure codes into
 * DatabaseError. Parameters count from 1, result columns from 0. Columns may be read only after
 * Step has returned true and before the next Step or Reset.
 */
#include "database/SqliteStatement.h"

#include "database/DatabaseError.h"
#include "database/SqliteConnection.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement(SqliteConnection& connection, std::string_view sql)
    : m_connection(connection) {
    m_connection.Check(
        sqlite3_prepare_v2(connection.Handle(), sql.data(), int(sql.size()), &m_statement, nullptr));
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

void SqliteStatement::BindText(int index, std::string_view text) {
    // An empty view may carry no pointer; SQLite would bind NULL for that.
    static const char kEmpty[] = "";
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may end before Step.
    m_connection.Check(sqlite3_bind_text64(m_statement, index, text.empty() ? kEmpty : text.data(),
                                           text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void SqliteStatement::BindInt64(int index, std::int64_t value) {
    m_connection.Check(sqlite3_bind_int64(m_statement, index, value));
}

bool SqliteStatement::Step() {
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // Copied before the reset, as another SQLite call may replace the message.
    const std::string description = m_connection.LastError();
    sqlite3_reset(m_statement);
    throw DatabaseError(description, DatabaseError::FailureOfSqliteCode(code));
}

void SqliteStatement::Reset() {
    // The result is ignored because it only repeats a failure that Step has already thrown.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

std::string SqliteStatement::ColumnText(int index) const {
    const unsigned char* text = sqlite3_column_text(m_statement, index);
    if (!text)
        return {};
    // The byte count is asked for after the text, whose conversion can change it, and keeps
    // embedded NULs.
    return std::string(reinterpret_cast<const char*>(text),
                       std::size_t(sqlite3_column_bytes(m_statement, index)));
}

std::int64_t SqliteStatement::ColumnInt64(int index) const {
    return sqlite3_column_int64(m_statement, index);
}
