#include "platform/AtomicFileReplace.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t count = write(fd, content.data(), content.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        content.remove_prefix(std::size_t(count));
    }
    return true;
}

} // namespace

std::string LinkTarget(const std::string& path) {
    std::filesystem::path current(path);
    std::error_code error;
    // As many links as the system itself follows before it gives up.
    for (int step = 0; step < 40 && std::filesystem::is_symlink(current, error); ++step) {
        const std::filesystem::path target = std::filesystem::read_symlink(current, error);
        if (error)
            break;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current.string();
}

bool ReplaceFileAtomically(const std::string& path, std::string_view content, std::string& cause) {
    const std::string target = LinkTarget(path);
    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;

    static std::atomic<unsigned> counter{0};
    const std::string temporary =
        target + ".new-" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        cause = std::strerror(errno);
        return false;
    }
    bool written = WriteAll(fd, content) && (!exists || fchmod(fd, existing.st_mode & 07777) == 0);
    // The new content must be on the disk before the rename makes it the file.
    written = written && fsync(fd) == 0;
    const int error = errno;
    written = close(fd) == 0 && written;
    if (written && rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    cause = std::strerror(written ? errno : error);
    unlink(temporary.c_str());
    return false;
}
