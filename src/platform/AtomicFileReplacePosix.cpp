#include "platform/AtomicFileReplace.h"

#include "platform/TemporaryFileName.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kAttempts = 16;

bool WriteAll(int fd, std::span<const std::uint8_t> content) {
    while (!content.empty()) {
        const ssize_t count = write(fd, content.data(), content.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            if (count == 0)
                errno = EIO;
            return false;
        }
        content = content.subspan(std::size_t(count));
    }
    return true;
}

std::uint32_t UniqueNumber() {
    static std::atomic<std::uint32_t> counter{std::random_device()()};
    // Spread so that two runs that started with near numbers do not walk into each other's names.
    return counter.fetch_add(0x9E3779B9u);
}

bool ProcessHasEnded(std::uint64_t pid) {
    if (pid == 0 || pid > std::uint64_t(INT32_MAX))
        return true;
    return kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// What a killed run of ours left beside the file: a regular file of this user under one of our
// temporary names whose process is gone. A link, someone else's file or a run still writing stays.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return;
    const std::uint64_t self = std::uint64_t(getpid());
    while (const dirent* entry = readdir(listing)) {
        const std::optional<std::uint64_t> writer = TemporaryFileWriter(entry->d_name, name);
        if (!writer || *writer == self || (*writer != 0 && !ProcessHasEnded(*writer)))
            continue;
        struct stat status {};
        if (fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_uid == geteuid())
            unlinkat(dirfd(listing), entry->d_name, 0);
    }
    closedir(listing);
}

void FlushFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems cannot flush a folder; the rename is done and stays done all the same.
    fsync(fd);
    close(fd);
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

bool ReplaceFileAtomically(const std::string& path, std::string_view content, std::string& cause,
                           LinkAtPath links) {
    return ReplaceFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()), cause, links);
}

bool ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> content, std::string& cause,
                           LinkAtPath links) {
    const std::string target = links == LinkAtPath::Follow ? LinkTarget(path) : path;
    struct stat existing {};
    const bool exists = lstat(target.c_str(), &existing) == 0;
    // A link left standing (Replace) gives way to the file; anything else but a file is not ours.
    if (exists && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
        cause = S_ISDIR(existing.st_mode) ? std::strerror(EISDIR) : "not a regular file";
        return false;
    }
    const bool keepMode = exists && S_ISREG(existing.st_mode);

    const std::filesystem::path targetPath(target);
    const std::string folder = targetPath.has_parent_path() ? targetPath.parent_path().string() : ".";
    const std::string name = targetPath.filename().string();
    RemoveStaleTemporaries(folder, name);

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
        temporary =
            (std::filesystem::path(folder) / TemporaryFileName(name, std::uint64_t(getpid()), UniqueNumber()))
                .string();
        // O_EXCL: never a file or a link that stands there already.
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                  keepMode ? (existing.st_mode & 0666) : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        cause = std::strerror(errno);
        return false;
    }
    bool written = WriteAll(fd, content) && (!keepMode || fchmod(fd, existing.st_mode & 07777) == 0);
    // The new content must be on the disk before the rename makes it the file.
    written = written && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && rename(temporary.c_str(), target.c_str()) == 0) {
        FlushFolder(folder);
        return true;
    }
    cause = std::strerror(written ? errno : error);
    unlink(temporary.c_str());
    return false;
}
