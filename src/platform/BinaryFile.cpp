#include "platform/BinaryFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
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

bool ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes, std::string* cause) {
    const std::string newPath = path + ".new";
    const auto fail = [&](int error) {
        if (cause)
            *cause = std::generic_category().message(error);
        std::error_code ignored;
        std::filesystem::remove(newPath, ignored);
        return false;
    };
    std::FILE* file = std::fopen(newPath.c_str(), "wb");
    if (!file) {
        const int error = errno;
        if (cause)
            *cause = std::generic_category().message(error);
        return false; // never remove a newPath this call did not create
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        return fail(written ? errno : writeError);
    std::error_code failure;
    std::filesystem::rename(newPath, path, failure);
    if (failure) {
        if (cause)
            *cause = failure.message();
        std::error_code ignored;
        std::filesystem::remove(newPath, ignored);
        return false;
    }
    return true;
}
