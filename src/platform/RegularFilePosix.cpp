/*
 * Opens a regular file and reads it through a descriptor that the object owns. The type is checked
 * on the open descriptor, not on the path, so the file checked is the one read. A throwing
 * constructor runs no destructor, so each failure after the open closes the descriptor itself.
 */
#include "platform/RegularFile.h"

#include "platform/FileError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFile::RegularFile(const std::string& path) : m_path(path) {
    // Without O_NONBLOCK the open of a FIFO waits for a writer that may never come.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw FileError::FromErrno(path, errno);
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        // Saved first, because close may change errno.
        const int error = errno;
        close(fd);
        throw FileError::FromErrno(path, error);
    }
    if (!S_ISREG(status.st_mode)) {
        close(fd);
        if (S_ISDIR(status.st_mode))
            throw FileError::FromErrno(path, EISDIR);
        throw FileError(path, kNotRegularCause);
    }
    // The flag was needed only for the open; reads use normal blocking mode.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_handle = fd;
}

RegularFile::~RegularFile() {
    close(int(m_handle));
}

std::size_t RegularFile::Read(std::span<std::uint8_t> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t count = read(int(m_handle), buffer.data() + done, buffer.size() - done);
        // A signal interrupted the read before it delivered data, so repeating it loses nothing.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw FileError::FromErrno(m_path, errno);
        if (count == 0)
            break;
        done += std::size_t(count);
    }
    return done;
}
