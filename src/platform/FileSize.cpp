#include "platform/FileSize.h"

#include <filesystem>

std::uint64_t FileSizeOf(const std::string& path) {
    if (path.empty())
        return 0;
    // Asked of the file system, not by opening: a FIFO would hold the open, a device has no size.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return 0;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : std::uint64_t(size);
}
