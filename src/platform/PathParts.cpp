/*
 * Cuts the drive and then the folder off the front, so the dot search sees only the last component
 * and a dot in a folder name cannot start an extension.
 */
#include "platform/PathParts.h"

namespace {
constexpr std::size_t kMaxFileName = 255;
}

PathParts SplitPath(std::string_view path) {
    PathParts parts;
    if (path.size() >= 2 && path[1] == ':') {
        parts.drive = path.substr(0, 2);
        path.remove_prefix(2);
    }

    const std::size_t lastSeparator = path.find_last_of("\\/");
    if (lastSeparator != std::string_view::npos) {
        parts.folder = path.substr(0, lastSeparator + 1);
        path.remove_prefix(lastSeparator + 1);
    }

    // "a.tar.gz" gives "a.tar" and ".gz"; ".profile" gives an empty name and the extension
    // ".profile".
    const std::size_t lastDot = path.rfind('.');
    if (lastDot != std::string_view::npos) {
        parts.extension = path.substr(lastDot);
        path = path.substr(0, lastDot);
    }
    parts.fileName = path.substr(0, kMaxFileName);
    return parts;
}

std::string FolderOfPath(std::string_view path) {
    const PathParts parts = SplitPath(path);
    return parts.drive + parts.folder;
}

std::string BaseNameOfPath(std::string_view path) {
    return SplitPath(path).fileName;
}
