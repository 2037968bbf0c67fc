#pragma once
#include <chrono>

/// The high-resolution stopwatch that waiting serial reads restart and the multicart table reads.
class Stopwatch {
public:
    void Start();
    /// Seconds since the last Start.
    double ElapsedSeconds() const;

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};
