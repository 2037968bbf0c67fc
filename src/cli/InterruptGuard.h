#pragma once

/// While a download or verify runs from the terminal: Ctrl+C, a termination request or the terminal
/// closing end the job as if Abort were clicked, so that LastImage.bin and its record still say what
/// was sent. One guard at a time; the previous handling comes back when it ends.
class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    /// Whether an interruption came since the last guard began.
    static bool Interrupted();
};
