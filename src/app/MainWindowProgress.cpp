/*
 * Passes a long operation's range, position and text straight on to the main dialog; Repaint only
 * asks for a paint through update(), while RepaintNow uses the dialog's own repaint call.
 */
#include "app/MainWindowProgress.h"

#include "app/MainDialog.h"
#include "ui/StatusProgressBar.h"

void MainWindowProgress::SetRange(std::int32_t low, std::int32_t high) {
    m_window.SetProgressRange(low, high);
}

void MainWindowProgress::SetPosition(std::int32_t position) {
    m_window.SetProgressPosition(position, false);
}

void MainWindowProgress::SetText(const std::string& text) {
    m_window.SetProgressText(text);
}

void MainWindowProgress::Repaint() {
    m_window.StatusBar().update();
}

void MainWindowProgress::RepaintNow() {
    m_window.RepaintStatusBar();
}
