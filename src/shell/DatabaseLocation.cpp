#include "shell/DatabaseLocation.h"

#include "database/RomDatabase.h"
#include "platform/ProcessPaths.h"

#include <filesystem>

namespace DatabaseLocation {

std::string DatabasePath(const std::string& programDirectory, const std::string& dataFolder) {
    const std::string beside = RomDatabase::PathIn(programDirectory);
    std::error_code error;
    if (programDirectory.empty() || dataFolder.empty() ||
        std::filesystem::symlink_status(beside, error).type() != std::filesystem::file_type::not_found)
        return beside;
    // programDirectory ends with its separator: its parent_path is the folder itself.
    if (std::filesystem::path(programDirectory).parent_path().filename() != "bin")
        return beside;
    const std::filesystem::path own = std::filesystem::path(dataFolder) / "tessaland";
    std::filesystem::create_directories(own, error); // a failure shows when the file is opened
    return (own / std::string(RomDatabase::kFileName)).string();
}

std::string DefaultDatabasePath() {
    return DatabasePath(ProcessPaths::ProgramDirectory(), ProcessPaths::UserDataFolder());
}

} // namespace DatabaseLocation
