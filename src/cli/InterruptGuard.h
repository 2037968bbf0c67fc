#pragma once

/// While a long command runs from the terminal (a download, a verify, an import): Ctrl+C, a
/// termination request or the terminal closing end it as if stopped by the user, so that it keeps
/// what it must (LastImage.bin and its record, the entries imported so far). One guard at a time;
/// the previous handling comes back when it ends.
class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    /// True once an interrupt arrived while a guard was in place.
    static bool Interrupted();
};
