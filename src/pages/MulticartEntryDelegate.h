#pragma once
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QStyledItemDelegate>

/// Draws the cells of the multicart grid: the picture in column 0, the centred position label, the
/// text cells, and the "..." and clear cells as push buttons (the pressed one sunken). One delegate
/// draws every row, so the table needs no widget per button.
class MulticartEntryDelegate : public QStyledItemDelegate {
public:
    MulticartEntryDelegate(QPixmap picture, QPixmap clearImage, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

    /// The button cell the mouse holds down; invalid when none.
    QModelIndex PressedCell() const { return m_pressed; }

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void PaintButton(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    QPixmap m_picture;
    QPixmap m_clearImage;
    QPersistentModelIndex m_pressed; ///< the button-state store the button cells share
};
