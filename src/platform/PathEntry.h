#pragma once
#include <cstdint>
#include <string>

/// What stands at a path, asked of the folder without following a link there.
enum class PathEntryKind { Missing, RegularFile, Link, Other };

/// Which file a path named when it was asked: a file replaced or changed since reads differently.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0; ///< nanoseconds of the last change of the content

    bool operator==(const FileIdentity&) const = default;
};

struct PathEntry {
    PathEntryKind kind = PathEntryKind::Missing;
    FileIdentity identity; ///< for a regular file
};

/// Asks what stands at path; a path that cannot be asked about reads as Other.
PathEntry InspectPathEntry(const std::string& path);
