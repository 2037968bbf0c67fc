#pragma once
#include "database/RomRecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SqliteConnection;

/// The ROMIMAGES rows of one query with a current row; lives within one operation.
/// Every operation but Count throws DatabaseError with the store's description when it fails.
class RowSet {
public:
    /// The rows whose MD5 equals fingerprint, letter case ignored; the current row is the first.
    static RowSet OpenByFingerprint(SqliteConnection& connection, std::string_view fingerprint);
    /// Every row of ROMIMAGES, in the order they were added.
    static RowSet OpenAll(SqliteConnection& connection);

    RowSet(RowSet&&) noexcept;
    RowSet& operator=(RowSet&&) noexcept;
    ~RowSet();

    /// The number of rows in the set; 0 for an empty or closed set. Never fails.
    int Count() const;
    void First();
    void Next();
    bool AtEnd() const;

    /// The text of a column of the current row (or of the row being edited or added);
    /// a column without a value reads as the empty text.
    std::string GetColumn(RomColumn column);

    /// Makes the current row the edited row.
    void BeginEdit();
    /// Makes a new, empty row the edited row; it joins the table on Commit.
    void BeginAdd();
    /// Gives a column of the edited row a text (any bytes, any length).
    void SetColumn(RomColumn column, std::string_view text);
    /// Writes the edited or added row in one transaction; nothing is written when it fails.
    void Commit();

    /// Ends the set; later calls fail, Count gives 0.
    void Close();

private:
    enum class EditMode { None, Edit, Add };
    using Values = std::array<std::optional<std::string>, kRomColumnCount>;

    RowSet(SqliteConnection& connection, std::vector<std::int64_t> rowIds);
    void RequireOpen() const;
    void RequireCurrentRow() const;
    const Values& CurrentValues();
    void CommitEdit();
    void CommitAdd();

    SqliteConnection* m_connection;
    std::vector<std::int64_t> m_rowIds;
    std::size_t m_current = 0;
    bool m_open = true;
    std::optional<Values> m_currentValues;
    EditMode m_editMode = EditMode::None;
    Values m_edited;  ///< the edited row's values: the current row's for an edit, none for an add
    Values m_changes; ///< the columns set since BeginEdit or BeginAdd
};
