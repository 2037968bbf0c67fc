#include "platform/BinaryFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

bool CanOpenForReading(const std::string& path) {
    if (path.empty())
        return false;
    std::error_code ignored;
    // A folder opens as a stream on some systems.
    if (std::filesystem::is_directory(path, ignored))
        return false;
    return std::ifstream(path, std::ios::binary).is_open();
}

std::size_t ReadFileInto(const std::string& path, std::span<std::uint8_t> buffer) {
    if (!CanOpenForReading(path))
        return 0;
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(buffer.data()), std::streamsize(buffer.size()));
    return std::size_t(file.gcount());
}

bool ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::string ignored;
    return ReplaceFileContents(path, bytes, ignored);
}

bool ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes, std::string& cause) {
    const std::string newPath = path + ".new";
    {
        errno = 0;
        std::ofstream file(newPath, std::ios::binary | std::ios::trunc);
        if (!file) {
            cause = std::strerror(errno ? errno : EIO);
            return false;
        }
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        file.close();
        if (!file) {
            cause = std::strerror(errno ? errno : EIO);
            std::error_code ignored;
            std::filesystem::remove(newPath, ignored);
            return false;
        }
    }
    std::error_code failure;
    std::filesystem::rename(newPath, path, failure);
    if (failure) {
        cause = failure.message();
        std::error_code ignored;
        std::filesystem::remove(newPath, ignored);
        return false;
    }
    return true;
}
