/*
 * Paints one frame of a picture strip with wrapped text beside it. The setters store what
 * paintEvent reads and ask for a redraw; without a strip or a positive frame width only the text
 * appears.
 */
#include "ui/ImageLabel.h"

#include "ui/Accessibility.h"

#include <QPainter>

ImageLabel::ImageLabel(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    Accessibility::Install();
}

void ImageLabel::SetImage(const QPixmap& strip, int frameWidth) {
    m_strip = strip;
    m_frameWidth = frameWidth;
    update();
}

void ImageLabel::SetState(int state) {
    if (state == m_state)
        return;
    m_state = state;
    // Unlike update(), this paints before returning, so the new state shows even if the caller
    // does not return to the event loop soon.
    repaint();
}

void ImageLabel::SetText(const QString& text) {
    m_text = text;
    update();
}

int ImageLabel::TextAreaStart() const {
    return std::max(20, m_frameWidth + 5);
}

void ImageLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    if (!m_strip.isNull() && m_frameWidth > 0) {
        // Every state other than 0 selects the second frame.
        const int sourceX = m_state == 0 ? 0 : m_frameWidth;
        const int top = (height() - m_strip.height()) / 2;
        painter.drawPixmap(QPoint(1, top), m_strip, QRect(sourceX, 0, m_frameWidth, m_strip.height()));
    }
    if (!m_text.isEmpty()) {
        // The text area ends two pixels before the right edge.
        const QRect textArea(TextAreaStart(), 0, width() - 2 - TextAreaStart(), height());
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, m_text);
    }
}
