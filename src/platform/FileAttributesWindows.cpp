#include "platform/FileAttributes.h"

#include <windows.h>

FileWriteState QueryFileWriteState(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileWriteState::Missing
                                                                              : FileWriteState::QueryFailed;
    }
    return (attributes & FILE_ATTRIBUTE_READONLY) ? FileWriteState::ReadOnly : FileWriteState::Writable;
}

bool ClearReadOnlyAttribute(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (!(attributes & FILE_ATTRIBUTE_READONLY))
        return true;
    return SetFileAttributesA(path.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY)) != 0;
}
