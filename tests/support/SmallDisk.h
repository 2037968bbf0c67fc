#pragma once
#include <cstddef>
#include <string>

/// A small tmpfs mounted over a new folder for the life of the object: a real full disk for tests.
/// Mounting needs root; Why() says why there is no disk when there is none.
class SmallDisk {
public:
    /// Mounts size bytes of tmpfs over folder, which is created when missing.
    explicit SmallDisk(const std::string& folder, std::size_t size = 256 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return m_mounted; }
    /// Why the disk could not be mounted (for GTEST_SKIP); empty when it is mounted.
    const std::string& Why() const { return m_why; }
    const std::string& Folder() const { return m_folder; }

    /// Fills what is left of the disk with the file "filler".
    void Fill() const;
    /// Gives back the space the filler took.
    void Empty() const;

private:
    std::string m_folder;
    bool m_mounted = false;
    std::string m_why;
};
