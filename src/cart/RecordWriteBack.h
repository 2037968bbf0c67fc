#pragma once

/// The ROM information write-back that the Download button runs before the download.
class RecordWriteBack {
public:
    virtual ~RecordWriteBack() = default;

    /// Whether the ROM database is open and writable.
    virtual bool DatabaseWritable() const = 0;
    /// Stores the current record under its fingerprint ("Data stored.", or a database error reported).
    virtual void WriteInfoToDatabase() = 0;
};
