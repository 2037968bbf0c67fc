/*
 * Measures seconds on the steady clock, so system time changes cannot distort them.
 */
#include "platform/Stopwatch.h"

void Stopwatch::Start() {
    m_start = std::chrono::steady_clock::now();
}

double Stopwatch::ElapsedSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}
