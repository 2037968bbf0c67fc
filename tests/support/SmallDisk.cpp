/*
 * Mounts a size-limited tmpfs so that tests can meet a truly full disk. A failed mount is no
 * exception but a reason kept in m_why, so callers check Mounted before they call Fill.
 */
#include "support/SmallDisk.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

SmallDisk::SmallDisk(const std::string& folder, std::size_t size) : m_folder(folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    if (geteuid() != 0) {
        m_why = "needs root to mount a small tmpfs";
        return;
    }
    const std::string options = "size=" + std::to_string(size);
    m_mounted = mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!m_mounted)
        m_why = std::string("this machine does not let us mount a tmpfs: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk() {
    // A lazy unmount succeeds even while a file on the disk is still open.
    if (m_mounted)
        umount2(m_folder.c_str(), MNT_DETACH);
}

void SmallDisk::Fill() const {
    const int fd = open((m_folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    std::vector<char> block(4096, 'f');
    // Whole blocks first, then single bytes, so that not even a 1-byte gap stays free.
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, block.data(), 1) > 0) {
    }
    close(fd);
}

void SmallDisk::Empty() const {
    unlink((m_folder + "/filler").c_str());
}
