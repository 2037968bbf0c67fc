/*
 * Shows one of several pages below a tab bar and remembers for each page which control last had
 * the focus. Page switches run through the tab bar's currentChanged signal into OnCurrentChanged,
 * which hides the old page, lays out and shows the new one and restores its focus. OnFocusChanged
 * listens to focus changes of the whole application to keep that memory up to date. Tab indices
 * and positions in m_pages must match, and m_current is -1 while no page counts as shown.
 */
#include "ui/TabPageHost.h"

#include "ui/AnchoredLayout.h"

#include <QApplication>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyleOptionTabWidgetFrame>

TabPageHost::TabPageHost(QWidget* parent) : QWidget(parent), m_tabBar(new QTabBar(this)) {
    m_tabBar->setFocusPolicy(Qt::NoFocus);
    m_tabBar->setDrawBase(false);
    m_tabBar->installEventFilter(this);
    connect(m_tabBar, &QTabBar::currentChanged, this, &TabPageHost::OnCurrentChanged);
    connect(qApp, &QApplication::focusChanged, this, &TabPageHost::OnFocusChanged);

    // Keyboard switching, as tab controls offer it; it changes the page but is no click.
    auto step = [this](int delta) {
        // Adding the count keeps the dividend from going negative: from page 0 of 3, a step of -1
        // gives (0 - 1 + 3) % 3 = 2.
        if (Count() > 0)
            SetCurrentIndex((CurrentIndex() + delta + Count()) % Count());
    };
    for (const auto& [keys, delta] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                      std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                      std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
                                      std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}}) {
        // The shortcut works only while the focus is in this host or one of its descendants.
        auto* shortcut = new QShortcut(keys, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [step, delta = delta] { step(delta); });
    }
}

TabPageHost::~TabPageHost() {
    // Deleting or hiding a focused page moves the focus, and OnFocusChanged must not run while
    // m_pages is being taken apart.
    disconnect(qApp, &QApplication::focusChanged, this, &TabPageHost::OnFocusChanged);
    m_current = -1;
    for (auto it = m_pages.rbegin(); it != m_pages.rend(); ++it) {
        if (it->owned) {
            delete it->page;
        } else {
            // A page the host does not own outlives it: it only leaves the tab control.
            it->page->hide();
            // While it is still a child, the page would be deleted by the base class destructor.
            it->page->setParent(nullptr);
        }
    }
    m_pages.clear();
}

// Answers the new page's index, or -1 for a null page, whose tab is taken back so that tabs and
// m_pages stay in step.
int TabPageHost::AddPage(const QString& label, int data, QWidget* page, bool owned) {
    const int index = m_tabBar->addTab(label);
    if (!page) {
        m_tabBar->removeTab(index);
        return -1;
    }
    m_pages.push_back({page, owned, data, FirstChild(page)});
    page->setParent(this);
    page->hide();
    // A host without a size cannot place the page yet; resizeEvent or the switch to the page does
    // it later.
    if (width() > 0 && height() > 0) {
        Layout(index, width(), height());
        // The page grows from the place it first gets, not from its table's slightly smaller size.
        if (auto* anchors = page->findChild<AnchoredLayout*>(QString(), Qt::FindDirectChildrenOnly))
            anchors->TakePlaces();
    }
    // The tab bar selects its first tab inside addTab, before m_pages has the entry, so the first
    // page has to be shown here.
    if (index == 0) {
        m_current = 0;
        page->show();
    }
    return index;
}

// Leaves a margin of 4 pixels on each side of what the tabs do not take. Tabs at the top, 400 x
// 300, with one row of 24 give x 4, y 28, width 392 and height 268.
QRect TabPageHost::PageRect(TabEdge edge, int width, int height, int itemExtent, int rows) {
    const int taken = itemExtent * rows;
    switch (edge) {
    case TabEdge::Top:
        return QRect(4, taken + 4, width - 8, height - taken - 8);
    case TabEdge::Bottom:
        return QRect(4, 4, width - 8, height - taken - 8);
    case TabEdge::Left:
        return QRect(taken + 4, 4, width - taken - 8, height - 8);
    case TabEdge::Right:
        return QRect(4, 4, width - taken - 8, height - 8);
    }
    return {};
}

