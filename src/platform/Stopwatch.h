#pragma once
#include <chrono>

/// The high-resolution stopwatch that waiting serial reads restart and the multicart table reads.
/// Virtual, so that a test can run the reads' time-outs on wait slices it counts itself.
class Stopwatch {
public:
    virtual ~Stopwatch() = default;
    virtual void Start();
    /// Seconds since the last Start.
    virtual double ElapsedSeconds() const;

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};
