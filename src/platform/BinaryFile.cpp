#include "platform/BinaryFile.h"

#include "platform/FileError.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

bool CanOpenForReading(const std::string& path) {
    try {
        RegularFile file(path);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

std::size_t ReadFileInto(const std::string& path, std::span<std::uint8_t> buffer) {
    try {
        RegularFile file(path);
        return file.Read(buffer);
    } catch (const FileError&) {
        return 0;
    }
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
