#pragma once
#include "cart/WriteBackPort.h"

/// Counts the write-backs before downloads.
class FakeWriteBack : public WriteBackPort {
public:
    bool DatabaseWritable() const override { return writable; }
    void WriteInfoToDatabase() override { ++writes; }

    bool writable = true;
    int writes = 0;
};
