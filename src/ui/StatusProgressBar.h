#pragma once
#include "ports/ProgressSink.h"
#include "ui/GradientBands.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

/// The main window's status strip: a progress bar that paints its bar as a colour gradient and a line
/// of status text over it, in one colour over the bar and another over the background. The long
/// operations drive it as their progress port.
class StatusProgressBar : public QWidget, public ProgressSink {
public:
    explicit StatusProgressBar(QWidget* parent = nullptr);

    /// 32-bit bounds, swapped when low > high; answers the old range, upper in the high 16 bits.
    std::uint32_t SetRange32(std::int32_t low, std::int32_t high);
    /// The lower bound when wantLower, else the upper; fills lower/upper when given.
    std::int32_t GetRange(bool wantLower, std::int32_t* lower = nullptr, std::int32_t* upper = nullptr) const;
    /// Answers the old value; the position is clamped into the range.
    std::int32_t SetPos(std::int32_t position);
    std::int32_t Position() const { return m_position; }

    /// The text the strip holds (shown or not).
    QString WindowText() const { return m_text; }
    /// The text as drawn: cut at its end with an ellipsis where the strip is too narrow for it.
    QString ShownText() const;

    void SetControlFont(const QFont& font, bool redraw);

    /// The two operations the main window calls directly.
    void SetGradient(std::vector<Rgb> colours);
    /// Shows the text; an empty text switches the text off.
    void SetStatusText(const QString& text);

    void SetTextColours(QColor overBar, QColor overBackground);
    /// The text shown is an error: drawn in the error colour (and read as one) until the next text;
    /// a note is added after it.
    void MarkError(const QString& note = {});
    bool ShowsError() const { return m_error; }
    /// The colour of an error's text over the background.
    QColor ErrorColour() const;

    bool TextShown() const { return m_textShown; }
    const std::vector<Rgb>& Gradient() const { return m_gradient; }
    QColor TextColourOverBar() const { return m_textOverBar; }
    QColor TextColourOverBackground() const { return m_textOverBackground; }

    // The progress port: the range, the position and the text as above; Repaint invalidates with erasing,
    // RepaintNow paints at once.
    void SetRange(std::int32_t low, std::int32_t high) override { SetRange32(low, high); }
    void SetPosition(std::int32_t position) override { SetPos(position); }
    void SetText(const std::string& text) override;
    void Repaint() override { update(); }
    void RepaintNow() override { repaint(); }

    /// The picture of the control as it paints itself.
    QImage Render() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t ApplyRange(std::int32_t low, std::int32_t high);
    void TextChanged();
    void PaintInto(QPaintDevice& device) const;

    std::int32_t m_lower = 0;
    std::int32_t m_upper = 100;
    std::int32_t m_position = 0;
    std::vector<Rgb> m_gradient;
    QColor m_background;
    QColor m_textOverBar;
    QColor m_textOverBackground;
    QString m_text;
    bool m_textShown = false;
    bool m_error = false;
};
