#pragma once
#include <string>
#include <string_view>

/// Where the program's own files lie, from the executable's path.
namespace ProgramLocation {

inline constexpr std::string_view kDatabaseFileName = "vcsbase.mdb";
/// Used when the executable's path is unknown: the database in the current directory.
inline constexpr std::string_view kFallbackDatabasePath = "./vcsbase.mdb";

/// The drive and folder of the executable's path, ending with its separator.
std::string ProgramDirectoryOf(std::string_view executablePath);

/// The database beside the executable, or the fallback when the executable's path is empty.
std::string DatabasePathFor(std::string_view executablePath);

} // namespace ProgramLocation

namespace ProgramLocation {

/// The settings file below the user's configuration folder: Zoroduruz/settings.ini.
std::string SettingsFilePath(std::string_view configFolder);

/// The recent-file list's file below the user's configuration folder, named after its key.
std::string RecentFileListPath(std::string_view configFolder);

} // namespace ProgramLocation
