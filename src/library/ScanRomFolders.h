#pragma once
#include "catalogue/RomFingerprint.h"
#include "library/FingerprintCache.h"
#include "library/RomFileList.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// A file of a ROM folder with what its bytes say.
struct ScannedRom {
    RomFile file;
    RomFingerprint md5;
    std::optional<int> detected; ///< the scheme position its content shows, or none
};

/// What a scan of the ROM folders found.
struct FolderScan {
    std::vector<ScannedRom> roms;
    std::size_t read = 0;       ///< files read and fingerprinted (the others came from the cache)
    std::size_t unreadable = 0; ///< listed but could not be read; left out of roms
    bool stopped = false;       ///< stop was set: roms holds the files done before it
};

/// Called now and then with the files done and the files listed.
using ScanProgress = std::function<void(std::size_t done, std::size_t total)>;

/// Lists the folders' ROM files and fingerprints and detects each one that the cache does not know
/// with its present size and modification time; the cache learns them and forgets files below the
/// folders that have gone. Touches nothing but the cache object; safe to run off the window's thread
/// while nobody else uses the cache.
FolderScan ScanRomFolders(const std::vector<std::string>& folders, const ExtensionFilter& filter,
                          FingerprintCache& cache, const ScanProgress& progress,
                          const std::atomic<bool>& stop);
