#pragma once
#include "platform/SerialPort.h"
#include "platform/Stopwatch.h"

#include <functional>

/// A stopwatch that moves on by one wait slice each time the test's message pump runs, and by
/// nothing else: a read's time-out then ends after a fixed number of slices, however late a loaded
/// machine gets through them.
class SliceStopwatch : public Stopwatch {
public:
    void Start() override {
        ++starts;
        m_slices = 0;
        if (onStart)
            onStart();
    }
    double ElapsedSeconds() const override { return m_slices * SerialPort::kReadSliceMs / 1000.0; }
    /// One slice has passed; the test's pump calls this.
    void Slice() { ++m_slices; }

    int starts = 0;
    /// Runs when a read starts waiting (after it found nothing there yet).
    std::function<void()> onStart;

private:
    int m_slices = 0;
};
