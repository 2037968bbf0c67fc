#pragma once

/// The options the download and verify jobs read, and the one change the verify makes to them.
class JobOptionsSource {
public:
    virtual ~JobOptionsSource() = default;

    /// Skip sectors equal to LastImageBuffer (setting IncrementalDownload).
    virtual bool IncrementalDownload() const = 0;
    /// Run the verify when a download has finished (setting AutoVerify).
    virtual bool AutoVerify() const = 0;
    /// How many further downloads a click runs when the verify finds differing data, 0 to 3.
    virtual int RetryCount() const = 0;
    /// After a verify error: the option off and the check mark of menu command 154 removed.
    virtual void SwitchIncrementalDownloadOff() = 0;
};
