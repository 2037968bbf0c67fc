#pragma once
#include <QColor>
#include <QTableView>

/// A table of cells like a grid control: the header row stays on top, the leading columns stay at
/// the left while the others scroll, a header click is announced (it neither sorts by itself nor
/// selects the column), rows have one fixed height and only columns are resized by the user.
///
/// The fixed columns are drawn by a second view over the left edge that shares the model and the
/// selection; the main view hides them, so the cursor never lands on them.
class EntryGrid : public QTableView {
    Q_OBJECT

public:
    explicit EntryGrid(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    /// The delegates of the scrolling cells and of the fixed ones (each view tells its own about the
    /// end of an edit, so they are not shared).
    void SetDelegates(QAbstractItemDelegate* cells, QAbstractItemDelegate* fixedCells);

    /// The first count columns stay in place; call after the model is set.
    void SetFixedColumnCount(int count);
    /// Width in pixels of a column, fixed or not.
    void SetColumnWidth(int column, int width);
    void SetRowHeight(int height);
    void SetColours(QColor gridLine, QColor background);

    /// The view that draws the fixed columns.
    QTableView& FixedView() const { return *m_fixedView; }
    /// The model row under a point in the grid's own coordinates; -1 on the header row and outside
    /// the rows.
    int RowAtGridPoint(QPoint point) const;

signals:
    /// A header cell was clicked.
    void HeaderClicked(int column);
    /// Enter or Space on a cell that takes no typing (a button cell).
    void CellActivated(const QModelIndex& index);
    /// Delete outside an edit.
    void ClearRequested(const QModelIndex& index);
    /// Ctrl+Up (-1) or Ctrl+Down (+1).
    void MoveRequested(int step);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void PlaceFixedView();
    void ShowColumns();
    void TakeHeaderClicks(QHeaderView& header);

    QTableView* m_fixedView;
    int m_fixedColumns = 0;
};
