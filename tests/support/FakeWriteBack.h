/*
 * Lets a test choose whether the database counts as writable and count the writes asked for.
 */
#pragma once
#include "cart/RecordWriteBack.h"

/// Counts the write-backs before downloads.
class FakeWriteBack : public RecordWriteBack {
public:
    bool DatabaseWritable() const override { return writable; }
    void WriteInfoToDatabase() override { ++writes; }

    bool writable = true;
    int writes = 0;
};
