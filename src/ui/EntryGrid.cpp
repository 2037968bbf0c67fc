/*
 * Shows one model through two views: this one scrolls, and m_fixedView lies over its left edge
 * with the leading columns. ShowColumns hides in each view what the other draws, and runs again
 * when the model or the fixed count changes. PlaceFixedView sizes the overlay and the vertical
 * header that reserves its space. The two vertical scroll bars follow each other, so the rows stay
 * level. Header clicks and the keys with a special meaning leave as signals for the owner to act
 * on.
 */
#include "ui/EntryGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

EntryGrid::EntryGrid(QWidget* parent) : QTableView(parent), m_fixedView(new QTableView(this)) {
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Has to match the mode of the fixed view: the scroll bar values are copied from one view to
    // the other, so both must count in pixels.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setSortingEnabled(false);
    // Tab moves on to the next widget instead of the next cell.
    setTabKeyNavigation(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The vertical header only keeps the place of the fixed columns free; the fixed view covers it.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionsClickable(false);
    TakeHeaderClicks(*horizontalHeader());

    // Without focus the overlay receives no keys, so keyboard handling stays in this class's
    // keyPressEvent.
    m_fixedView->setFocusPolicy(Qt::NoFocus);
    m_fixedView->setFrameShape(QFrame::NoFrame);
    // The bars are only hidden: the vertical one still holds the overlay's scroll position and is
    // driven through the connections below.
    m_fixedView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixedView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixedView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_fixedView->setSelectionMode(QAbstractItemView::NoSelection);
    m_fixedView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fixedView->verticalHeader()->hide();
    m_fixedView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_fixedView->horizontalHeader()->setHighlightSections(false);
    m_fixedView->horizontalHeader()->setSectionsClickable(true);
    m_fixedView->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_fixedView->horizontalHeader()->setStretchLastSection(false);
    TakeHeaderClicks(*m_fixedView->horizontalHeader());
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &EntryGrid::HeaderClicked);
    connect(m_fixedView->horizontalHeader(), &QHeaderView::sectionClicked, this, &EntryGrid::HeaderClicked);
    m_fixedView->hide();

    // Connecting both directions does not loop, because a scroll bar set to the value it already
    // has emits no valueChanged.
    connect(m_fixedView->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_fixedView->verticalScrollBar(),
            &QScrollBar::setValue);
}

void EntryGrid::TakeHeaderClicks(QHeaderView& header) {
    // A header click is the owner's to interpret: it does not select the column.
    QTableView* view = header.parent() == m_fixedView ? m_fixedView : this;
    // Cuts the connections that make the view select a column on press and on drag across the
    // header. sectionClicked is left alone, so HeaderClicked is still emitted.
    disconnect(&header, &QHeaderView::sectionPressed, view, nullptr);
    disconnect(&header, &QHeaderView::sectionEntered, view, nullptr);
}

void EntryGrid::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    // Setting a model gives the overlay a selection model of its own, so sharing this view's
    // selection has to come after both setModel calls.
    m_fixedView->setModel(model);
    // One selection and one focus cell for both views.
    m_fixedView->setSelectionModel(selectionModel());
    TakeHeaderClicks(*horizontalHeader());
    TakeHeaderClicks(*m_fixedView->horizontalHeader());
    ShowColumns();
}

void EntryGrid::SetDelegates(QAbstractItemDelegate* cells, QAbstractItemDelegate* fixedCells) {
    setItemDelegate(cells);
    m_fixedView->setItemDelegate(fixedCells);
}

void EntryGrid::SetFixedColumnCount(int count) {
    m_fixedColumns = count;
    ShowColumns();
    m_fixedView->setVisible(count > 0);
    PlaceFixedView();
}

void EntryGrid::ShowColumns() {
    if (!model())
        return;
    // With two fixed columns, 0 and 1 are hidden here and shown in the overlay, and from 2 on it
    // is the other way round. Without a model there are no columns to go through.
    for (int column = 0; column < model()->columnCount(); ++column) {
        const bool fixed = column < m_fixedColumns;
        setColumnHidden(column, fixed);
        m_fixedView->setColumnHidden(column, !fixed);
    }
}

