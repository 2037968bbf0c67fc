#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

/// The fuzzer's bytes as text.
inline std::string_view TextOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// The fuzzer's bytes cut into arguments at each NUL (the way a command line arrives).
inline std::vector<std::string> ArgumentsOf(std::string_view text) {
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        arguments.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

/// One file per fuzzing process, in the temporary folder, rewritten with each input: the readers
/// under test read real files.
class FuzzFile {
public:
    explicit FuzzFile(std::string_view name)
        : m_path((std::filesystem::temp_directory_path() / ("tessaland-fuzz-" + std::to_string(getpid())) /
                  std::string(name))
                     .string()) {
        std::filesystem::create_directories(std::filesystem::path(m_path).parent_path());
    }
    const std::string& Write(std::string_view bytes) const {
        std::ofstream(m_path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), std::streamsize(bytes.size()));
        return m_path;
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
