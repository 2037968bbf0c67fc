#pragma once
#include <string>

/// Whether a file exists and whether the system may write it.
enum class FileWriteState {
    Missing,     ///< there is no such file
    Writable,    ///< the file and its folder may be written
    ReadOnly,    ///< the file exists but cannot be written (its attribute, its rights or the medium)
    QueryFailed, ///< asking about the file failed for another reason
};

/// Asks the file system about the file at path; never fails.
FileWriteState QueryFileWriteState(const std::string& path);

/// What ClearReadOnlyAttribute did.
enum class ReadOnlyClearing { AlreadyWritable, Cleared, Failed };

/// Removes the file's read-only attribute, keeping its other attributes and its time stamps.
ReadOnlyClearing ClearReadOnlyAttribute(const std::string& path);

/// Gives the file back the read-only attribute that ClearReadOnlyAttribute removed; false on failure.
bool RestoreReadOnlyAttribute(const std::string& path);

/// Whether another process holds a lock on the file (a reader or writer of a database has it open).
bool LockedByAnotherProcess(const std::string& path);
