#pragma once
#include "cart/ConnectionView.h"
#include "ports/ProgressSink.h"

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

/// The status strip on a terminal: a bar with bytes and rate when the stream is one, otherwise one
/// line per change of the status text. The bar is redrawn in place: after a carriage return, the
/// rest of the old line is cleared with ESC [ K, or overwritten with blanks where the terminal
/// does not take that sequence (an older Windows console). As in a window, Repaint only marks the
/// bar as due: the message pump paints it (PaintDue), so a text set after the repaint request is
/// shown with its position; RepaintNow draws at once.
class TerminalProgress : public ProgressSink, public ConnectionView {
public:
    TerminalProgress(std::ostream& stream, bool interactive, bool lineClearEscape = true);

    void SetRange(std::int32_t low, std::int32_t high) override;
    void SetPosition(std::int32_t position) override;
    void SetText(const std::string& text) override;
    /// The note on a line of its own before the text, so that the text stays the last line.
    void SetTextWithNote(const std::string& text, const std::string& note) override;
    void Repaint() override;
    void RepaintNow() override;

    void ShowIndicator(ConnectionIndicator) override {}
    void RepaintWindow() override {}
    void ShowConnectionStatus(const std::string& message) override;

    /// Draws the bar when a Repaint asked for it since it was last drawn; the terminal's message pump.
    void PaintDue();

    /// The status text shown last.
    const std::string& Text() const { return m_text; }
    /// Ends the output with the status text on a line of its own.
    void Finish();

    /// The bytes the bar counts at position: whole sectors, at most the range.
    static std::int64_t BytesShown(std::int32_t position, std::int32_t low, std::int32_t high);
    /// The bar's line: "[####....] 1024/4096 bytes  11.2 KiB/s  text", 40 cells wide.
    static std::string BarLine(std::int32_t position, std::int32_t low, std::int32_t high,
                               double bytesPerSecond, const std::string& text);

private:
    void Draw();
    /// Returns to the line's start and prints line over what was there.
    void Overwrite(const std::string& line);

    std::ostream& m_stream;
    bool m_interactive;
    bool m_lineClearEscape;
    std::size_t m_shownWidth = 0; ///< characters of the bar's line on the terminal
    std::int32_t m_low = 0;
    std::int32_t m_high = 100;
    std::int32_t m_position = 0;
    std::string m_text;
    std::string m_printed; ///< the text of the last line printed (not interactive)
    bool m_barShown = false;
    bool m_repaintDue = false; ///< a Repaint waits for the message pump
    std::chrono::steady_clock::time_point m_rangeSet = std::chrono::steady_clock::now();
};
