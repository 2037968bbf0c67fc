// The signal handler may only write to a pipe; the window hears of it through the event loop,
// which the jobs keep running between sectors.
#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

// Global because a signal handler receives no object; -1 means there is no pipe.
int g_signalPipe[2] = {-1, -1};
constexpr std::array<int, 2> kSignals{SIGTERM, SIGHUP};

// Only the byte's arrival counts. The write does not block, and if the pipe is full, unread bytes
// already wake the notifier.
void OnTermination(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = write(g_signalPipe[1], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> closeWindow)
    : m_closeWindow(std::move(closeWindow)) {
    // Without a pipe no handler is installed and m_notifier stays null, which tells the destructor
    // there is nothing to undo.
    if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
        // Draining the pipe merges signals that came close together into one close request; the
        // non-blocking read ends the loop once it is empty.
        char bytes[16];
        while (read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        m_closeWindow();
    });
    struct sigaction action {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    if (!m_notifier)
        return;
    // The default actions come back before the pipe closes, so no later signal writes to a closed
    // descriptor; the notifier also goes before the descriptor it watches.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (const int signal : kSignals)
        sigaction(signal, &standard, nullptr);
    m_notifier.reset();
    close(g_signalPipe[0]);
    close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
}
