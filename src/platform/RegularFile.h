#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// An outside file opened for reading. Only regular files are taken: the open never waits on a FIFO,
/// and a device such as /dev/zero is refused instead of feeding bytes without end.
class RegularFile {
public:
    /// The cause a FileError gives for a FIFO, a device or a socket.
    static constexpr const char* kNotRegularCause = "not a regular file";

    /// Opens path for reading; throws FileError naming the file and the cause (a folder gives
    /// "Is a directory", anything else that is not a regular file gives kNotRegularCause).
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    /// Fills buffer from the current position; fewer bytes only at the end of the file. Throws FileError.
    std::size_t Read(std::span<std::uint8_t> buffer);

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::intptr_t m_handle = -1;
};

/// The first bytes of the regular file at path, at most limit of them (ask for one more than a
/// format allows to learn that a file is too large). Throws FileError as RegularFile does.
std::vector<std::uint8_t> ReadRegularFile(const std::string& path, std::size_t limit);

/// Whether path names a regular file (links followed), asked without opening it.
bool IsRegularFile(const std::string& path);

/// The size of the file in bytes; 0 when the path is empty or names no regular file.
std::uint64_t FileSizeOf(const std::string& path);
