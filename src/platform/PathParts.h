#pragma once
#include <string>
#include <string_view>

/// The pieces of a path as the system splits it: drive, folders, file name, extension.
/// Both "\" and "/" separate folders, whatever the platform.
struct PathParts {
    std::string drive;     ///< "C:" when the second character is ':', else empty
    std::string folder;    ///< up to and including the last separator after the drive
    std::string fileName;  ///< the rest up to its last '.', at most 255 characters
    std::string extension; ///< from the last '.' on, the dot included; empty when there is none
};

/// Splits a path into its parts; never fails.
PathParts SplitPath(std::string_view path);

/// The drive and folder of a path, ending with its separator: "C:\roms\game.bin" gives "C:\roms\".
std::string FolderOfPath(std::string_view path);

/// The file name without folder and extension: "C:\roms\game.bin" gives "game".
std::string BaseNameOfPath(std::string_view path);
