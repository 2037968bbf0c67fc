/*
 * Sorts and filters the library list through indices, leaving the rows where they are. SetRows
 * builds a search text per row and an order over all rows; Sort rearranges that order, and
 * Refilter copies the indices that pass the filter into the shown list. Every change ends in
 * Refilter. Since only indices are kept, each call must get the same rows that SetRows last saw,
 * apart from changes reported through RowChanged.
 */
#include "library/LibraryFilter.h"

#include "platform/LetterCase.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace {

// The line breaks keep a typed word from matching across two fields: name "Pit" and maker "Fall"
// are not found by "pitfall".
std::string SearchText(const LibraryRow& row) {
    return LowerCase(row.Name()) + '\n' + LowerCase(row.rom.manufacturer) + '\n' +
           LowerCase(row.relativePath);
}

// Where one text begins the other, the shorter comes first: "Pac" before "Pac-Man". The casts
// matter because tolower is undefined for negative char values.
int CompareIgnoringCase(std::string_view a, std::string_view b) {
    const std::size_t count = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int Compare(const LibraryRow& a, const LibraryRow& b, LibraryColumn column) {
    switch (column) {
    case LibraryColumn::Size:
        return a.size == b.size ? 0 : (a.size < b.size ? -1 : 1);
    case LibraryColumn::Known:
        // False counts as 0, so ascending order puts the unknown files first.
        return int(a.known) - int(b.known);
    case LibraryColumn::Name:
        return CompareIgnoringCase(a.Name(), b.Name());
    case LibraryColumn::Manufacturer:
        return CompareIgnoringCase(a.rom.manufacturer, b.rom.manufacturer);
    case LibraryColumn::Note:
        return CompareIgnoringCase(a.rom.note, b.rom.note);
    // Rows with the same position are grouped by how the scheme was chosen.
    case LibraryColumn::Scheme:
        return a.scheme.position == b.scheme.position ? int(a.scheme.choice) - int(b.scheme.choice)
                                                      : (a.scheme.position < b.scheme.position ? -1 : 1);
    case LibraryColumn::File:
        return CompareIgnoringCase(a.relativePath, b.relativePath);
    }
    return 0;
}

} // namespace

std::string LibraryCellText(const LibraryRow& row, LibraryColumn column) {
    switch (column) {
    case LibraryColumn::Name:
        return row.Name();
    case LibraryColumn::Manufacturer:
        return row.rom.manufacturer;
    case LibraryColumn::Note:
        return row.rom.note;
    case LibraryColumn::Scheme:
        return row.SchemeText();
    case LibraryColumn::Size:
        return std::to_string(row.size);
    case LibraryColumn::File:
        return row.relativePath;
    case LibraryColumn::Known:
        return row.known ? "Yes" : "No";
    }
    return {};
}

void LibraryFilter::SetRows(const std::vector<LibraryRow>& rows) {
    m_searchText.clear();
    m_searchText.reserve(rows.size());
    for (const LibraryRow& row : rows)
        m_searchText.push_back(SearchText(row));
    // The order restarts from the rows' own sequence, since old indices could lie beyond a shorter
    // list.
    m_order.resize(rows.size());
    std::iota(m_order.begin(), m_order.end(), std::size_t(0));
    Sort(rows, m_sortColumn, m_ascending);
}

void LibraryFilter::RowChanged(const std::vector<LibraryRow>& rows, std::size_t index) {
    if (index >= rows.size() || index >= m_searchText.size())
        return;
    m_searchText[index] = SearchText(rows[index]);
    // The new text may belong elsewhere in the order or no longer pass the filter; Sort settles
    // both.
    Sort(rows, m_sortColumn, m_ascending);
}

void LibraryFilter::SetFilter(const std::vector<LibraryRow>& rows, std::string_view text, bool unknownOnly) {
    m_words.clear();
    const std::string lower = LowerCase(text);
    std::size_t at = 0;
    // Empty pieces are skipped: "pac  man" gives "pac" at 0 to 3, nothing at 4, and "man" from 5.
    // Without a further blank, min turns npos into the text's length, and the step past it ends
    // the loop.
    while (at < lower.size()) {
        const std::size_t end = std::min(lower.find_first_of(" \t", at), lower.size());
        if (end > at)
            m_words.push_back(lower.substr(at, end - at));
        at = end + 1;
    }
    m_unknownOnly = unknownOnly;
    // The order covers hidden rows too, so a new filter needs no sorting.
    Refilter(rows);
}

void LibraryFilter::Sort(const std::vector<LibraryRow>& rows, LibraryColumn column, bool ascending) {
    m_sortColumn = column;
    m_ascending = ascending;
    // Ties go by name, then file, in either direction, so that equal cells do not shuffle between sorts.
    std::stable_sort(m_order.begin(), m_order.end(), [&](std::size_t a, std::size_t b) {
        // Descending order swaps the test instead of negating the result: equal rows must compare
        // false both ways, or the sort's behaviour is undefined.
        if (const int order = Compare(rows[a], rows[b], column); order != 0)
            return ascending ? order < 0 : order > 0;
        int order = Compare(rows[a], rows[b], LibraryColumn::Name);
        if (order == 0)
            order = Compare(rows[a], rows[b], LibraryColumn::File);
        return order < 0;
    });
    Refilter(rows);
}

void LibraryFilter::Refilter(const std::vector<LibraryRow>& rows) {
    m_shown.clear();
    for (std::size_t index : m_order) {
        if (m_unknownOnly && rows[index].known)
            continue;
        const std::string& text = m_searchText[index];
        // With no words all_of is true, so an empty filter text hides nothing.
        if (std::all_of(m_words.begin(), m_words.end(),
                        [&](const std::string& word) { return text.find(word) != std::string::npos; }))
            m_shown.push_back(index);
    }
}
