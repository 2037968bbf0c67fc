#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

/// What a replace does with a link that stands at the path it names.
enum class LinkAtPath {
    Replace, ///< the link itself gives way to the new file; whatever it points to stays as it was
    Follow,  ///< the file the link names is replaced (a settings file kept elsewhere on purpose)
};

/// The one way a file of ours is replaced: the content goes into a new file beside it, created
/// exclusively under a name of its own (never one that someone could have planted), with the old
/// file's access rights; it is flushed to the disk, renamed over the path, and the folder is flushed
/// too. A reader sees the old or the new content; on any failure the old file stays and the new one
/// is removed. Temporary files of ours that ended runs left beside the path are removed first. Only a
/// regular file (or nothing) is replaced: a folder, a device or a FIFO at the path is refused. False,
/// with the cause, on failure.
bool ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> content, std::string& cause,
                           LinkAtPath links = LinkAtPath::Replace);
bool ReplaceFileAtomically(const std::string& path, std::string_view content, std::string& cause,
                           LinkAtPath links = LinkAtPath::Replace);

/// The file a path names once every link is followed (the path itself when it is no link); a link
/// to nothing gives the path it points to.
std::string LinkTarget(const std::string& path);
