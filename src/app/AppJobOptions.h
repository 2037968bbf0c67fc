#pragma once
#include "cart/JobOptionsPort.h"

class MainDialog;
struct AppSettings;

/// The download and verify options as the main window keeps them (settings, menu check marks, check box
/// 1060).
class AppJobOptions : public JobOptionsPort {
public:
    AppJobOptions(AppSettings& settings, MainDialog& window) : m_settings(settings), m_window(window) {}

    bool IncrementalDownload() const override;
    bool AutoVerify() const override;
    int RetryCount() const override;
    void SwitchIncrementalDownloadOff() override;

private:
    AppSettings& m_settings;
    MainDialog& m_window;
};
