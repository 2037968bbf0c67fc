#pragma once
#include <string>
#include <string_view>

/// How a platform writes paths: its separator and whether letter case tells files apart.
struct PathStyle {
    char separator;
    bool letterCaseCounts;
};

/// The style of the platform the program runs on.
PathStyle NativePathStyle();

/// The full path of a file the user named in a path box (the info file with ".MUL", the image with
/// ".BIN"): the name gets the extension unless it holds a '.', a path without a folder is taken in
/// workingDirectory, and the folder is written with the style's separator. Where letter case does not
/// count the result is upper-cased; where it does, the user's letter case is kept (and an own
/// extension that equals extension but for letter case keeps its spelling).
std::string NormaliseFilePath(std::string_view path, std::string_view extension,
                              const std::string& workingDirectory, PathStyle style);

/// The same for this platform and the process's current working directory.
std::string NormaliseFilePath(std::string_view path, std::string_view extension);
