/*
 * Stores Incremental Download in the shared settings first and then tells whichever listeners are
 * set.
 */
#include "shell/JobOptions.h"

void JobOptions::SetIncrementalDownload(bool on) {
    m_settings.incrementalDownload = on ? 1 : 0;
    if (m_listener)
        m_listener(on);
}

void JobOptions::SwitchIncrementalDownloadOff() {
    // Read before the setter below overwrites it, because the verify listener is told the old
    // state.
    const bool wasOn = IncrementalDownload();
    SetIncrementalDownload(false);
    if (m_verifyListener)
        m_verifyListener(wasOn);
}
