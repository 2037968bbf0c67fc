/*
 * Forwards what the cartridge link reports to the main dialog, reducing the indicator to a
 * connected-or-not flag and keeping no state of its own.
 */
#include "app/MainWindowConnectionDisplay.h"

#include "app/MainDialog.h"

void MainWindowConnectionDisplay::ShowIndicator(ConnectionIndicator indicator) {
    m_window.ShowConnectionIndicator(indicator == ConnectionIndicator::Connected);
}

void MainWindowConnectionDisplay::RepaintWindow() {
    m_window.update();
}

void MainWindowConnectionDisplay::ShowConnectionStatus(const std::string& message) {
    m_window.ShowConnectionStatus(message);
}
