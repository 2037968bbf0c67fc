/*
 * Keeps the status of a running job (range, position, text) and shows it on an output stream. On a
 * terminal the setters only store values and Draw composes them into a bar that overwrites the
 * previous one; elsewhere a changed text is printed at once as a line and no bar appears. A
 * repaint request waits in a flag until PaintDue runs, while RepaintNow and ShowConnectionStatus
 * draw directly.
 */
#include "cli/TerminalProgress.h"

#include "cart/CartridgeFrames.h"

#include <algorithm>
#include <cstdio>

TerminalProgress::TerminalProgress(std::ostream& stream, bool interactive, bool lineClearEscape)
    : m_stream(stream), m_interactive(interactive), m_lineClearEscape(lineClearEscape) {}

void TerminalProgress::SetRange(std::int32_t low, std::int32_t high) {
    // Ordered bounds are a precondition of the std::clamp calls here and in SetPosition, so
    // swapped arguments are put right first.
    m_low = std::min(low, high);
    m_high = std::max(low, high);
    m_position = std::clamp(m_position, m_low, m_high);
    m_rangeSet = std::chrono::steady_clock::now(); // a new job: the rate counts from here
}

void TerminalProgress::SetPosition(std::int32_t position) {
    m_position = std::clamp(position, m_low, m_high);
}

void TerminalProgress::SetText(const std::string& text) {
    m_text = text;
    // An empty text is neither printed nor remembered, so "A", "", "A" gives a single line "A".
    if (!m_interactive && !text.empty() && text != m_printed) {
        m_stream << text << '\n' << std::flush;
        m_printed = text;
    }
}

void TerminalProgress::SetTextWithNote(const std::string& text, const std::string& note) {
    if (!note.empty()) {
        if (m_interactive && m_barShown) {
            Overwrite(note); // the bar is drawn again below it
            m_stream << '\n';
            // The cursor is now on a fresh line, so the next Overwrite has no old characters to
            // blank out.
            m_shownWidth = 0;
        } else {
            m_stream << note << '\n';
        }
        m_stream << std::flush;
    }
    SetText(text);
}

void TerminalProgress::Repaint() {
    m_repaintDue = true;
}

void TerminalProgress::RepaintNow() {
    Draw();
}

void TerminalProgress::PaintDue() {
    if (m_repaintDue)
        Draw();
}

void TerminalProgress::ShowConnectionStatus(const std::string& message) {
    SetPosition(0);
    SetText(message);
    Draw();
}

void TerminalProgress::Draw() {
    // Cleared before the terminal check, so a request does not stay pending on a stream without a
    // bar.
    m_repaintDue = false;
    if (!m_interactive)
        return;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_rangeSet).count();
    const double rate = seconds > 0 ? double(BytesShown(m_position, m_low, m_high)) / seconds : 0;
    Overwrite(BarLine(m_position, m_low, m_high, rate, m_text));
    m_stream << std::flush;
    m_barShown = true;
}

void TerminalProgress::Overwrite(const std::string& line) {
    if (m_lineClearEscape) {
        m_stream << "\r\033[K" << line;
    } else {
        // Blanks over what a longer old line leaves.
        const std::size_t blanks = m_shownWidth > line.size() ? m_shownWidth - line.size() : 0;
        m_stream << '\r' << line << std::string(blanks, ' ');
    }
    // Only the new line's length counts: the blanks after it need no second erasing.
    m_shownWidth = line.size();
}

void TerminalProgress::Finish() {
    if (m_interactive) {
        if (m_barShown)
            Overwrite(m_text);
        else
            m_stream << m_text;
        m_stream << '\n' << std::flush;
    } else if (m_text != m_printed) {
        m_stream << m_text << '\n' << std::flush;
    }
}

std::int64_t TerminalProgress::BytesShown(std::int32_t position, std::int32_t low, std::int32_t high) {
    // The download puts the position on the last byte of the sector it sends (the window's bar is
    // drawn that way); its text counts that sector whole, and so does the figure.
    const std::int64_t bytes = std::int64_t(position) - low;
    const std::int64_t sector = std::int64_t(CartridgeFrames::kSectorSize);
    // Rounds up to whole sectors, then caps at the range. With 128-byte sectors, position 127
    // counts as 128 and position 0 as 0; in a range of 0 to 100, position 100 rounds to 128 and is
    // capped to 100.
    return std::min((bytes + sector - 1) / sector * sector, std::int64_t(high) - low);
}

std::string TerminalProgress::BarLine(std::int32_t position, std::int32_t low, std::int32_t high,
                                      double bytesPerSecond, const std::string& text) {
    constexpr int kCells = 40;
    const std::int64_t bytes = BytesShown(position, low, high);
    // An empty range gives an empty bar instead of a division by zero. 1024 of 4096 bytes is a
    // share of 0.25 and fills 10 cells.
    const double share = high > low ? double(bytes) / double(high - low) : 0.0;
    const int filled = std::clamp(int(share * kCells), 0, kCells);
    char numbers[120];
    std::snprintf(numbers, sizeof numbers, "] %ld/%ld bytes  %.1f KiB/s  ", long(bytes), long(high - low),
                  bytesPerSecond / 1024.0);
    return "[" + std::string(std::size_t(filled), '#') + std::string(std::size_t(kCells - filled), '.') +
           numbers + text;
}
