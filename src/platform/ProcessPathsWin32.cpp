/*
 * Answers from Windows calls and environment variables, with an empty string for whatever is
 * unknown. State, data and cache share one folder, so equal file names in them would collide.
 */
#include "platform/ProcessPaths.h"

#include <cstdlib>
#include <vector>
#include <windows.h>

namespace ProcessPaths {

std::string ExecutablePath() {
    std::vector<char> buffer(MAX_PATH + 1);
    const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), DWORD(buffer.size()));
    // A path that does not fit is cut and reported with the full buffer size, so it is refused
    // here.
    if (length == 0 || length >= buffer.size())
        return {};
    return std::string(buffer.data(), length);
}

std::string UserConfigFolder() {
    const char* appData = std::getenv("APPDATA");
    // An unset variable gives null, from which no std::string may be built.
    return appData ? appData : "";
}

// Windows keeps per-user state and data in one place.
std::string UserStateFolder() {
    const char* localAppData = std::getenv("LOCALAPPDATA");
    return localAppData ? localAppData : "";
}

std::string UserDataFolder() {
    return UserStateFolder();
}

std::string UserCacheFolder() {
    return UserStateFolder();
}

std::string CurrentDirectory() {
    std::vector<char> buffer(MAX_PATH + 1);
    const DWORD length = GetCurrentDirectoryA(DWORD(buffer.size()), buffer.data());
    // For a buffer that is too small the call returns the size it needs, which this test also
    // catches.
    if (length == 0 || length >= buffer.size())
        return {};
    return std::string(buffer.data(), length);
}

char PathSeparator() {
    return '\\';
}

bool LetterCaseCounts() {
    // The file system matches names ignoring letter case.
    return false;
}

} // namespace ProcessPaths
