/*
 * Creates a file exclusively and notes its volume serial number and file index, which together
 * identify it. Removal opens whatever stands at the path now and deletes it only if both numbers
 * match.
 */
#include "platform/CreatedFile.h"

#include "platform/FileError.h"

#include <cerrno>
#include <windows.h>

CreatedFile::CreatedFile(std::string path) : m_path(std::move(path)) {
    HANDLE handle =
        CreateFileA(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw FileError::FromErrno(m_path, GetLastError() == ERROR_FILE_EXISTS ? EEXIST : EACCES);
    BY_HANDLE_FILE_INFORMATION information{};
    GetFileInformationByHandle(handle, &information);
    CloseHandle(handle);
    m_device = information.dwVolumeSerialNumber;
    // The index comes in two 32-bit halves: high 1 and low 2 give 0x100000002.
    m_inode = (std::uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
}

void CreatedFile::RemoveIfStillOurs() {
    // Access 0 is enough to ask for the file's identity without reading or writing it.
    HANDLE handle = CreateFileA(m_path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(handle, &information);
    CloseHandle(handle);
    const std::uint64_t index = (std::uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    // After a failed query the numbers are only zeros, so they must not be compared.
    if (known && information.dwVolumeSerialNumber == m_device && index == m_inode)
        DeleteFileA(m_path.c_str());
}
