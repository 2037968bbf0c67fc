#include "catalogue/RomDatabase.h"

#include "catalogue/DatabaseError.h"
#include "catalogue/ReportDatabaseError.h"
#include "catalogue/RomColumnSql.h"
#include "catalogue/SqliteConnection.h"
#include "catalogue/SqliteStatement.h"
#include "catalogue/SqliteTransaction.h"
#include "platform/FileAttributes.h"
#include "platform/FileError.h"
#include "ports/MessageBoxPort.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

constexpr const char* kNotFoundText =
    "The database was not found ! The file 'vcsbase.mdb' has to be copied to "
    "the same directory as the Morravine Tessaland !";
constexpr const char* kContinueQuestion =
    "You can still run the Morravine Tessaland, but the Database is not available. \n You will have to "
    "choose the bankswitching mode by hand!\n Do you want to continue ?";
constexpr const char* kCannotWriteText =
    "The Morravine Tessaland can not write to the database. Writing is disabled.";
constexpr const char* kNotOpenText = "The ROM database is not open.";

std::string CreateTableSql() {
    std::string sql = "CREATE TABLE ROMIMAGES (";
    for (RomColumn column : AllRomColumns())
        sql += (column == RomColumn::MD5 ? "" : ", ") + QuotedColumnName(column) + " TEXT";
    return sql + ")";
}

// Lookups ignore letter case; the index must use the same collation to serve them.
constexpr const char* kCreateIndexSql =
    "CREATE INDEX IF NOT EXISTS ROMIMAGES_MD5 ON ROMIMAGES (MD5 COLLATE NOCASE)";

std::string SetSchemaVersionSql() {
    return "PRAGMA user_version = " + std::to_string(RomDatabase::kSchemaVersion);
}

// Compiling a query of every column makes SQLite name a missing table or column.
std::string CheckColumnsSql() {
    return "SELECT " + AllColumnsList() + " FROM ROMIMAGES LIMIT 0";
}

int SchemaVersion(SqliteConnection& connection) {
    SqliteStatement query(connection, "PRAGMA user_version");
    return query.Step() ? int(query.ColumnInt64(0)) : 0;
}

void ShowOk(MessageBoxPort& messages, const char* caption, const std::string& text) {
    messages.Show({caption, text, MessageIcon::Warning, MessageButtons::Ok});
}

} // namespace

RomDatabase::RomDatabase() = default;
RomDatabase::~RomDatabase() {
    m_batch.reset(); // an uncommitted batch is rolled back
    if (!m_connection || m_readOnly)
        return;
    // Back to a plain rollback journal at rest: the log is folded in and removed, and the file
    // can be read again where no log can be made (a read-only folder or medium).
    try {
        m_connection->Execute("PRAGMA journal_mode = DELETE");
    } catch (const DatabaseError&) {
        // The log stays and is folded in by the next writable open.
    }
}

std::string RomDatabase::PathIn(const std::string& programDirectory) {
    if (programDirectory.empty())
        return "./" + std::string(kFileName);
    return programDirectory + std::string(kFileName);
}

void RomDatabase::Create(const std::string& path) {
    std::error_code error;
    if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found)
        throw FileError(path, error ? error.message() : std::strerror(EEXIST));

    try {
        SqliteConnection connection(path, SqliteConnection::Mode::Create);
        SqliteTransaction transaction(connection);
        connection.Execute(CreateTableSql().c_str());
        connection.Execute(kCreateIndexSql);
        connection.Execute(SetSchemaVersionSql().c_str());
        transaction.Commit();
    } catch (const DatabaseError&) {
        // The file is ours: do not leave a half-made database behind.
        std::filesystem::remove(path, error);
        throw;
    }
}

DatabaseOpenOutcome RomDatabase::Open(const std::string& path, MessageBoxPort& messages) {
    if (!m_openOutcome)
        m_openOutcome = OpenFile(path, messages);
    return *m_openOutcome;
}

DatabaseOpenOutcome RomDatabase::OpenFile(const std::string& path, MessageBoxPort& messages) {
    FileWriteState state = QueryFileWriteState(path);
    if (state == FileWriteState::Missing) {
        ShowOk(messages, "Error.", kNotFoundText);
        return AskToContinue(messages);
    }
    bool queryFailed = state == FileWriteState::QueryFailed;
    if (!queryFailed) {
        ClearReadOnlyAttribute(path); // a failure shows in the second query
        state = QueryFileWriteState(path);
        if (state == FileWriteState::ReadOnly) {
            m_readOnly = true;
            ShowOk(messages, "Warning", kCannotWriteText);
        }
        queryFailed = state == FileWriteState::QueryFailed;
    }
    if (queryFailed)
        ShowOk(messages, "Info", "Exception 2.");

    try {
        m_connection = std::make_unique<SqliteConnection>(
            path, m_readOnly ? SqliteConnection::Mode::ReadOnly : SqliteConnection::Mode::ReadWrite);
        TakeForExclusiveUse();
    } catch (const DatabaseError& error) {
        m_connection.reset();
        ShowOk(messages, "Error.", "The Database '" + path + "' could not be opened: " + error.Description());
        return AskToContinue(messages);
    }
    return m_readOnly ? DatabaseOpenOutcome::ReadOnly : DatabaseOpenOutcome::Writable;
}

