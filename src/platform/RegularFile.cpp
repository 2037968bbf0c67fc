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
