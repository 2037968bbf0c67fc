/*
 * Paints a push button as a shaded panel with a centred picture chosen by the button's state.
 * SetImages stores the bitmap numbers and the press offset; each paint then asks CurrentImage
 * which one to load.
 */
#include "ui/BitmapButton.h"

#include "resources/Bitmaps.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

BitmapButton::BitmapButton(QWidget* parent) : QPushButton(parent) {}

void BitmapButton::SetImages(int normal, int pressed, int disabled) {
    m_normal = normal;
    m_pressed = pressed;
    m_disabled = disabled;
    // At least one pixel, so the picture moves when pressed even in a style that reports no shift.
    // The style is asked only here, so a later style change counts from the next SetImages.
    m_shiftX = std::max(1, style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, nullptr, this));
    m_shiftY = std::max(1, style()->pixelMetric(QStyle::PM_ButtonShiftVertical, nullptr, this));
    update();
}

int BitmapButton::CurrentImage() const {
    int image = m_normal;
    if (isDown())
        image = m_pressed;
    else if (!isEnabled())
        image = m_disabled;
    // With images 5, 6 and 0, a disabled button shows 5.
    return image == 0 ? m_normal : image;
}

void BitmapButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool pressed = isDown();
    const QBrush face = palette().brush(QPalette::Button);
    qDrawShadePanel(&painter, rect(), palette(), pressed, 1, &face);

    const QRect inside = rect().adjusted(2, 2, -2, -2);
    const QPixmap image = Bitmaps::Load(CurrentImage());
    // Without a picture the bare panel stays, and no focus frame is drawn either, since its place
    // follows the picture.
    if (image.isNull())
        return;
    const QSize imageSize = image.deviceIndependentSize().toSize();
    QRect target = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, imageSize, inside);
    if (pressed)
        target.translate(m_shiftX, m_shiftY);
    painter.save();
    // Keeps a picture that is too large, or shifted by the press, off the panel's edge. The clip
    // is lifted again before the focus frame, which lies one pixel outside the picture.
    painter.setClipRect(inside);
    painter.drawPixmap(target.topLeft(), image);
    painter.restore();

    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = target.adjusted(-1, -1, 1, 1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
