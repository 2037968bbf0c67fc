#include "app/ProgramLocation.h"

#include "platform/PathParts.h"

namespace ProgramLocation {

std::string ProgramDirectoryOf(std::string_view executablePath) {
    return FolderOfPath(executablePath);
}

std::string DatabasePathFor(std::string_view executablePath) {
    if (executablePath.empty())
        return std::string(kFallbackDatabasePath);
    return ProgramDirectoryOf(executablePath) + std::string(kDatabaseFileName);
}

} // namespace ProgramLocation

namespace ProgramLocation {

// Without a configuration folder the paths stay empty, and opening them fails like a key that cannot
// be created.
std::string SettingsFilePath(std::string_view configFolder) {
    if (configFolder.empty())
        return {};
    return std::string(configFolder) + "/Zoroduruz/settings.ini";
}

std::string RecentFileListPath(std::string_view configFolder) {
    if (configFolder.empty())
        return {};
    return std::string(configFolder) + "/Tessaland 2600 Recent File List/Recent File List.ini";
}

} // namespace ProgramLocation
