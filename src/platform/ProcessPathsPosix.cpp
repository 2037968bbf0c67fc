#include "platform/ProcessPaths.h"

#include <limits.h>
#include <unistd.h>

std::string ProgramDirectory() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || std::size_t(length) >= sizeof buffer)
        return {};
    const std::string executable(buffer, std::size_t(length));
    const std::size_t separator = executable.rfind('/');
    return separator == std::string::npos ? std::string() : executable.substr(0, separator + 1);
}
