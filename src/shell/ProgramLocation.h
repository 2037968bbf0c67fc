#pragma once
#include <string>
#include <string_view>

/// Where the application keeps its per-user files.
namespace ProgramLocation {

/// The settings file below the user's configuration folder: Zoroduruz/settings.ini.
std::string SettingsFilePath(std::string_view configFolder);

/// The recent-file list's file below the user's configuration folder, named after its key.
std::string RecentFileListPath(std::string_view configFolder);

} // namespace ProgramLocation
