/*
 * Paints the multicart grid's cells and keeps track of the button cell under a held mouse button.
 * paint() sends the button columns to PaintButton, draws the picture column itself and leaves the
 * other cells to the style. editorEvent records the pressed cell in m_pressed and asks the view to
 * repaint it, and PaintButton reads m_pressed to draw that cell sunken. What a click does is
 * decided elsewhere, through the view's own notification.
 */
#include "pages/MulticartEntryDelegate.h"

#include "multicart/MulticartSelection.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {

MulticartColumn ColumnOf(const QModelIndex& index) {
    return MulticartColumn(index.column());
}

bool IsButtonCell(const QModelIndex& index) {
    return ColumnOf(index) == MulticartColumn::Choose || ColumnOf(index) == MulticartColumn::Clear;
}

} // namespace

MulticartEntryDelegate::MulticartEntryDelegate(QPixmap picture, QPixmap clearImage, QObject* parent)
    : QStyledItemDelegate(parent), m_picture(std::move(picture)), m_clearImage(std::move(clearImage)) {}

void MulticartEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    if (IsButtonCell(index)) {
        PaintButton(painter, option, index);
        return;
    }
    if (ColumnOf(index) == MulticartColumn::Picture) {
        const QSize size = m_picture.deviceIndependentSize().toSize();
        // The pixmap's size in device independent pixels matches the units of option.rect, so it
        // is centred correctly on a high-density screen too.
        const QRect target = QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
        painter->drawPixmap(target.topLeft(), m_picture);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The fixed cells take no cursor, yet they read as plainly as the others.
    cell.state |= QStyle::State_Enabled;
    // Without this the text of a disabled cell would still be taken from the palette's greyed
    // colours.
    cell.palette.setCurrentColorGroup(QPalette::Active);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
}

void MulticartEntryDelegate::PaintButton(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionButton button;
    // One pixel on each side stays free of the button, so a cell 30 by 20 holds a button 28 by 18.
    button.rect = option.rect.adjusted(1, 1, -1, -1);
    button.palette = option.palette;
    button.fontMetrics = option.fontMetrics;
    button.direction = option.direction;
    button.state = QStyle::State_Enabled;
    button.state |= index == m_pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    if (option.state.testFlag(QStyle::State_HasFocus))
        button.state |= QStyle::State_HasFocus;
    if (ColumnOf(index) == MulticartColumn::Clear) {
        button.icon = QIcon(m_clearImage);
        button.iconSize = m_clearImage.deviceIndependentSize().toSize();
    } else {
        button.text = index.data(Qt::DisplayRole).toString();
    }
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

QWidget* MulticartEntryDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Files dropped on the page go to the window, never as text into a cell.
    editor->setAcceptDrops(false);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setFrame(false);
    return editor;
}

bool MulticartEntryDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                         const QStyleOptionViewItem& option, const QModelIndex& index) {
    // The option hands out a const widget, but update() needs a mutable view. If the widget is no
    // item view the cast gives null and the repaint is skipped.
    auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget));
    const auto repaint = [view](const QModelIndex& cell) {
        if (view && cell.isValid())
            view->update(cell);
    };
    // Qt reports the second press of a quick pair as a double-click instead of a press, so without
    // it the button would not sink the second time.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && IsButtonCell(index)) {
            m_pressed = index;
            repaint(index);
        }
    } else if (event->type() == QEvent::MouseButtonRelease && m_pressed.isValid()) {
        // m_pressed is cleared before the repaint, or the cell would be drawn sunken again; the
        // copy remembers which cell that is. The release may come over another cell, so index is
        // not compared.
        const QModelIndex released = m_pressed;
        m_pressed = QPersistentModelIndex();
        repaint(released);
    }
    // The view goes on with the event: selection, focus and its click notification.
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
