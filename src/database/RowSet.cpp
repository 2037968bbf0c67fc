/*
 * Walks and edits ROMIMAGES rows through a list of rowids taken when the set is opened. The values
 * of the current row are read only when asked for and cached until the position changes. An edit
 * or add collects its texts in memory, and Commit turns just the columns that were set into one
 * UPDATE or INSERT. Moving to another row, or closing the set, drops an uncommitted edit.
 */
#include "database/RowSet.h"

#include "database/DatabaseError.h"
#include "database/RomColumnSql.h"
#include "database/SqliteConnection.h"
#include "database/SqliteStatement.h"
#include "database/SqliteTransaction.h"

namespace {

// CurrentValues reads result column int(column), so the column list must be in RomColumn order.
const std::string& ReadRowSql() {
    static const std::string sql = "SELECT " + AllColumnsList() + " FROM ROMIMAGES WHERE rowid = ?1";
    return sql;
}

std::vector<std::int64_t> RowIds(SqliteStatement& query) {
    std::vector<std::int64_t> rowIds;
    while (query.Step())
        rowIds.push_back(query.ColumnInt64(0));
    return rowIds;
}

} // namespace

RowSet::RowSet(SqliteConnection& connection, std::vector<std::int64_t> rowIds)
    : m_connection(&connection), m_rowIds(std::move(rowIds)) {}

RowSet::RowSet(RowSet&&) noexcept = default;
RowSet& RowSet::operator=(RowSet&&) noexcept = default;
RowSet::~RowSet() = default;

// The rowids are copied out at once, so the shared prepared statement is free for its next use
// when this returns.
RowSet RowSet::OpenByFingerprint(SqliteConnection& connection, std::string_view fingerprint) {
    SqliteStatement& query =
        connection.Prepared("SELECT rowid FROM ROMIMAGES WHERE MD5 = ?1 COLLATE NOCASE ORDER BY rowid");
    query.BindText(1, fingerprint);
    return RowSet(connection, RowIds(query));
}

RowSet RowSet::OpenAll(SqliteConnection& connection) {
    return RowSet(connection, RowIds(connection.Prepared("SELECT rowid FROM ROMIMAGES ORDER BY rowid")));
}

int RowSet::Count() const {
    return m_open ? int(m_rowIds.size()) : 0;
}

// Allowed on an empty set: position 0 then equals the size, and AtEnd is true at once.
void RowSet::First() {
    RequireOpen();
    m_current = 0;
    m_currentValues.reset();
    m_editMode = EditMode::None;
}

// Stepping past the last row is allowed once and leads to AtEnd; a further call throws.
void RowSet::Next() {
    RequireCurrentRow();
    ++m_current;
    m_currentValues.reset();
    m_editMode = EditMode::None;
}

bool RowSet::AtEnd() const {
    return !m_open || m_current >= m_rowIds.size();
}

// While editing or adding, this reads m_edited, so a text given to SetColumn is visible before
// Commit.
std::string RowSet::GetColumn(RomColumn column) {
    const Values& values = m_editMode == EditMode::None ? CurrentValues() : m_edited;
    return values[std::size_t(column)].value_or(std::string());
}

void RowSet::BeginEdit() {
    // Comes first because it throws without a current row, leaving the edit mode as it was.
    m_edited = CurrentValues();
    m_changes = {};
    m_editMode = EditMode::Edit;
}

// Needs no current row, so it also works on an empty set.
void RowSet::BeginAdd() {
    RequireOpen();
    m_edited = {};
    m_changes = {};
    m_editMode = EditMode::Add;
}

void RowSet::SetColumn(RomColumn column, std::string_view text) {
    RequireOpen();
    if (m_editMode == EditMode::None)
        throw DatabaseError("No row is being edited or added.");
    // m_edited serves later reads, while m_changes decides which columns reach the SQL. An empty
    // text counts as a change.
    m_edited[std::size_t(column)] = std::string(text);
    m_changes[std::size_t(column)] = std::string(text);
}

void RowSet::Commit() {
    RequireOpen();
    switch (m_editMode) {
    case EditMode::None:
        throw DatabaseError("No row is being edited or added.");
    case EditMode::Edit:
        CommitEdit();
        // Later reads of this row see the new texts without another query.
        m_currentValues = m_edited;
        break;
    case EditMode::Add:
        // The new row does not join m_rowIds, so Count and the current position stay the same.
        CommitAdd();
        break;
    }
    // Not reached when a commit throws, so the collected changes stay in place.
    m_editMode = EditMode::None;
}

void RowSet::Close() {
    m_open = false;
    m_rowIds.clear();
    m_currentValues.reset();
    m_editMode = EditMode::None;
}

void RowSet::RequireOpen() const {
    if (!m_open)
        throw DatabaseError("The row set is closed.");
}

void RowSet::RequireCurrentRow() const {
    RequireOpen();
    if (m_current >= m_rowIds.size())
        throw DatabaseError("There is no current row.");
}

const RowSet::Values& RowSet::CurrentValues() {
    RequireCurrentRow();
    if (m_currentValues)
        return *m_currentValues;
    SqliteStatement& readRow = m_connection->Prepared(ReadRowSql());
    readRow.BindInt64(1, m_rowIds[m_current]);
    // The rowid was listed at opening, but the row may have gone since then.
    if (!readRow.Step())
        throw DatabaseError("The current row has been deleted.");
    Values values;
    for (RomColumn column : AllRomColumns())
        values[std::size_t(column)] = readRow.ColumnText(int(column));
    // Ends the read now; a statement left on its row would keep a read open on the connection.
    readRow.Reset();
    m_currentValues = std::move(values);
    return *m_currentValues;
}

void RowSet::CommitEdit() {
    RequireCurrentRow();
    std::string sql;
    // With Name and Note set, the text holds two assignments and the rowid condition, giving
    // parameters 1, 2 and 3.
    for (RomColumn column : AllRomColumns())
        if (m_changes[std::size_t(column)])
            sql += (sql.empty() ? "UPDATE ROMIMAGES SET " : ", ") + QuotedColumnName(column) + " = ?";
    // No column was set, so the commit succeeds without starting a transaction.
    if (sql.empty())
        return;
    sql += " WHERE rowid = ?";

    SqliteTransaction transaction(*m_connection);
    // Declared after the transaction so that it is finalized before a rollback runs.
    SqliteStatement update(*m_connection, sql);
    int index = 1;
    // m_changes runs in the same column order as the loop above, so each text meets its own
    // placeholder.
    for (const std::optional<std::string>& change : m_changes)
        if (change)
            update.BindText(index++, *change);
    update.BindInt64(index, m_rowIds[m_current]);
    update.Step();
    transaction.Commit();
}

void RowSet::CommitAdd() {
    std::string names;
    std::string parameters;
    for (RomColumn column : AllRomColumns()) {
        if (!m_changes[std::size_t(column)])
            continue;
        names += (names.empty() ? "" : ", ") + QuotedColumnName(column);
        parameters += parameters.empty() ? "?" : ", ?";
    }
    // SQL has no form for an empty column list, so an add without any set column needs DEFAULT
    // VALUES.
    const std::string sql = names.empty()
                                ? "INSERT INTO ROMIMAGES DEFAULT VALUES"
                                : "INSERT INTO ROMIMAGES (" + names + ") VALUES (" + parameters + ")";

    SqliteTransaction transaction(*m_connection);
    SqliteStatement insert(*m_connection, sql);
    int index = 1;
    for (const std::optional<std::string>& change : m_changes)
        if (change)
            insert.BindText(index++, *change);
    insert.Step();
    transaction.Commit();
}
