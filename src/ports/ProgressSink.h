#pragma once
#include <cstdint>
#include <string>

/// The status strip of the main window as long operations drive it; the window, the CLI and the
/// tests implement it.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;

    /// Bounds of the bar; the jobs use 0 to the number of bytes of the image.
    virtual void SetRange(std::int32_t low, std::int32_t high) = 0;
    /// Moves the bar (clamped into the range) and leaves the repaint to the caller.
    virtual void SetPosition(std::int32_t position) = 0;
    /// Shows the text centred on the bar (custom-text mode); an empty text removes it.
    virtual void SetText(const std::string& text) = 0;
    /// A job's final text with a note on how it went beside it (an incremental download: how many
    /// sectors went over the line); the strip shows the note after the text.
    virtual void SetTextWithNote(const std::string& text, const std::string& note) {
        SetText(note.empty() ? text : text + "  " + note);
    }
    /// Invalidates the bar with erasing; it is painted when the window system gets to it.
    virtual void Repaint() = 0;
    /// Invalidates, erases and paints the bar now, for loops that do not return to the window system.
    virtual void RepaintNow() = 0;
};
