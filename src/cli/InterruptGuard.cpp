/*
 * Turns signals into a flag that a long job can poll: the constructor installs the handling, the
 * destructor restores what was there before.
 */
#include "cli/InterruptGuard.h"

#include <csignal>

namespace {

// The signal handler can reach nothing else.
volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) {
    g_interrupted = 1;
}

} // namespace

InterruptGuard::InterruptGuard() {
    // Cleared before the handlers go in, so that an interrupt left from an earlier guard does not
    // end this job.
    g_interrupted = 0;
    struct sigaction interrupt {};
    interrupt.sa_handler = OnInterrupt;
    sigemptyset(&interrupt.sa_mask);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], kSignals[i] == SIGPIPE ? &ignore : &interrupt, &m_previous[i]);
}

InterruptGuard::~InterruptGuard() {
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &m_previous[i], nullptr);
}

bool InterruptGuard::Interrupted() {
    return g_interrupted != 0;
}
