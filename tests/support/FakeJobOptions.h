/*
 * Answers the jobs' option queries from public fields; switching incremental download off changes
 * the same field, so later queries see it.
 */
#pragma once
#include "cart/JobOptionsSource.h"

/// The options as plain values.
class FakeJobOptions : public JobOptionsSource {
public:
    bool IncrementalDownload() const override { return incremental; }
    bool AutoVerify() const override { return autoVerify; }
    int RetryCount() const override { return retryCount; }
    void SwitchIncrementalDownloadOff() override { incremental = false; }

    bool incremental = false;
    bool autoVerify = false;
    int retryCount = 0;
};
