/*
 * Answers questions about a file's write state from its attributes, and switches the read-only
 * attribute off and on again. Whether the file is in use is found by trying to open it without
 * sharing.
 */
#include "platform/FileAttributes.h"

#include <windows.h>

FileWriteState QueryFileWriteState(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // A missing folder on the way counts as a missing file too.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileWriteState::Missing
                                                                              : FileWriteState::QueryFailed;
    }
    return (attributes & FILE_ATTRIBUTE_READONLY) ? FileWriteState::ReadOnly : FileWriteState::Writable;
}

ReadOnlyClearing ClearReadOnlyAttribute(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return ReadOnlyClearing::Failed;
    // The failure value has the read-only bit set as well, so it must be ruled out before this
    // test.
    if (!(attributes & FILE_ATTRIBUTE_READONLY))
        return ReadOnlyClearing::AlreadyWritable;
    if (SetFileAttributesA(path.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY)) == 0)
        return ReadOnlyClearing::Failed;
    return ReadOnlyClearing::Cleared;
}

bool RestoreReadOnlyAttribute(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           SetFileAttributesA(path.c_str(), attributes | FILE_ATTRIBUTE_READONLY) != 0;
}

bool LockedByAnotherProcess(const std::string& path) {
    // Opening without sharing fails while any other process has the file open.
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Other failures, such as a missing file or denied access, do not count as a lock.
    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(handle);
    return false;
}
