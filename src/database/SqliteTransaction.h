#pragma once

class SqliteConnection;

/// One write transaction: begun on construction, rolled back on destruction unless committed. Inside a
/// transaction that is open already it is a savepoint of it: atomic on its own, durable with the outer one.
class SqliteTransaction {
public:
    /// Begins at once with the write lock (BEGIN IMMEDIATE), or a savepoint; throws DatabaseError.
    explicit SqliteTransaction(SqliteConnection& connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    /// Makes every change of the transaction durable; throws DatabaseError.
    void Commit();

private:
    SqliteConnection& m_connection;
    bool m_open = true;
    bool m_savepoint = false;
};