DatabaseOpenOutcome RomDatabase::AskToContinue(MessageBoxPort& messages) {
    const MessageAnswer answer =
        messages.Show({"", kContinueQuestion, MessageIcon::Warning, MessageButtons::YesNo});
    if (answer != MessageAnswer::Yes)
        return DatabaseOpenOutcome::Quit;
    m_available = false;
    m_readOnly = true;
    return DatabaseOpenOutcome::NotAvailable;
}

void RomDatabase::TakeForExclusiveUse() {
    SqliteConnection& connection = *m_connection;
    // In exclusive locking mode SQLite keeps the locks of the first transaction until the
    // connection closes, so another process cannot even read the file while the system runs.
    connection.Execute("PRAGMA locking_mode = EXCLUSIVE");
    connection.Execute(m_readOnly ? "BEGIN" : "BEGIN EXCLUSIVE");
    SqliteStatement(connection, CheckColumnsSql()).Step();
    if (!m_readOnly && SchemaVersion(connection) < kSchemaVersion) {
        connection.Execute(kCreateIndexSql);
        connection.Execute(SetSchemaVersionSql().c_str());
    }
    connection.Execute("COMMIT");
    if (!m_readOnly) {
        // Only now that the file has proved to be a ROM database may its header change. While the
        // system runs, a write-ahead log costs one flush per commit instead of several, and every
        // commit still reaches the disk.
        connection.Execute("PRAGMA journal_mode = WAL");
        connection.Execute("PRAGMA synchronous = FULL");
    }
}

SqliteConnection& RomDatabase::Connection() {
    if (!m_connection)
        throw DatabaseError(kNotOpenText);
    return *m_connection;
}

std::optional<std::vector<std::string>> RomDatabase::Lookup(std::string_view fingerprint,
                                                            std::span<const RomColumn> columns) {
    // Callers that do not test DatabaseAvailable first (the multicart rules) get nothing found.
    if (!m_connection)
        return std::nullopt;
    RowSet rows = RowSet::OpenByFingerprint(*m_connection, fingerprint);
    if (rows.Count() != 1)
        return std::nullopt;
    rows.First();
    std::vector<std::string> values;
    values.reserve(columns.size());
    for (RomColumn column : columns)
        values.push_back(rows.GetColumn(column));
    return values;
}

void RomDatabase::Store(std::string_view fingerprint, std::span<const ColumnValue> columns) {
    RowSet rows = RowSet::OpenByFingerprint(Connection(), fingerprint);
    if (rows.Count() == 1) {
        rows.First();
        rows.BeginEdit();
    } else {
        rows.BeginAdd();
        rows.SetColumn(RomColumn::MD5, fingerprint);
    }
    for (const auto& [column, text] : columns)
        rows.SetColumn(column, text);
    rows.Commit();
}

EnsureRowOutcome RomDatabase::EnsureRow(std::string_view fingerprint, MessageBoxPort& messages) {
    try {
        SqliteConnection& connection = Connection();
        // The same comparison as walking every row and comparing upper-cased MD5 texts, served
        // by the case-ignoring index instead of a walk over the whole table.
        SqliteStatement& exists =
            connection.Prepared("SELECT 1 FROM ROMIMAGES WHERE MD5 = ?1 COLLATE NOCASE LIMIT 1");
        exists.BindText(1, fingerprint);
        const bool found = exists.Step();
        exists.Reset();
        if (found)
            return EnsureRowOutcome::Existed;

        RowSet rows = RowSet::OpenByFingerprint(connection, fingerprint);
        rows.BeginAdd();
        rows.SetColumn(RomColumn::MD5, fingerprint);
        rows.Commit();
        return EnsureRowOutcome::Added;
    } catch (const DatabaseError& error) {
        ReportDatabaseError(messages, error);
        return EnsureRowOutcome::Failed;
    }
}

void RomDatabase::BeginBatch() {
    if (!m_batch)
        m_batch = std::make_unique<SqliteTransaction>(Connection());
}

void RomDatabase::CommitBatch() {
    if (!m_batch)
        return;
    const std::unique_ptr<SqliteTransaction> batch = std::move(m_batch);
    batch->Commit();
}

RowSet RomDatabase::OpenRowsOf(std::string_view fingerprint) {
    return RowSet::OpenByFingerprint(Connection(), fingerprint);
}

RowSet RomDatabase::OpenAllRows() {
    return RowSet::OpenAll(Connection());
}
