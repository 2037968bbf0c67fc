/*
 * Turns a typed file name into a path with folder and extension, in the separator and letter case
 * of a given path style. The short overload supplies the process's current directory and the
 * native style; the long one takes both as arguments, so its result does not depend on the
 * platform it runs on.
 */
#include "multicart/NormaliseFilePath.h"

#include "platform/IniText.h"
#include "platform/PathParts.h"
#include "platform/ProcessPaths.h"

#include <algorithm>

namespace {

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

} // namespace

PathStyle NativePathStyle() {
    return {ProcessPaths::PathSeparator(), ProcessPaths::LetterCaseCounts()};
}

std::string NormaliseFilePath(std::string_view path, std::string_view extension,
                              const std::string& workingDirectory, PathStyle style) {
    const PathParts parts = SplitPath(path);
    std::string name = parts.fileName;
    if (name.find('.') == std::string::npos) {
        // "games.mul" must not turn into "games.MUL": on this file system that is another file.
        const bool keepOwn = style.letterCaseCounts && IniText::SameName(parts.extension, extension);
        name += keepOwn ? parts.extension : std::string(extension);
    }

    // The working directory steps in only when the path has neither drive nor folder. A separator
    // is added unless it already ends in one, so the name never runs into the folder.
    std::string folder = parts.drive + parts.folder;
    if (folder.empty()) {
        folder = workingDirectory;
        if (folder.empty() || (folder.back() != '/' && folder.back() != '\\'))
            folder += style.separator;
    }
    // Done after the working directory is filled in, so its slashes are unified too.
    std::ranges::replace_if(
        folder, [](char c) { return c == '/' || c == '\\'; }, style.separator);

    std::string result = folder + name;
    // Comes last so that folder, name and extension are all covered. Only a to z change; other
    // bytes stay as they are.
    if (!style.letterCaseCounts)
        std::ranges::transform(result, result.begin(), UpperAscii);
    return result;
}

std::string NormaliseFilePath(std::string_view path, std::string_view extension) {
    return NormaliseFilePath(path, extension, ProcessPaths::CurrentDirectory(), NativePathStyle());
}
