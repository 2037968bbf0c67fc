/*
 * Derives the program's folder from ExecutablePath; an empty path gives an empty folder.
 */
#include "platform/ProcessPaths.h"

#include "platform/PathParts.h"

namespace ProcessPaths {

std::string ProgramDirectory() {
    return FolderOfPath(ExecutablePath());
}

} // namespace ProcessPaths
