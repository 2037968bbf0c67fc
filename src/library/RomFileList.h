#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// One file found in a ROM folder.
struct RomFile {
    std::string path;         ///< as the folder's path joins it
    std::string relativePath; ///< below the folder it was found in
    std::uint64_t size = 0;
    std::int64_t modified = 0; ///< the file system's modification time, in its own ticks
};

/// The file endings a ROM folder's files are listed by.
class ExtensionFilter {
public:
    /// endings: separated by blanks, with or without their dot, letter case ignored ("*.BIN a26").
    /// Empty or "*": every file.
    explicit ExtensionFilter(std::string_view endings);

    bool Admits(std::string_view fileName) const;
    bool AdmitsEveryFile() const { return m_endings.empty(); }

private:
    std::vector<std::string> m_endings; ///< lower case, with the dot
};

/// The folder list as the settings keep it, joined by the platform's path-list separator.
namespace RomFolders {
/// ':' here, ';' on Windows, as in PATH.
char Separator();
std::vector<std::string> Split(std::string_view joined);
std::string Join(const std::vector<std::string>& folders);
} // namespace RomFolders

/// The cartridge holds no larger ROM.
inline constexpr std::uint64_t kLargestRom = 512 * 1024;

/// Every regular file below the folders (searched to any depth, without following links to folders)
/// that the filter admits and whose size is 1 to 512 KiB; each path once, even where folders overlap.
/// Folders that cannot be read are passed over. Stops early, with what it has, when stop is set.
std::vector<RomFile> ListRomFiles(const std::vector<std::string>& folders, const ExtensionFilter& filter,
                                  const std::atomic<bool>& stop);
