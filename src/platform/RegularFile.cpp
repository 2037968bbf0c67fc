#include "platform/RegularFile.h"

#include <algorithm>
#include <filesystem>

std::vector<std::uint8_t> ReadRegularFile(const std::string& path, std::size_t limit) {
    RegularFile file(path);
    std::vector<std::uint8_t> bytes;
    constexpr std::size_t kPiece = 64 * 1024;
    while (bytes.size() < limit) {
        const std::size_t had = bytes.size();
        const std::size_t wanted = std::min(kPiece, limit - had);
        bytes.resize(had + wanted);
        const std::size_t count = file.Read(std::span(bytes).subspan(had));
        bytes.resize(had + count);
        if (count < wanted)
            break; // the end of the file
    }
    return bytes;
}

bool IsRegularFile(const std::string& path) {
    std::error_code ignored;
    return !path.empty() && std::filesystem::is_regular_file(path, ignored);
}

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