void TabPageHost::Layout(int index, int width, int height) {
    if (index < 0 || index >= Count())
        return;
    // Qt's tab bar keeps its tabs in one row and scrolls them.
    const int rows = 1;
    m_pages[std::size_t(index)].page->setGeometry(
        PageRect(TabEdge::Top, width, height, m_tabBar->sizeHint().height(), rows));
}

void TabPageHost::SetCurrentIndex(int index) {
    // The page itself changes in OnCurrentChanged, and only if the tab bar reports a new index.
    m_tabBar->setCurrentIndex(index);
}

QWidget* TabPageHost::Page(int index) const {
    return (index >= 0 && index < Count()) ? m_pages[std::size_t(index)].page : nullptr;
}

int TabPageHost::PageData(int index) const {
    return (index >= 0 && index < Count()) ? m_pages[std::size_t(index)].data : -1;
}

QWidget* TabPageHost::RememberedFocus(int index) const {
    return (index >= 0 && index < Count()) ? m_pages[std::size_t(index)].focus.data() : nullptr;
}

void TabPageHost::OnCurrentChanged(int index) {
    const int previous = m_current;
    // Hiding the old page can push the focus elsewhere; with -1 here OnFocusChanged does not
    // record that as the user's choice.
    m_current = -1;
    if (QWidget* old = Page(previous))
        old->hide();
    if (QWidget* page = Page(index)) {
        Layout(index, width(), height());
        page->show();
        // Set before the focus moves, so that OnFocusChanged files the control under the new page.
        m_current = index;
        FocusRemembered(index);
    }
}

void TabPageHost::OnFocusChanged(QWidget*, QWidget* now) {
    // No widget has the focus, for instance when another application becomes active; the
    // remembered control stays.
    if (!now)
        return;
    // Focus that lands on the host itself is passed on to the current page.
    if (now == this) {
        FocusRemembered(m_current);
        return;
    }
    QWidget* page = Page(m_current);
    if (page && page->isAncestorOf(now))
        m_pages[std::size_t(m_current)].focus = now;
}

void TabPageHost::FocusRemembered(int index) {
    QWidget* page = Page(index);
    if (!page)
        return;
    QWidget* target = m_pages[std::size_t(index)].focus;
    // The remembered control may no longer exist or may have left the page.
    if (!target || !page->isAncestorOf(target))
        target = FirstChild(page);
    if (target)
        target->setFocus(Qt::TabFocusReason);
}

// Finds the first direct child that accepts the Tab key's focus and falls back to the page, so the
// result is null only if the page is.
QWidget* TabPageHost::FirstChild(QWidget* page) {
    for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->focusPolicy() & Qt::TabFocus)
            return child;
    return page;
}

void TabPageHost::focusInEvent(QFocusEvent*) {
    FocusRemembered(m_current);
}

void TabPageHost::resizeEvent(QResizeEvent*) {
    m_tabBar->setGeometry(0, 0, width(), m_tabBar->sizeHint().height());
    // Only the current page follows the resize; the others are laid out when they are switched to.
    Layout(CurrentIndex(), width(), height());
}

void TabPageHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    const int tabHeight = m_tabBar->sizeHint().height();
    // The frame begins one pixel above the lower edge of the tab bar so that the two overlap: with
    // tabs 24 high in a height of 300 it starts at 23 and is 277 high.
    frame.rect = QRect(0, tabHeight - 1, width(), height() - tabHeight + 1);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = m_tabBar->sizeHint();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

bool TabPageHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tabBar && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release beside the tabs gives -1 and is no click.
        if (mouse->button() == Qt::LeftButton && m_tabBar->tabAt(mouse->position().toPoint()) >= 0) {
            // The press has switched the page already: the click reports the page it left selected.
            emit TabStripClicked(m_tabBar->currentIndex());
        }
    }
    return QWidget::eventFilter(watched, event);
}
