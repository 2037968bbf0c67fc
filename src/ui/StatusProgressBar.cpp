#include "ui/StatusProgressBar.h"

#include "ui/Accessibility.h"
#include "ui/TextCodec.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <algorithm>

namespace {

Rgb ToRgb(QColor colour) {
    return {colour.red(), colour.green(), colour.blue()};
}

std::uint32_t Pack(std::int32_t lower, std::int32_t upper) {
    return (std::uint32_t(upper) << 16) | (std::uint32_t(lower) & 0xFFFF);
}

} // namespace

StatusProgressBar::StatusProgressBar(QWidget* parent) : QWidget(parent) {
    const QPalette palette = QApplication::palette();
    const QColor caption = palette.color(QPalette::Active, QPalette::Highlight);
    m_gradient = {ToRgb(caption), ToRgb(caption)};
    m_background = palette.color(QPalette::Button);
    m_textOverBar = palette.color(QPalette::Active, QPalette::HighlightedText);
    m_textOverBackground = palette.color(QPalette::ButtonText);
    // Every pixel is painted from one off-screen picture: nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Accessibility::Install();
}

std::uint32_t StatusProgressBar::ApplyRange(std::int32_t low, std::int32_t high) {
    const std::uint32_t old = Pack(m_lower, m_upper);
    if (low > high)
        std::swap(low, high);
    m_lower = low;
    m_upper = high;
    m_position = std::clamp(m_position, m_lower, m_upper);
    update();
    Accessibility::ValueChanged(*this, m_position - m_lower);
    return old;
}

std::uint32_t StatusProgressBar::SetRange32(std::int32_t low, std::int32_t high) {
    return ApplyRange(low, high);
}

std::int32_t StatusProgressBar::GetRange(bool wantLower, std::int32_t* lower, std::int32_t* upper) const {
    if (lower)
        *lower = m_lower;
    if (upper)
        *upper = m_upper;
    return wantLower ? m_lower : m_upper;
}

std::int32_t StatusProgressBar::SetPos(std::int32_t position) {
    const std::int32_t old = m_position;
    m_position = std::clamp(position, m_lower, m_upper);
    update();
    if (m_position != old)
        Accessibility::ValueChanged(*this, m_position - m_lower);
    return old;
}

void StatusProgressBar::SetText(const std::string& text) {
    SetStatusText(TextCodec::ToQt(text));
}

void StatusProgressBar::SetControlFont(const QFont& font, bool redraw) {
    setFont(font);
    if (redraw)
        repaint();
}

void StatusProgressBar::SetGradient(std::vector<Rgb> colours) {
    if (colours.empty())
        return;
    m_gradient = std::move(colours);
    update();
}

void StatusProgressBar::SetStatusText(const QString& text) {
    // An error stays marked until the next text replaces it.
    const bool changed = text != m_text || m_textShown != !text.isEmpty() || m_error;
    m_error = false;
    m_textShown = !text.isEmpty();
    m_text = text;
    TextChanged();
    if (changed)
        Accessibility::NameChanged(*this);
}

void StatusProgressBar::TextChanged() {
    // A text wider than the strip is cut at its end; the whole of it is in the tip (and the name read).
    setToolTip(m_text);
    update();
}

QString StatusProgressBar::ShownText() const {
    return QFontMetrics(font()).elidedText(m_text, Qt::ElideRight, width());
}

void StatusProgressBar::MarkError(const QString& note) {
    if (!note.isEmpty())
        m_text = m_text.isEmpty() ? note : m_text + QLatin1Char(' ') + note;
    m_textShown = !m_text.isEmpty();
    m_error = true;
    TextChanged();
    Accessibility::NameChanged(*this);
}

QColor StatusProgressBar::ErrorColour() const {
    // Red that reads on the style's own background, light or dark.
    const bool darkBackground = m_background.lightness() < 128;
    return darkBackground ? QColor(255, 120, 120) : QColor(192, 0, 0);
}

void StatusProgressBar::SetTextColours(QColor overBar, QColor overBackground) {
    m_textOverBar = overBar;
    m_textOverBackground = overBackground;
    update();
}

void StatusProgressBar::paintEvent(QPaintEvent*) {
    // Drawn off-screen and copied in one step, so the per-sector updates of a download never flicker.
    QPixmap picture(size() * devicePixelRatioF());
    picture.setDevicePixelRatio(devicePixelRatioF());
    PaintInto(picture);
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
}

QImage StatusProgressBar::Render() const {
    QImage image(size(), QImage::Format_RGB32);
    PaintInto(image);
    return image;
}

void StatusProgressBar::PaintInto(QPaintDevice& device) const {
    QPainter painter(&device);
    const QRect area = rect();
    painter.fillRect(area, m_background);

    const int barLength = BarLength(area.width(), m_position, m_lower, m_upper);
    const QRect bar(0, 0, barLength, area.height());
    if (barLength > 0) {
        painter.save();
        painter.setClipRect(bar);
        if (QPixmap::defaultDepth() < 8) {
            const Rgb first = m_gradient.front();
            painter.fillRect(bar, QColor(first.red, first.green, first.blue));
        } else {
            // The gradient spans the whole control; the bar uncovers it from the low end.
            for (const GradientBand& band : ComputeGradientBands(m_gradient, area.width())) {
                if (band.begin >= barLength)
                    break;
                painter.fillRect(QRect(band.begin, 0, band.end - band.begin, area.height()),
                                 QColor(band.colour.red, band.colour.green, band.colour.blue));
            }
        }
        painter.restore();
    }

    if (!m_textShown || m_text.isEmpty())
        return;
    painter.setFont(font());
    // Centred when it fits; a longer text would lose its beginning on both sides, so it is cut at the end.
    const QString shown = ShownText();
    painter.setClipRect(bar);
    painter.setPen(m_textOverBar);
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, shown);
    painter.setClipRect(QRect(barLength, 0, area.width() - barLength, area.height()));
    painter.setPen(m_error ? ErrorColour() : m_textOverBackground);
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, shown);
}
