#include "database/RomDatabase.h"

#include "database/DatabaseError.h"
#include "database/PrivateDatabaseCopy.h"
#include "database/RomColumnSql.h"
#include "database/SqliteConnection.h"
#include "database/SqliteStatement.h"
#include "database/SqliteTransaction.h"
#include "platform/CreatedFile.h"
#include "platform/FileAttributes.h"
#include "platform/FileError.h"
#include "platform/RegularFile.h"
#include "ports/MessageBoxes.h"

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

std::string JournalMode(SqliteConnection& connection) {
    SqliteStatement query(connection, "PRAGMA journal_mode");
    return query.Step() ? query.ColumnText(0) : std::string();
}

bool LeftWithALog(const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::file_size(path + "-journal", ignored) > 0 && !ignored)
        return true;
    // Bytes 18 and 19 of the header are the file format's read and write versions, 2 for a
    // write-ahead log.
    try {
        const std::vector<std::uint8_t> header = ReadRegularFile(path, 20);
        return header.size() == 20 && header[18] == 2 && header[19] == 2;
    } catch (const FileError&) {
        return false;
    }
}

// SQLite turns the bytes given into UTF-16 in such a file and back, so text that is not valid
// UTF-8 would not come back as stored.
void RefuseOtherTextEncodings(SqliteConnection& connection) {
    SqliteStatement query(connection, "PRAGMA encoding");
    const std::string encoding = query.Step() ? query.ColumnText(0) : std::string();
    if (encoding != "UTF-8")
        throw DatabaseError("its text is kept in " + encoding +
                            "; only a database in UTF-8 keeps the bytes of every value");
}

// An older layout gains the index and the version; a failure (a full disk) leaves it for a later open.
void BringUpToDate(SqliteConnection& connection) {
    try {
        SqliteTransaction transaction(connection);
        connection.Execute(kCreateIndexSql);
        connection.Execute(SetSchemaVersionSql().c_str());
        transaction.Commit();
    } catch (const DatabaseError&) {
    }
}

int SchemaVersion(SqliteConnection& connection) {
    SqliteStatement query(connection, "PRAGMA user_version");
    return query.Step() ? int(query.ColumnInt64(0)) : 0;
}

/// A path as a shell takes it back: quoted when it holds anything but plain path characters.
std::string ShellWord(const std::string& path) {
    const bool plain =
        !path.empty() && path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                "0123456789/._-+:,@%") == std::string::npos;
    if (plain)
        return path;
    std::string quoted = "'";
    for (char c : path)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Where the user goes from here: the folder looked in, and how to make a database there. A file of
// another name (one the user named) is named as it was given: copying vcsbase.mdb would not help.
std::string NotFoundText(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
    if (error)
        absolute = path;
    const std::string found =
        absolute.filename() == RomDatabase::kFileName
            ? std::string(kNotFoundText) + "\nLooked in: " + absolute.parent_path().string()
            : "The database " + path + " was not found !";
    return found + "\nTo make an empty one: tessaland-cli db init " + ShellWord(absolute.string());
}

std::string CannotOpenText(const std::string& path, const std::string& description) {
    std::string text = "The Database '" + path + "' could not be opened: " + description;
    // SQLite's word for a file another process holds for exclusive use.
    if (description == "database is locked")
        text += "\nAnother Tessaland seems to be running.";
    return text;
}

void ShowOk(MessageBoxes& messages, const char* caption, const std::string& text) {
    messages.Show({caption, text, MessageIcon::Warning, MessageButtons::Ok});
}

} // namespace

RomDatabase::RomDatabase() = default;
RomDatabase::~RomDatabase() {
    m_batch.reset(); // an uncommitted batch is rolled back
}

std::string RomDatabase::PathIn(const std::string& programDirectory) {
    if (programDirectory.empty())
        return "./" + std::string(kFileName);
    return programDirectory + std::string(kFileName);
}

void RomDatabase::Create(const std::string& path) {
    // Made exclusively: of two runs at once one fails here and leaves the other's file alone.
    CreatedFile file(path);
    try {
        SqliteConnection connection(path, SqliteConnection::Mode::ReadWrite);
        SqliteTransaction transaction(connection);
        connection.Execute(CreateTableSql().c_str());
        connection.Execute(kCreateIndexSql);
        connection.Execute(SetSchemaVersionSql().c_str());
        transaction.Commit();
    } catch (const DatabaseError&) {
        // Do not leave a half-made database behind; only what this run created is removed.
        file.RemoveIfStillOurs();
        throw;
    }
}

DatabaseOpenOutcome RomDatabase::Open(const std::string& path, MessageBoxes& messages) {
    if (!m_openOutcome) {
        m_path = path;
        m_openOutcome = OpenFile(path, messages);
    }
    return *m_openOutcome;
}

