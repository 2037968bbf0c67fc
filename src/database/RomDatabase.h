#pragma once
#include "database/RomRecord.h"
#include "database/RowSet.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class MessageBoxes;
class PrivateDatabaseCopy;
class SqliteConnection;
class SqliteTransaction;

/// How the open policy ended.
enum class DatabaseOpenOutcome { Writable, ReadOnly, NotAvailable, Quit };
/// How EnsureRow ended.
enum class EnsureRowOutcome { Existed, Added, Failed };

/// One (column, text) pair for Store.
using ColumnValue = std::pair<RomColumn, std::string>;

/// The ROM database vcsbase.mdb (SQLite 3, table ROMIMAGES), open for the whole run once Open has run.
/// Its operations throw DatabaseError; the callers report it with ReportDatabaseError.
class RomDatabase {
public:
    /// The file name the database keeps.
    static constexpr std::string_view kFileName = "vcsbase.mdb";
    /// The version of the table layout, kept in PRAGMA user_version.
    static constexpr int kSchemaVersion = 1;

    RomDatabase();
    ~RomDatabase();
    RomDatabase(const RomDatabase&) = delete;
    RomDatabase& operator=(const RomDatabase&) = delete;

    /// The database path for a program directory; "./vcsbase.mdb" when the directory is unknown.
    static std::string PathIn(const std::string& programDirectory);

    /// Creates a new database with an empty table ROMIMAGES at path, exclusively. Throws FileError
    /// when something already exists there (nothing is touched then), DatabaseError when SQLite
    /// fails (the file made here is removed again).
    static void Create(const std::string& path);

    /// The open policy: asks the user through messages how to go on when the file is missing or
    /// cannot be opened, and takes the file for exclusive use. Sets DatabaseAvailable and
    /// DatabaseReadOnly; runs once, later calls give the first outcome again.
    DatabaseOpenOutcome Open(const std::string& path, MessageBoxes& messages);

    /// The path Open was given, whether or not the file opened; empty before Open.
    const std::string& FilePath() const { return m_path; }
    /// True while the file is open (and before Open has run).
    bool DatabaseAvailable() const { return m_available; }
    /// True when nothing may be written; always true when the database is not available.
    bool DatabaseReadOnly() const { return m_readOnly; }

    /// The texts of the requested columns of the one row of fingerprint (case ignored); nothing when
    /// there is no such row or more than one, and when the database is not open.
    std::optional<std::vector<std::string>> Lookup(std::string_view fingerprint,
                                                   std::span<const RomColumn> columns);

    /// Overwrites the given columns of the one row of fingerprint, or adds a row with MD5 set to
    /// fingerprint when there is none or more than one; one transaction, nothing written on failure.
    void Store(std::string_view fingerprint, std::span<const ColumnValue> columns);

    /// Makes sure a row with fingerprint exists (case ignored); an added row holds MD5 only.
    /// Reports a database error itself through messages and then gives Failed.
    EnsureRowOutcome EnsureRow(std::string_view fingerprint, MessageBoxes& messages);
    /// The same, throwing DatabaseError instead (never Failed): for a caller that reports once.
    EnsureRowOutcome EnsureRow(std::string_view fingerprint);

    /// Begins a transaction that the writes after it join, each still atomic on its own, until
    /// CommitBatch; for the import, which commits many entries at once. Nothing when one is open.
    void BeginBatch();
    /// Makes the batch's writes durable and ends it; nothing when no batch is open. Throws
    /// DatabaseError; the batch has ended then, with what it held rolled back.
    void CommitBatch();
    /// Ends the batch and undoes its writes; nothing when no batch is open.
    void RollbackBatch();

    /// Every row's texts of the requested columns, in one query, handed to row one by one (the
    /// Library looks its files up in one pass). Nothing when the database is not open.
    void ReadAllRows(std::span<const RomColumn> columns,
                     const std::function<void(const std::vector<std::string>& values)>& row);

    /// Row sets for callers that work row by row (the import); they must not outlive the database.
    RowSet OpenRowsOf(std::string_view fingerprint);
    RowSet OpenAllRows();

private:
    DatabaseOpenOutcome OpenFile(const std::string& path, MessageBoxes& messages);
    DatabaseOpenOutcome OpenFailed(const std::string& path, const std::string& description,
                                   MessageBoxes& messages);
    DatabaseOpenOutcome AskToContinue(MessageBoxes& messages);
    void OpenConnection(const std::string& path);
    void TakeForExclusiveUse();
    SqliteConnection& Connection();

    std::unique_ptr<PrivateDatabaseCopy> m_privateCopy; ///< outlives the connection to it
    std::unique_ptr<SqliteConnection> m_connection;
    std::unique_ptr<SqliteTransaction> m_batch;
    std::optional<DatabaseOpenOutcome> m_openOutcome;
    std::string m_path;
    bool m_available = true;
    bool m_readOnly = false;
};
