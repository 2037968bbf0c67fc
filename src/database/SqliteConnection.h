#pragma once
#include <map>
#include <memory>
#include <string>

struct sqlite3;
class SqliteStatement;

/// Owns one open SQLite connection; closes it on destruction.
class SqliteConnection {
public:
    enum class Mode { ReadOnly, ReadWrite, Create };

    /// Opens the file of that name (never a URI or a memory database); throws DatabaseError with
    /// SQLite's description when that fails.
    SqliteConnection(const std::string& path, Mode mode);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    /// Runs SQL text without parameters (schema, pragmas, transaction control); throws DatabaseError.
    void Execute(const char* sql);
    /// A statement prepared once and kept for the life of the connection, reset and without
    /// bindings; for the queries that run again and again. Throws DatabaseError.
    SqliteStatement& Prepared(const std::string& sql);
    /// SQLite's description of the last failure on this connection.
    std::string LastError() const;
    /// Throws DatabaseError with LastError() when code is not one of SQLite's success codes.
    void Check(int code) const;

    sqlite3* Handle() const { return m_handle; }

private:
    sqlite3* m_handle = nullptr;
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> m_prepared;
};
