/*
 * Scales dialog units by two base sizes measured once from the font, rounding to whole pixels.
 */
#include "ui/DialogUnits.h"

#include <QFontMetrics>

namespace {

int MulDiv(int value, int numerator, int denominator) {
    // Integer division truncates, so half the denominator is added first with the value's sign: 5
    // units at base 6 over 4 give (30 + 2) / 4 = 8, and -5 give -8.
    return (value * numerator + (value >= 0 ? denominator / 2 : -denominator / 2)) / denominator;
}

} // namespace

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // The average width is measured over the 52 letters, as dialog templates have always done it.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    m_baseX = std::max(1, (metrics.horizontalAdvance(letters) / 26 + 1) / 2);
    m_baseY = std::max(1, metrics.height());
}

int DialogUnits::X(int units) const {
    return MulDiv(units, m_baseX, 4);
}

int DialogUnits::Y(int units) const {
    return MulDiv(units, m_baseY, 8);
}

QRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
    return QRect(X(x), Y(y), X(width), Y(height));
}
