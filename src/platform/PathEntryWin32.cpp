/*
 * Classifies a path by its attributes, then opens a regular file briefly to complete its identity.
 * When that open or its query fails, device and inode stay 0 and the entry still carries size and
 * time.
 */
#include "platform/PathEntry.h"

#include <windows.h>

PathEntry InspectPathEntry(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        return {error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathEntryKind::Missing
                                                                               : PathEntryKind::Other,
                {}};
    }
    // Tested before the directory flag, because a link to a folder carries both attributes.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return {PathEntryKind::Link, {}};
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return {PathEntryKind::Other, {}};
    FileIdentity identity;
    // The high half is widened before the shift; shifted as 32 bits it would be lost.
    identity.size = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    identity.modified = std::int64_t((std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                     data.ftLastWriteTime.dwLowDateTime);
    // Access 0 asks only for metadata, and full sharing allows for others who are reading, writing
    // or deleting the file.
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION information{};
        if (GetFileInformationByHandle(file, &information)) {
            identity.device = information.dwVolumeSerialNumber;
            identity.inode = (std::uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
        }
        CloseHandle(file);
    }
    return {PathEntryKind::RegularFile, identity};
}
