#pragma once
#include <string>

/// Where the ROM database of this run lies.
namespace DatabaseLocation {

/// vcsbase.mdb beside the program when it is there (a portable copy); else, for a program installed
/// into a bin folder (cmake --install, the package), in the user's data folder,
/// dataFolder/tessaland/vcsbase.mdb, whose folder is made here so the file can be created; else beside
/// the program (./vcsbase.mdb when the program's folder is unknown).
std::string DatabasePath(const std::string& programDirectory, const std::string& dataFolder);

/// DatabasePath for this process: its program's folder and the user's data folder.
std::string DefaultDatabasePath();

} // namespace DatabaseLocation
