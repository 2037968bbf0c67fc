/*
 * Feeds scanned library rows to a Qt table view in a filtered and sorted order. m_rows keeps the
 * rows in their own order, while m_filter yields Shown(), a list of indices into m_rows, so a
 * table row has to go through RowAt before it names a library row. New rows, a new lookup and a
 * new filter reset the model; sorting and stored records go through Reorder, which carries the
 * view's persistent indexes along. Code that changes m_rows must tell m_filter before the view
 * reads again.
 */
#include "pages/LibraryTableModel.h"

#include "ui/TextCodec.h"

#include <array>
#include <unordered_map>

namespace {

constexpr std::array<const char*, kLibraryColumnCount> kHeaders{"Name", "Manufacturer", "Year/Note", "Scheme",
                                                                "Size", "File",         "Known"};

} // namespace

LibraryTableModel::LibraryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void LibraryTableModel::SetRows(std::vector<LibraryRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    // The filter takes in the new rows before the remembered text is applied, since indices into
    // the previous vector mean nothing for this one.
    m_filter.SetRows(m_rows);
    m_filter.SetFilter(m_rows, TextCodec::FromQt(m_filterText), m_unknownOnly);
    endResetModel();
}

void LibraryTableModel::SetFilter(const QString& text, bool unknownOnly) {
    m_filterText = text;
    m_unknownOnly = unknownOnly;
    // A reset is the cheapest way to tell the view that most rows have come or gone.
    beginResetModel();
    m_filter.SetFilter(m_rows, TextCodec::FromQt(text), unknownOnly);
    endResetModel();
}

void LibraryTableModel::ApplyStoredRecord(const std::string& fingerprint, const KnownRom& rom,
                                          const SchemeRules& rules) {
    // The leading :: reaches the free function; the bare name would find this member instead. It
    // answers with the indices of the changed m_rows entries, not with table rows.
    const std::vector<std::size_t> changed = ::ApplyStoredRecord(m_rows, fingerprint, rom, rules);
    if (changed.empty())
        return;
    Reorder([&] {
        for (std::size_t index : changed)
            m_filter.RowChanged(m_rows, index);
    });
}

void LibraryTableModel::LookUpAgain(const DatabaseIndex& index, const SchemeRules& rules) {
    beginResetModel();
    ::LookUpAgain(m_rows, index, rules);
    m_filter.SetRows(m_rows);
    m_filter.SetFilter(m_rows, TextCodec::FromQt(m_filterText), m_unknownOnly);
    endResetModel();
}

const LibraryRow* LibraryTableModel::RowAt(int tableRow) const {
    const auto& shown = m_filter.Shown();
    // With Shown() holding 4, 0, 2, table row 1 is m_rows[0]. An invalid index has row -1 and ends
    // as nullptr. The pointer lasts no longer than the current contents of m_rows.
    return tableRow >= 0 && std::size_t(tableRow) < shown.size() ? &m_rows[shown[std::size_t(tableRow)]]
                                                                 : nullptr;
}

int LibraryTableModel::KnownCount() const {
    int known = 0;
    for (const LibraryRow& row : m_rows)
        known += row.known;
    return known;
}

int LibraryTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_filter.Shown().size());
}

int LibraryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kLibraryColumnCount;
}

QVariant LibraryTableModel::data(const QModelIndex& index, int role) const {
    const LibraryRow* row = RowAt(index.row());
    if (!row)
        return {};
    const auto column = static_cast<LibraryColumn>(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return TextCodec::ToQt(LibraryCellText(*row, column));
    case Qt::ToolTipRole:
        return column == LibraryColumn::File ? TextCodec::ToQt(row->path) : QVariant();
    case Qt::TextAlignmentRole:
        return column == LibraryColumn::Size ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QVariant LibraryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < kLibraryColumnCount)
        return QString::fromLatin1(kHeaders[std::size_t(section)]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void LibraryTableModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= kLibraryColumnCount)
        return;
    Reorder([&] { m_filter.Sort(m_rows, static_cast<LibraryColumn>(column), order == Qt::AscendingOrder); });
}

void LibraryTableModel::Reorder(const std::function<void()>& change) {
    // The selection and the current row follow their files to their new places.
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> rowsBefore;
    rowsBefore.reserve(std::size_t(before.size()));
    // Persistent indexes know table rows alone, so the library row behind each is noted while
    // Shown() still has the old order.
    for (const QModelIndex& index : before)
        rowsBefore.push_back(m_filter.Shown()[std::size_t(index.row())]);
    change();
    std::unordered_map<std::size_t, int> tableRowOf;
    const auto& shown = m_filter.Shown();
    for (std::size_t i = 0; i < shown.size(); ++i)
        tableRowOf[shown[i]] = int(i);
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i) {
        // If 4, 0, 2 becomes 0, 2, 4, an index on table row 0 stood for library row 4 and moves to
        // table row 2. A row no longer shown gets an invalid index and so leaves the selection.
        const auto it = tableRowOf.find(rowsBefore[std::size_t(i)]);
        after.push_back(it == tableRowOf.end() ? QModelIndex() : index(it->second, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}
