/*
 * Opens a disk file and reads it through a handle that the object owns, kept as an integer so that
 * the class needs no Windows types. System errors are turned into errno values for FileError. The
 * destructor does not run when the constructor throws, so a refused handle is closed before the
 * throw.
 */
#include "platform/RegularFile.h"

#include "platform/FileError.h"

#include <algorithm>
#include <cerrno>
#include <windows.h>

RegularFile::RegularFile(const std::string& path) : m_path(path) {
    // Backup semantics let a folder open, so that it is named as a folder below.
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        throw FileError::FromErrno(path, error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                                             ? ENOENT
                                         : error == ERROR_ACCESS_DENIED ? EACCES
                                                                        : EIO);
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool isDisk = GetFileType(handle) == FILE_TYPE_DISK;
    // Only a disk handle is queried. A pipe or device leaves known false and is reported as not
    // regular, while a folder is known and gets EISDIR.
    const bool known = isDisk && GetFileInformationByHandle(handle, &information);
    if (!known || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(handle);
        if (known)
            throw FileError::FromErrno(path, EISDIR);
        throw FileError(path, kNotRegularCause);
    }
    m_handle = reinterpret_cast<std::intptr_t>(handle);
}

RegularFile::~RegularFile() {
    CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

std::size_t RegularFile::Read(std::span<std::uint8_t> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        // ReadFile takes a 32-bit count, so a larger buffer is filled in pieces of at most 1 GiB.
        const DWORD piece = DWORD(std::min<std::size_t>(buffer.size() - done, 1u << 30));
        DWORD count = 0;
        if (!ReadFile(reinterpret_cast<HANDLE>(m_handle), buffer.data() + done, piece, &count, nullptr))
            throw FileError::FromErrno(m_path, EIO);
        // A successful read of zero bytes marks the end of the file.
        if (count == 0)
            break;
        done += count;
    }
    return done;
}
