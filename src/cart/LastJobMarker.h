#pragma once
#include <cstddef>
#include <string>

/// There is one cartridge, but every working folder keeps its own LastImage.bin and record of it
/// (the window's, the CLI's, two run folders). This per-user file names the last job that touched
/// the cartridge; a folder's record is trusted only while it carries that job's id.
class LastJobMarker {
public:
    static constexpr const char* kFileName = "LastJob.id";
    /// Names the folder instead of the user's state folder (the tests keep theirs apart with it).
    static constexpr const char* kFolderVariable = "TESSALAND_STATE_DIR";
    /// An id: this many lower-case hexadecimal digits.
    static constexpr std::size_t kIdLength = 32;

    /// $TESSALAND_STATE_DIR when set, else "tessaland" in the user's state folder; empty when there is none.
    static std::string DefaultFolder();

    explicit LastJobMarker(std::string folder = DefaultFolder());

    const std::string& Folder() const { return m_folder; }
    /// The id of the job that last touched the cartridge; empty when there is none or it cannot be read.
    std::string Read() const;
    /// Names a new job as the last one (a new file, then a rename) and returns its id. Throws FileError
    /// when that fails; the old marker is then removed where it can be.
    std::string Claim() const;

private:
    std::string m_folder;
    std::string m_path;
};
