#include "platform/FileAttributes.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t separator = path.rfind('/');
    if (separator == std::string::npos)
        return ".";
    return separator == 0 ? "/" : path.substr(0, separator);
}

bool WriteDenied(int errorNumber) {
    return errorNumber == EACCES || errorNumber == EROFS || errorNumber == EPERM;
}

} // namespace

FileWriteState QueryFileWriteState(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? FileWriteState::Missing : FileWriteState::QueryFailed;
    if (access(path.c_str(), W_OK) != 0)
        return WriteDenied(errno) ? FileWriteState::ReadOnly : FileWriteState::QueryFailed;
    // Every write also needs its journal beside the file, so a folder that cannot be written
    // makes the database as read-only as the file's own rights would.
    if (access(FolderOf(path).c_str(), W_OK) != 0)
        return WriteDenied(errno) ? FileWriteState::ReadOnly : FileWriteState::QueryFailed;
    return FileWriteState::Writable;
}

bool ClearReadOnlyAttribute(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return false;
    if (status.st_mode & S_IWUSR)
        return true;
    // chmod leaves the access and modification times as they are.
    return chmod(path.c_str(), (status.st_mode & 07777) | S_IWUSR) == 0;
}
