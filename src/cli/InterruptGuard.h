#pragma once

/// Catches Ctrl+C and SIGTERM while a long command runs, so that it can end as if stopped by the user
/// and keep what it must (LastImage.bin, the entries imported so far).
class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    /// True once an interrupt arrived while a guard was in place.
    static bool Interrupted();

private:
    void (*m_previousInt)(int);
    void (*m_previousTerm)(int);
};
