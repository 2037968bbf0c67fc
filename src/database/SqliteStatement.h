#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;
class SqliteConnection;

/// One prepared statement; values are bound to its parameters, never spliced into its text.
class SqliteStatement {
public:
    /// Prepares sql; throws DatabaseError with SQLite's description when it does not compile.
    SqliteStatement(SqliteConnection& connection, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    /// Binds text to parameter index (from 1), every byte of it, NULs included.
    void BindText(int index, std::string_view text);
    void BindInt64(int index, std::int64_t value);
    /// Steps once: true when a row is ready, false when the statement is done; throws DatabaseError.
    bool Step();
    /// Makes the statement ready to run again with new bindings.
    void Reset();

    /// The text of a result column of the current row; NULL reads as the empty text.
    std::string ColumnText(int index) const;
    std::int64_t ColumnInt64(int index) const;

private:
    SqliteConnection& m_connection;
    sqlite3_stmt* m_statement = nullptr;
};
