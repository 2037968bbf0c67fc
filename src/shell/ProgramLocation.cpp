#include "shell/ProgramLocation.h"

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
