#pragma once
#include "multicart/MulticartSelectionView.h"

#include <QAbstractTableModel>

#include <string>

class MulticartSelection;

/// The multicart selection as a Qt table for the page's grid. It keeps no entries of its own: every
/// cell is read from and written to the selection, which tells it about its changes. Model row r is
/// table row r + 1; the header row is the grid's horizontal header.
class MulticartTableModel : public QAbstractTableModel, private MulticartSelectionView {
    Q_OBJECT

public:
    explicit MulticartTableModel(MulticartSelection& selection, QObject* parent = nullptr);
    ~MulticartTableModel() override;

    /// The table row of a model index (-1 for an invalid one), and the other way round.
    static int TableRow(const QModelIndex& index) { return index.isValid() ? index.row() + 1 : -1; }
    QModelIndex IndexOf(int tableRow, int column) const { return index(tableRow - 1, column); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    /// An in-place edit ended with a text other than the cell's; the new text is stored already.
    void CellEdited(int tableRow, int column, const std::string& previousText);
    /// The type, the paths or the TV standard of the selection changed.
    void FieldsUpdated();

private:
    void TableRebuilt() override;
    void RowsChanged(int firstRow, int lastRow) override;
    void FieldsChanged() override { emit FieldsUpdated(); }

    MulticartSelection& m_selection;
};
