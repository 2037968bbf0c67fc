// SIGINT, SIGTERM and SIGHUP end the job as an abort; SIGPIPE is ignored, since an output nobody
// reads any more (`| head`) is no reason to lose the record of what was sent.
#include "cli/InterruptGuard.h"

#include <array>
#include <csignal>
#include <signal.h>

namespace {

// The signal handler can reach nothing else.
volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) {
    g_interrupted = 1;
}

constexpr std::array<int, 4> kSignals{SIGINT, SIGTERM, SIGHUP, SIGPIPE};
std::array<struct sigaction, kSignals.size()> g_previous{};

} // namespace

InterruptGuard::InterruptGuard() {
    g_interrupted = 0;
    struct sigaction interrupt {};
    interrupt.sa_handler = OnInterrupt;
    sigemptyset(&interrupt.sa_mask);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], kSignals[i] == SIGPIPE ? &ignore : &interrupt, &g_previous[i]);
}

InterruptGuard::~InterruptGuard() {
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
}

bool InterruptGuard::Interrupted() {
    return g_interrupted != 0;
}
