#include "app/MainWindowConnectionDisplay.h"

#include "app/MainDialog.h"

void MainWindowConnectionDisplay::ShowIndicator(ConnectionIndicator indicator) {
    m_window.ShowConnectionIndicator(indicator == ConnectionIndicator::Connected);
}

void MainWindowConnectionDisplay::RepaintWindow() {
    m_window.update();
}

// The window reads the message from the link itself, so that every way to the strip shows the same text.
void MainWindowConnectionDisplay::ShowConnectionStatus(const std::string&) {
    m_window.ShowConnectionStatus();
}
