#pragma once
#include <signal.h>

#include <array>

/// While a long command runs: SIGINT, SIGTERM and SIGHUP end it as if stopped by the user, so that it
/// keeps what it must (LastImage.bin and its record, the entries imported so far); SIGPIPE is ignored,
/// since an output nobody reads any more (`| head`) is no reason to lose that.
class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    /// True once an interrupt arrived while a guard was in place.
    static bool Interrupted();

private:
    static constexpr std::array<int, 4> kSignals{SIGINT, SIGTERM, SIGHUP, SIGPIPE};
    std::array<struct sigaction, kSignals.size()> m_previous{};
};
