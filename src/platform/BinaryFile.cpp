/*
 * Tests, reads and withdraws files without throwing FileError to the caller: a file that cannot be
 * opened or read gives false or 0.
 */
#include "platform/BinaryFile.h"

#include "platform/FileError.h"
#include "platform/RegularFile.h"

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

void WithdrawFile(const std::string& path) {
    std::error_code ignored;
    // remove returns false for a missing file as well as for a failure; exists tells the two
    // apart.
    if (std::filesystem::remove(path, ignored) || !std::filesystem::exists(path, ignored))
        return;
    // Emptying goes through a link to whatever it names, which is not ours to empty.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ignored)))
        return;
    std::ofstream(path, std::ios::binary | std::ios::trunc);
}
