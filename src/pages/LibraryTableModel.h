#pragma once
#include "library/LibraryFilter.h"
#include "library/LibraryRows.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

/// The library list's rows as the table shows them: the filter's order, one column per LibraryColumn.
/// The rows live here; the page changes them only through this model.
class LibraryTableModel : public QAbstractTableModel {
public:
    explicit LibraryTableModel(QObject* parent = nullptr);

    /// A new scan's rows; the filter and the sort stay as they were.
    void SetRows(std::vector<LibraryRow> rows);
    void SetFilter(const QString& text, bool unknownOnly);
    /// A record stored on the Database page: the rows of its fingerprint show it.
    void ApplyStoredRecord(const std::string& fingerprint, const KnownRom& rom, const SchemeRules& rules);

    /// The database has changed as a whole: every row looked up again.
    void LookUpAgain(const DatabaseIndex& index, const SchemeRules& rules);

    const std::vector<LibraryRow>& Rows() const { return m_rows; }
    /// The row a table row shows, or nullptr.
    const LibraryRow* RowAt(int tableRow) const;
    int KnownCount() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    /// Runs a change of the order and keeps the view's selection on the same files.
    void Reorder(const std::function<void()>& change);

    std::vector<LibraryRow> m_rows;
    LibraryFilter m_filter;
    QString m_filterText;
    bool m_unknownOnly = false;
};
