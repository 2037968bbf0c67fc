#pragma once
#include "cart/JobOptionsSource.h"
#include "shell/AppSettings.h"

#include <functional>

/// The window's job options, over the settings: Incremental Download, Auto verify after download and
/// the retry count. Whoever shows Incremental Download (the menu's check mark, the ROM page's check
/// box) follows it through the listener, also when a verify error switches it off.
class JobOptions : public JobOptionsSource {
public:
    explicit JobOptions(AppSettings& settings) : m_settings(settings) {}

    bool IncrementalDownload() const override { return m_settings.incrementalDownload != 0; }
    bool AutoVerify() const override { return m_settings.autoVerify != 0; }
    int RetryCount() const override { return m_settings.retryCount; }
    /// The verify's error: the option goes off; the listener hears whether it was on.
    void SwitchIncrementalDownloadOff() override;

    void SetIncrementalDownload(bool on);
    /// Called with the new state at every change of Incremental Download.
    void OnIncrementalDownloadChanged(std::function<void(bool)> listener) {
        m_listener = std::move(listener);
    }
    /// Called when a verify error switches Incremental Download off, with whether it was on.
    void OnSwitchedOffByVerify(std::function<void(bool)> listener) { m_verifyListener = std::move(listener); }

private:
    AppSettings& m_settings;
    std::function<void(bool)> m_listener;
    std::function<void(bool)> m_verifyListener;
};
