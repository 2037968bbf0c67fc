/*
 * Reads and replaces the raw cartridge image as one block of kSize bytes.
 */
#include "cart/LastImageFile.h"

#include "platform/AtomicFileReplace.h"
#include "platform/BinaryFile.h"
#include "platform/FileError.h"

#include <filesystem>

LastImageFile::LastImageFile(const std::string& startDirectory)
    : m_path((std::filesystem::path(startDirectory) / kFileName).string()) {}

bool LastImageFile::ReadInto(std::span<std::uint8_t> buffer) const {
    // A buffer shorter than kSize can never give true.
    return ReadFileInto(m_path, buffer) >= kSize;
}

void LastImageFile::WriteFrom(std::span<const std::uint8_t> buffer) const {
    // buffer must hold at least kSize bytes, a precondition of first().
    if (std::string cause; !ReplaceFileAtomically(m_path, buffer.first(kSize), cause))
        throw FileError(m_path, cause);
}
