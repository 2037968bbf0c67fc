#pragma once
#include <functional>
#include <memory>

class QSocketNotifier;

/// Closes the main window as the user would when the process is asked to end (SIGTERM, or SIGHUP
/// when its terminal goes; on Windows its console closing, or the session ending): a running job
/// first ends as by Abort, so LastImage.bin and its record still say what was sent. One per process.
class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void()> closeWindow);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    std::function<void()> m_closeWindow;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
