#include "platform/FileSize.h"

#include <filesystem>
#include <fstream>

std::uint64_t FileSizeOf(const std::string& path) {
    if (path.empty())
        return 0;
    std::error_code ignored;
    // A folder opens as a stream on some systems and reports a nonsense end position.
    if (std::filesystem::is_directory(path, ignored))
        return 0;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return 0;
    const std::streamoff end = file.tellg();
    return end > 0 ? std::uint64_t(end) : 0;
}
