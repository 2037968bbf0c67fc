/*
 * Classifies a path with a single lstat, which describes a link itself instead of its target.
 */
#include "platform/PathEntry.h"

#include <cerrno>
#include <sys/stat.h>

PathEntry InspectPathEntry(const std::string& path) {
    struct stat status {};
    // ENOTDIR means that a parent in the path is not a folder, so nothing can stand there.
    if (lstat(path.c_str(), &status) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? PathEntryKind::Missing : PathEntryKind::Other, {}};
    if (S_ISLNK(status.st_mode))
        return {PathEntryKind::Link, {}};
    if (!S_ISREG(status.st_mode))
        return {PathEntryKind::Other, {}};
    return {PathEntryKind::RegularFile,
            {std::uint64_t(status.st_dev), std::uint64_t(status.st_ino), std::uint64_t(status.st_size),
             std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec}};
}
