#pragma once

/// What a view of the multicart selection (the page's table model, the CLI) is told after a change.
class MulticartSelectionView {
public:
    virtual ~MulticartSelectionView() = default;
    /// The table was built anew for the current type: row count and every cell may differ.
    virtual void TableRebuilt() = 0;
    /// The cells of rows firstRow to lastRow changed (their number did not).
    virtual void RowsChanged(int firstRow, int lastRow) = 0;
    /// The type list, the image path, the TV standard or the info-file path changed.
    virtual void FieldsChanged() = 0;
};
