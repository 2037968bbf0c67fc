#include "database/SqliteConnection.h"

#include "database/DatabaseError.h"
#include "database/SqliteStatement.h"

#include <filesystem>
#include <sqlite3.h>

namespace {

// SQLite may read a name as a URI ("file:...") or a memory database (":memory:"); a relative path
// given as "./name" and an absolute one are always the file of that name.
std::string PlainFileName(const std::string& path) {
    if (std::filesystem::path(path).has_root_path())
        return path;
    return "./" + path;
}

} // namespace

SqliteConnection::SqliteConnection(const std::string& path, Mode mode) {
    if (path.empty())
        throw DatabaseError("no database file named");
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    const int code = sqlite3_open_v2(PlainFileName(path).c_str(), &m_handle, flags, nullptr);
    if (code != SQLITE_OK) {
        // The handle may still hold the reason; without a handle SQLite can only name the code.
        const std::string description = m_handle ? sqlite3_errmsg(m_handle) : sqlite3_errstr(code);
        sqlite3_close(m_handle);
        m_handle = nullptr;
        throw DatabaseError(description, DatabaseError::FailureOfSqliteCode(code));
    }
    sqlite3_extended_result_codes(m_handle, 1);
    // A misspelt identifier in double quotes must fail, not turn into a string.
    sqlite3_db_config(m_handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

SqliteConnection::~SqliteConnection() {
    m_prepared.clear();
    sqlite3_close_v2(m_handle);
}

SqliteStatement& SqliteConnection::Prepared(const std::string& sql) {
    auto found = m_prepared.find(sql);
    if (found == m_prepared.end())
        found = m_prepared.emplace(sql, std::make_unique<SqliteStatement>(*this, sql)).first;
    found->second->Reset();
    return *found->second;
}

void SqliteConnection::Execute(const char* sql) {
    Check(sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr));
}

std::string SqliteConnection::LastError() const {
    return sqlite3_errmsg(m_handle);
}

void SqliteConnection::Check(int code) const {
    const int primary = code & 0xFF;
    if (primary != SQLITE_OK && primary != SQLITE_ROW && primary != SQLITE_DONE)
        throw DatabaseError(LastError(), DatabaseError::FailureOfSqliteCode(code));
}
