#pragma once
#include <QPointer>
#include <QRect>
#include <QTabBar>
#include <QWidget>

#include <vector>

/// The main window's tab control: shows one page per tab, places it inside the tab area and gives
/// each page back the keyboard focus it had when it was left.
class TabPageHost : public QWidget {
    Q_OBJECT

public:
    enum class TabEdge { Top, Bottom, Left, Right };

    explicit TabPageHost(QWidget* parent = nullptr);
    ~TabPageHost() override;

    /// Appends a tab for the page; owned pages are deleted with the host. The first page is shown at
    /// once. Returns the index, or -1 when there is no page.
    int AddPage(const QString& label, int data, QWidget* page, bool owned);

    /// Where a page goes in a tab control of width × height whose tabs take itemExtent × rows pixels
    /// at the given edge.
    static QRect PageRect(TabEdge edge, int width, int height, int itemExtent, int rows);
    /// Places page index inside the tab control.
    void Layout(int index, int width, int height);

    int Count() const { return int(m_pages.size()); }
    int CurrentIndex() const { return m_tabBar->currentIndex(); }
    /// Switches pages as a keyboard switch does: no click is reported.
    void SetCurrentIndex(int index);
    QWidget* Page(int index) const;
    int PageData(int index) const;
    QWidget* RememberedFocus(int index) const;
    QTabBar* TabBar() const { return m_tabBar; }

signals:
    /// A mouse click on the tab strip, after any page switch it caused.
    void TabStripClicked(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QWidget* page;
        bool owned;
        int data;
        QPointer<QWidget> focus;
    };

    void OnCurrentChanged(int index);
    void OnFocusChanged(QWidget* old, QWidget* now);
    void FocusRemembered(int index);
    static QWidget* FirstChild(QWidget* page);

    QTabBar* m_tabBar;
    std::vector<Entry> m_pages;
    int m_current = -1; ///< the page whose focus is being remembered; -1 while pages change
};
