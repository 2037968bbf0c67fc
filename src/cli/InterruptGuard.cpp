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
    g_interrupted = 0;
    m_previousInt = std::signal(SIGINT, OnInterrupt);
    m_previousTerm = std::signal(SIGTERM, OnInterrupt);
}

InterruptGuard::~InterruptGuard() {
    std::signal(SIGINT, m_previousInt);
    std::signal(SIGTERM, m_previousTerm);
}

bool InterruptGuard::Interrupted() {
    return g_interrupted != 0;
}