void EntryGrid::SetColumnWidth(int column, int width) {
    if (column < m_fixedColumns)
        m_fixedView->setColumnWidth(column, width);
    // A fixed column gets its width here too, though it is hidden. PlaceFixedView reads the widths
    // from the overlay, so it runs after both are set.
    setColumnWidth(column, width);
    PlaceFixedView();
}

void EntryGrid::SetRowHeight(int height) {
    verticalHeader()->setDefaultSectionSize(height);
    // The minimum is only ever lowered: with a minimum of 24, a height of 18 brings it down to 18,
    // while a height of 30 leaves it at 24. Otherwise low rows would fall below the header's own
    // limit.
    verticalHeader()->setMinimumSectionSize(std::min(height, verticalHeader()->minimumSectionSize()));
    m_fixedView->verticalHeader()->setMinimumSectionSize(verticalHeader()->minimumSectionSize());
    m_fixedView->verticalHeader()->setDefaultSectionSize(height);
}

void EntryGrid::SetColours(QColor gridLine, QColor background) {
    const QString sheet = QStringLiteral("QTableView { gridline-color: %1; background-color: %2; }")
                              .arg(gridLine.name(), background.name());
    setStyleSheet(sheet);
    m_fixedView->setStyleSheet(sheet);
}

int EntryGrid::RowAtGridPoint(QPoint point) const {
    // The viewport begins below the header row, so a point on that row falls outside it. Past this
    // test only the height counts, and rowAt gives -1 below the last row.
    const QPoint inViewport = viewport()->mapFrom(this, point);
    if (!viewport()->rect().contains(inViewport))
        return -1;
    return rowAt(inViewport.y());
}

// Makes the vertical header as wide as the fixed columns together, for example 40 + 60 = 100
// pixels, which pushes the scrolling cells to the right by that much. The overlay then covers
// exactly that strip.
void EntryGrid::PlaceFixedView() {
    int width = 0;
    for (int column = 0; column < m_fixedColumns; ++column)
        width += m_fixedView->columnWidth(column);
    verticalHeader()->setFixedWidth(std::max(width, 1));
    verticalHeader()->setVisible(m_fixedColumns > 0);
    const int headerHeight = horizontalHeader()->height();
    m_fixedView->horizontalHeader()->setFixedHeight(headerHeight);
    // Starts inside this view's frame. The height is header plus viewport, so both header rows and
    // both last visible rows line up.
    m_fixedView->setGeometry(frameWidth(), frameWidth(), width, headerHeight + viewport()->height());
    m_fixedView->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

// The base class recomputes its layout here, for instance after a resize, so the overlay is placed
// again from the new sizes.
void EntryGrid::updateGeometries() {
    QTableView::updateGeometries();
    PlaceFixedView();
}

void EntryGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Sideways scrolling must not touch the overlay; that is what keeps its columns in place.
    if (dy != 0)
        m_fixedView->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void EntryGrid::keyPressEvent(QKeyEvent* event) {
    // During an edit none of the shortcuts below apply.
    if (state() == QAbstractItemView::EditingState) {
        QTableView::keyPressEvent(event);
        return;
    }
    const QModelIndex current = currentIndex();
    // Enter on the number pad arrives with the keypad flag, which would otherwise fail the test
    // for no modifiers.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        // Sent even when there is no current cell; the receiver gets only the direction.
        emit MoveRequested(event->key() == Qt::Key_Up ? -1 : +1);
        event->accept();
        return;
    }
    if (modifiers == Qt::NoModifier && current.isValid()) {
        const bool editable = current.flags().testFlag(Qt::ItemIsEditable);
        switch (event->key()) {
        case Qt::Key_Delete:
            // Sent for cells that are not editable as well; the model is not changed here.
            emit ClearRequested(current);
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (editable)
                edit(current);
            else
                emit CellActivated(current);
            event->accept();
            return;
        case Qt::Key_Space:
            // On an editable cell Space goes on to the base class, where it starts an edit like
            // any other typed key.
            if (!editable) {
                emit CellActivated(current);
                event->accept();
                return;
            }
            break;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}
