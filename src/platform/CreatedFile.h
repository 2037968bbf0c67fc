#pragma once
#include <cstdint>
#include <string>

/// A new, empty file that this run made: created only where nothing existed (atomically, so of
/// two runs at once exactly one succeeds), and removed again only while its path still names it.
class CreatedFile {
public:
    /// Creates the file; throws FileError (EEXIST "File exists" when anything is already there).
    explicit CreatedFile(std::string path);

    /// Removes the file when path still names the file made here; a file put there since stays.
    void RemoveIfStillOurs();

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
};
