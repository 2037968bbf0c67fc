#pragma once
#include "ports/ProgressSink.h"
#include "shell/GradientBands.h"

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
    /// What the bar-colour request answers: the colours are never the system's defaults after it.
    static constexpr std::uint32_t kDefaultColourMarker = 0xFF000000;

    explicit StatusProgressBar(QWidget* parent = nullptr);

    /// 16-bit bounds, swapped when low > high; answers the old range, upper in the high 16 bits.
    std::uint32_t SetRange16(std::uint16_t low, std::uint16_t high);
    /// 32-bit bounds, swapped when low > high; answers the old range packed like SetRange16.
    std::uint32_t SetRange32(std::int32_t low, std::int32_t high);
    /// The lower bound when wantLower, else the upper; fills lower/upper when given.
    std::int32_t GetRange(bool wantLower, std::int32_t* lower = nullptr, std::int32_t* upper = nullptr) const;
    /// Each answers the old value; positions are clamped into the range.
    std::int32_t SetPos(std::int32_t position);
    std::int32_t DeltaPosition(std::int32_t delta);
    std::int32_t SetStep(std::int32_t step);
    std::int32_t StepIt();
    std::int32_t Position() const { return m_position; }

    /// Colours as 0x00BBGGRR; second 0 means the first colour twice. Takes effect at the next repaint.
    std::uint32_t SetBarColour(std::uint32_t first, std::uint32_t second);

    /// The window text: stored and measured, but shown only through SetStatusText.
    void SetWindowText(const QString& text);
    QString WindowText() const { return m_text; }
    int WindowTextLength() const { return int(m_text.size()); }

    void SetControlFont(const QFont& font, bool redraw);
    QFont ControlFont() const { return font(); }

    /// The two operations the main window calls directly.
    void SetGradient(std::vector<Rgb> colours);
    /// Shows the text; an empty text switches the text off.
    void SetStatusText(const QString& text);

    /// The text shown is an error: drawn in the error colour (and read as one) until the next text;
    /// a note is added after it.
    void MarkError(const QString& note = {});
    bool ShowsError() const { return m_error; }
    /// The colour of an error's text over the background.
    QColor ErrorColour() const;

    void SetBackgroundColour(QColor colour);
    void SetTextColours(QColor overBar, QColor overBackground);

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
    void PaintInto(QPaintDevice& device) const;

    std::int32_t m_lower = 0;
    std::int32_t m_upper = 100;
    std::int32_t m_position = 0;
    std::int32_t m_step = 10;
    std::vector<Rgb> m_gradient;
    QColor m_background;
    QColor m_textOverBar;
    QColor m_textOverBackground;
    QString m_text;
    bool m_textShown = false;
    bool m_error = false;
};
