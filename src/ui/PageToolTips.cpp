/*
 * Keeps a text for each control and shows it in place of Qt's own tooltip handling. Add stores the
 * text and installs this object as the control's event filter; eventFilter then looks the text up
 * when a tooltip is requested, wraps it and shows it.
 */
#include "ui/PageToolTips.h"

#include "ui/Accessibility.h"
#include "ui/DialogBuilder.h"

#include <QAbstractButton>

#include <QEvent>
#include <QHelpEvent>
#include <QStringList>
#include <QToolTip>

// Being a child of the page, the object is deleted with it.
PageToolTips::PageToolTips(QWidget& page, int visibleMilliseconds)
    : QObject(&page), m_page(page), m_visibleMilliseconds(visibleMilliseconds) {
    m_page.setAttribute(Qt::WA_AlwaysShowToolTips);
}

void PageToolTips::Add(int controlId, const QString& text) {
    // A number that finds no control ends up as a null pointer, which the other overload ignores.
    Add(DialogBuilder::Find(m_page, controlId), text);
}

void PageToolTips::Add(QWidget* control, const QString& text) {
    if (!control)
        return;
    control->setAttribute(Qt::WA_AlwaysShowToolTips);
    control->setToolTipDuration(m_visibleMilliseconds);
    m_tips.insert(control, text);
    control->installEventFilter(this);
    // What the tip shows is what a screen reader reads; a control without a text of its own (a picture
    // button, "...") is named by the tip's first words.
    control->setAccessibleDescription(text);
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    // A second Add for the same control replaces tip and description, but keeps an accessible name
    // that is already set.
    if (control->accessibleName().isEmpty() && !(button && Accessibility::Names(button->text())))
        control->setAccessibleName(Accessibility::FirstWords(text));
}

// A control without a tip yields an empty string.
QString PageToolTips::TipOf(const QWidget* control) const {
    return m_tips.value(control);
}

bool PageToolTips::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return false;
    auto* control = qobject_cast<QWidget*>(watched);
    const auto tip = m_tips.constFind(control);
    if (tip == m_tips.constEnd())
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), Wrap(*tip, QFontMetrics(QToolTip::font()), kMaxTipWidth), control,
                       QRect(), m_visibleMilliseconds);
    // Reporting the event as handled keeps the control from processing the tooltip request itself.
    return true;
}

QString PageToolTips::Wrap(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    // A line break in the tip starts a new line of its own.
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // With a width of 200, words of 80, 90 and 70 pixels and blanks of 5, the first two
            // fit (175) and the third would make 250, so it starts a new line. The check for an
            // empty line lets an overlong word stand alone.
            if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
                lines << line;
                line = word;
            } else {
                line = candidate;
            }
        }
        if (!line.isEmpty())
            lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}
