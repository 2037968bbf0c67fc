/*
 * Creates a file exclusively and remembers its device and inode numbers, so that a later removal
 * unlinks the path only while it shows the same pair.
 */
#include "platform/CreatedFile.h"

#include "platform/FileError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CreatedFile::CreatedFile(std::string path) : m_path(std::move(path)) {
    // O_EXCL also refuses a link, even one that points nowhere.
    const int fd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        throw FileError::FromErrno(m_path, errno);
    struct stat status {};
    fstat(fd, &status);
    close(fd);
    m_device = std::uint64_t(status.st_dev);
    m_inode = std::uint64_t(status.st_ino);
}

void CreatedFile::RemoveIfStillOurs() {
    struct stat status {};
    // lstat looks at a link itself, so a link put at the path since then has its own inode and
    // stays.
    if (lstat(m_path.c_str(), &status) != 0)
        return;
    if (std::uint64_t(status.st_dev) == m_device && std::uint64_t(status.st_ino) == m_inode)
        unlink(m_path.c_str());
}
