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
