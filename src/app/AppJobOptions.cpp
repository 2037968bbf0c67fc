/*
 * Reads the job options from the shared settings at each call, so changes show at once, but
 * switches incremental download off through the window.
 */
#include "app/AppJobOptions.h"

#include "shell/AppSettings.h"
#include "app/MainDialog.h"

bool AppJobOptions::IncrementalDownload() const {
    return m_settings.incrementalDownload != 0;
}

bool AppJobOptions::AutoVerify() const {
    return m_settings.autoVerify != 0;
}

int AppJobOptions::RetryCount() const {
    return m_settings.retryCount;
}

void AppJobOptions::SwitchIncrementalDownloadOff() {
    m_window.SetIncrementalDownload(false);
}
