#include "platform/FileAttributes.h"

#include <cerrno>
#include <fcntl.h>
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

ReadOnlyClearing ClearReadOnlyAttribute(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return ReadOnlyClearing::Failed;
    if (status.st_mode & S_IWUSR)
        return ReadOnlyClearing::AlreadyWritable;
    // chmod leaves the access and modification times as they are.
    if (chmod(path.c_str(), (status.st_mode & 07777) | S_IWUSR) != 0)
        return ReadOnlyClearing::Failed;
    return ReadOnlyClearing::Cleared;
}

bool RestoreReadOnlyAttribute(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return false;
    return chmod(path.c_str(), (status.st_mode & 07777) & ~mode_t(S_IWUSR)) == 0;
}

bool LockedByAnotherProcess(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A write lock over the whole file conflicts with every lock another process holds on it.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool locked = fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    close(fd);
    return locked;
}
