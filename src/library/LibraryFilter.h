#pragma once
#include "library/LibraryRows.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// The columns of the library list, in their order.
enum class LibraryColumn { Name, Manufacturer, Note, Scheme, Size, File, Known };
inline constexpr int kLibraryColumnCount = 7;

/// The text a cell shows.
std::string LibraryCellText(const LibraryRow& row, LibraryColumn column);

/// Which rows the list shows and in which order: sorted by one column, filtered by the words typed
/// (each must appear in the name, the maker or the file, letter case ignored) and, when asked, only
/// the files the database does not know. The rows stay with their owner; the filter keeps indices.
class LibraryFilter {
public:
    /// The rows have changed as a whole (a new scan).
    void SetRows(const std::vector<LibraryRow>& rows);
    /// One row has changed (a record stored): its search text and its place.
    void RowChanged(const std::vector<LibraryRow>& rows, std::size_t index);

    void SetFilter(const std::vector<LibraryRow>& rows, std::string_view text, bool unknownOnly);
    void Sort(const std::vector<LibraryRow>& rows, LibraryColumn column, bool ascending);

    /// The shown rows, in order, as indices into the rows.
    const std::vector<std::size_t>& Shown() const { return m_shown; }

private:
    void Refilter(const std::vector<LibraryRow>& rows);

    std::vector<std::string> m_searchText; ///< per row: name, maker and file in lower case
    std::vector<std::size_t> m_order;      ///< every row, sorted
    std::vector<std::size_t> m_shown;
    std::vector<std::string> m_words; ///< lower case
    bool m_unknownOnly = false;
    LibraryColumn m_sortColumn = LibraryColumn::Name;
    bool m_ascending = true;
};
