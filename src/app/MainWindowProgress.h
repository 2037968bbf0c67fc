#pragma once
#include "ports/ProgressPort.h"

class MainDialog;

/// The main window's status strip as the long operations drive it.
class MainWindowProgress : public ProgressPort {
public:
    explicit MainWindowProgress(MainDialog& window) : m_window(window) {}

    void SetRange(std::int32_t low, std::int32_t high) override;
    void SetPosition(std::int32_t position) override;
    void SetText(const std::string& text) override;
    void Repaint() override;
    void RepaintNow() override;

private:
    MainDialog& m_window;
};
