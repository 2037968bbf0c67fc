/*
 * Finds the running executable's folder by cutting its path after the last separator, which is
 * kept.
 */
#include "platform/ProcessPaths.h"

#include <windows.h>

std::string ProgramDirectory() {
    char buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    // A length of MAX_PATH means that the path was cut.
    if (length == 0 || length >= MAX_PATH)
        return {};
    const std::string executable(buffer, length);
    const std::size_t separator = executable.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : executable.substr(0, separator + 1);
}
