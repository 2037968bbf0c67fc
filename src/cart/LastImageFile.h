#pragma once
#include <cstdint>
#include <span>
#include <string>

/// LastImage.bin in the start directory: 524288 raw bytes, what the cartridge is believed to hold.
class LastImageFile {
public:
    static constexpr std::size_t kSize = 524288;
    static constexpr const char* kFileName = "LastImage.bin";

    explicit LastImageFile(const std::string& startDirectory);

    const std::string& Path() const { return m_path; }
    /// Reads the file into buffer (at most its size); true only when all 524288 bytes came. A missing
    /// file leaves buffer unchanged.
    bool ReadInto(std::span<std::uint8_t> buffer) const;
    /// Replaces the file with the first 524288 bytes of buffer; the old file stays when that fails,
    /// and a FileError says why.
    void WriteFrom(std::span<const std::uint8_t> buffer) const;

private:
    std::string m_path;
};
