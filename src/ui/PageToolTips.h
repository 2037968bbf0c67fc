#pragma once
#include <QFontMetrics>
#include <QHash>
#include <QObject>
#include <QString>
#include <QWidget>

/// The tooltips of one page: one tip per control, wrapped at 200 pixels, shown for a fixed time and
/// also while the window is not active.
class PageToolTips : public QObject {
public:
    static constexpr int kMaxTipWidth = 200;

    PageToolTips(QWidget& page, int visibleMilliseconds);

    /// Gives the control with that number inside the page its tip, which is also its accessible
    /// description (and its accessible name when it has no text or name of its own).
    void Add(int controlId, const QString& text);
    void Add(QWidget* control, const QString& text);

    QString TipOf(const QWidget* control) const;

    /// The text broken into lines at blanks so that no line is wider than width (a single longer word
    /// keeps its own line); its own line breaks stay.
    static QString Wrap(const QString& text, const QFontMetrics& metrics, int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_page;
    int m_visibleMilliseconds;
    QHash<const QWidget*, QString> m_tips;
};
