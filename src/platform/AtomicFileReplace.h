#pragma once
#include <string>
#include <string_view>

/// Replaces the content of the file at path as one step: written to a new file beside it and renamed
/// over it, so a reader sees the old or the new content and a failure leaves the old one. A link is
/// followed and its target replaced, and the file keeps its access rights. False, with the system's
/// cause, on failure.
bool ReplaceFileAtomically(const std::string& path, std::string_view content, std::string& cause);

/// The file a path names once every link is followed (the path itself when it is no link); a link
/// to nothing gives the path it points to.
std::string LinkTarget(const std::string& path);
