#pragma once
#include "cart/ConnectionPort.h"

class MainDialog;

/// Shows what the cartridge link found on the main window: its indicators and its status strip.
class MainWindowConnectionDisplay : public ConnectionPort {
public:
    explicit MainWindowConnectionDisplay(MainDialog& window) : m_window(window) {}

    void ShowIndicator(ConnectionIndicator indicator) override;
    void RepaintWindow() override;
    void ShowConnectionStatus(const std::string& message) override;

private:
    MainDialog& m_window;
};
