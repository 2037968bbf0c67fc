#pragma once
#include "cart/InfoWriteBack.h"

/// Counts the write-backs before downloads.
class FakeWriteBack : public InfoWriteBack {
public:
    bool DatabaseWritable() const override { return writable; }
    void WriteInfoToDatabase() override { ++writes; }

    bool writable = true;
    int writes = 0;
};