DatabaseOpenOutcome RomDatabase::OpenFile(const std::string& path, MessageBoxes& messages) {
    FileWriteState state = QueryFileWriteState(path);
    if (state == FileWriteState::Missing) {
        ShowOk(messages, "Error.", NotFoundText(path));
        return AskToContinue(messages);
    }
    // A FIFO or a device is not touched at all: no attribute change, no open that could wait.
    std::error_code ignored;
    if (state != FileWriteState::QueryFailed && !IsRegularFile(path) &&
        !std::filesystem::is_directory(path, ignored))
        return OpenFailed(path, RegularFile::kNotRegularCause, messages);

    bool queryFailed = state == FileWriteState::QueryFailed;
    bool attributeCleared = false;
    if (!queryFailed) {
        // A failure shows in the second query.
        attributeCleared = ClearReadOnlyAttribute(path) == ReadOnlyClearing::Cleared;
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
        OpenConnection(path);
    } catch (const DatabaseError& error) {
        m_connection.reset();
        m_privateCopy.reset();
        // A failed open changes nothing: the attribute goes back to what it was.
        if (attributeCleared)
            RestoreReadOnlyAttribute(path);
        return OpenFailed(path, error.Description(), messages);
    }
    return m_readOnly ? DatabaseOpenOutcome::ReadOnly : DatabaseOpenOutcome::Writable;
}

DatabaseOpenOutcome RomDatabase::OpenFailed(const std::string& path, const std::string& description,
                                            MessageBoxes& messages) {
    ShowOk(messages, "Error.", CannotOpenText(path, description));
    return AskToContinue(messages);
}

void RomDatabase::OpenConnection(const std::string& path) {
    try {
        m_connection = std::make_unique<SqliteConnection>(
            path, m_readOnly ? SqliteConnection::Mode::ReadOnly : SqliteConnection::Mode::ReadWrite);
        TakeForExclusiveUse();
    } catch (const DatabaseError&) {
        // A log left by a crash beside a file that may not be written (a write-ahead log, or the
        // journal of an unfinished commit): SQLite cannot settle it without writing beside the
        // file, so it is read from a private copy instead, as long as no other process uses the file.
        m_connection.reset();
        if (!m_readOnly || !LeftWithALog(path) || std::filesystem::exists(path + "-shm") ||
            LockedByAnotherProcess(path))
            throw;
        m_privateCopy = std::make_unique<PrivateDatabaseCopy>(path);
        m_connection =
            std::make_unique<SqliteConnection>(m_privateCopy->Path(), SqliteConnection::Mode::ReadOnly);
        TakeForExclusiveUse();
    }
}

DatabaseOpenOutcome RomDatabase::AskToContinue(MessageBoxes& messages) {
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
    // One journal mode for good: the rollback journal, every commit flushed to the disk. Opening,
    // reading and closing then write nothing, so they work on a full disk and leave the file as it was.
    connection.Execute("PRAGMA synchronous = FULL");
    if (!m_readOnly && JournalMode(connection) == "wal")
        connection.Execute("PRAGMA journal_mode = DELETE"); // folds a log left by a crash in
    connection.Execute(m_readOnly ? "BEGIN" : "BEGIN EXCLUSIVE");
    SqliteStatement(connection, CheckColumnsSql()).Step();
    RefuseOtherTextEncodings(connection);
    const int version = SchemaVersion(connection);
    connection.Execute("COMMIT");
    if (!m_readOnly && version < kSchemaVersion)
        BringUpToDate(connection);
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

EnsureRowOutcome RomDatabase::EnsureRow(std::string_view fingerprint, MessageBoxes& messages) {
    try {
        return EnsureRow(fingerprint);
    } catch (const DatabaseError& error) {
        ReportDatabaseError(messages, error);
        return EnsureRowOutcome::Failed;
    }
}

EnsureRowOutcome RomDatabase::EnsureRow(std::string_view fingerprint) {
    {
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

void RomDatabase::RollbackBatch() {
    m_batch.reset();
}

RowSet RomDatabase::OpenRowsOf(std::string_view fingerprint) {
    return RowSet::OpenByFingerprint(Connection(), fingerprint);
}

void RomDatabase::ReadAllRows(std::span<const RomColumn> columns,
                              const std::function<void(const std::vector<std::string>& values)>& row) {
    if (!m_connection || columns.empty())
        return;
    std::string sql;
    for (RomColumn column : columns)
        sql += (sql.empty() ? "SELECT " : ", ") + QuotedColumnName(column);
    SqliteStatement statement(*m_connection, sql + " FROM ROMIMAGES ORDER BY rowid");
    std::vector<std::string> values(columns.size());
    while (statement.Step()) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            values[i] = statement.ColumnText(int(i));
        row(values);
    }
}

RowSet RomDatabase::OpenAllRows() {
    return RowSet::OpenAll(Connection());
}
