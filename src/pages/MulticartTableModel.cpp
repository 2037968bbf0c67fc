/*
 * Presents a MulticartSelection to Qt item views as a flat table and holds no cell contents of its
 * own. Reads go from data() and headerData() to the selection; an edit goes through setData() into
 * the selection and then out as CellEdited with the earlier text. Changes travel the other way
 * through the listener calls TableRebuilt() and RowsChanged(), which become Qt model signals. The
 * selection numbers its rows from 1 for entries and keeps the headings in row 0, so model indexes
 * are converted with TableRow() and IndexOf().
 */
#include "pages/MulticartTableModel.h"

#include "multicart/MulticartSelection.h"
#include "multicart/MulticartSummary.h"
#include "ui/TextCodec.h"

namespace {

MulticartColumn ColumnOf(const QModelIndex& index) {
    return MulticartColumn(index.column());
}

} // namespace

MulticartTableModel::MulticartTableModel(MulticartSelection& selection, QObject* parent)
    : QAbstractTableModel(parent), m_selection(selection) {
    // The model and the selection refer to each other from here on, so the selection has to
    // outlive the model: the destructor still calls into it to unregister.
    m_selection.SetListener(this);
}

MulticartTableModel::~MulticartTableModel() {
    m_selection.SetListener(nullptr);
}

int MulticartTableModel::rowCount(const QModelIndex& parent) const {
    // The last entry's row number is also the number of entries, since row 0 is the heading. A
    // valid parent gets 0 because cells have no children.
    return parent.isValid() ? 0 : m_selection.LastEntryRow();
}

int MulticartTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : MulticartSelection::kColumnCount;
}

QVariant MulticartTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = TableRow(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Pos. tells the place the entry takes in the menu: the image packs the rows holding a file.
        if (ColumnOf(index) == MulticartColumn::Position) {
            // The positions are worked out afresh for each cell asked for, so nothing cached can
            // go stale. If they come back as 1, 0, 2, the three rows show 1, a blank and 2.
            const std::vector<int> positions = MenuPositions(m_selection);
            const int position = positions.at(std::size_t(row - 1));
            return position > 0 ? QString::number(position) : QString();
        }
        return TextCodec::ToQt(m_selection.CellText(row, index.column()));
    case Qt::TextAlignmentRole:
        if (ColumnOf(index) == MulticartColumn::Position)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::AccessibleTextRole:
        if (ColumnOf(index) == MulticartColumn::Choose)
            return QStringLiteral("Choose ROM file for entry %1").arg(row);
        if (ColumnOf(index) == MulticartColumn::Clear)
            return QStringLiteral("Clear entry %1").arg(row);
        return TextCodec::ToQt(m_selection.CellText(row, index.column()));
    default:
        return {};
    }
}

bool MulticartTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const int row = TableRow(index);
    // Must be read before SetCellText() replaces it, as CellEdited hands it on.
    const std::string previous = m_selection.CellText(row, index.column());
    const QString shown = TextCodec::ToQt(previous);
    // An edit that leaves the text as it was is no edit: the cell keeps its bytes, nobody is told.
    if (value.toString() == shown)
        return true;
    // A refused text ends the edit here, without a signal.
    if (!m_selection.SetCellText(row, index.column(), TextCodec::FromQt(value.toString())))
        return false;
    emit CellEdited(row, index.column(), previous);
    return true;
}

Qt::ItemFlags MulticartTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int row = TableRow(index);
    if (m_selection.IsEditableCell(row, index.column()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    // The fixed columns take neither the cursor nor a selection; the button cells take both.
    if (MulticartSelection::Columns()[std::size_t(index.column())].fixed)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant MulticartTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= MulticartSelection::kColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return TextCodec::ToQt(m_selection.CellText(0, section));
    if (role == Qt::TextAlignmentRole)
        return MulticartColumn(section) == MulticartColumn::Position ? int(Qt::AlignCenter)
                                                                     : int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

void MulticartTableModel::TableRebuilt() {
    // The reset makes attached views drop their indexes and ask for the row count again, which
    // dataChanged would not do.
    beginResetModel();
    endResetModel();
}

void MulticartTableModel::RowsChanged(int firstRow, int lastRow) {
    emit dataChanged(IndexOf(firstRow, 0), IndexOf(lastRow, MulticartSelection::kColumnCount - 1));
    // A row that gains or loses its file moves every later entry's menu position.
    const int position = int(MulticartColumn::Position);
    emit dataChanged(IndexOf(1, position), IndexOf(m_selection.LastEntryRow(), position));
}
