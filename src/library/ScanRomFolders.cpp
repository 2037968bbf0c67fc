/*
 * Brings the listed ROM files together with their fingerprints and detected schemes, reading only
 * those the cache cannot answer for. The cache is told of the scan's start before the first lookup
 * and asked to forget unused entries after the last; in between, each file read is put into it.
 */
#include "library/ScanRomFolders.h"

#include "catalogue/DetectScheme.h"
#include "platform/BinaryFile.h"

namespace {

constexpr std::size_t kProgressEvery = 64;

} // namespace

FolderScan ScanRomFolders(const std::vector<std::string>& folders, const ExtensionFilter& filter,
                          FingerprintCache& cache, const ScanProgress& progress,
                          const std::atomic<bool>& stop) {
    FolderScan scan;
    cache.StartScan();
    std::vector<RomFile> files = ListRomFiles(folders, filter, stop);
    if (progress)
        progress(0, files.size());
    scan.roms.reserve(files.size());
    // One buffer serves every file: ListRomFiles lists none larger than kLargestRom.
    std::vector<std::uint8_t> buffer(kLargestRom);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (stop.load(std::memory_order_relaxed)) {
            scan.stopped = true;
            return scan;
        }
        RomFile& file = files[i];
        if (const CachedFingerprint* known = cache.Find(file)) {
            scan.roms.push_back({std::move(file), known->md5, known->detected});
        } else {
            // One read gives both the fingerprint and the detection.
            const std::size_t count =
                ReadFileInto(file.path, std::span(buffer).first(std::size_t(file.size)));
            // A file that no longer yields its listed size is left out, not cached under it.
            if (count != file.size) {
                ++scan.unreadable;
                continue;
            }
            const std::span<const std::uint8_t> bytes(buffer.data(), count);
            RomFingerprint md5 = FingerprintBytes(bytes);
            const std::optional<int> detected = DetectScheme(bytes).position;
            // Comes before the push, which moves file and md5 away.
            cache.Put(file, md5, detected);
            scan.roms.push_back({std::move(file), std::move(md5), detected});
            ++scan.read;
        }
        if (progress && (i + 1) % kProgressEvery == 0)
            progress(i + 1, files.size());
    }
    // A stopped scan, even one stopped while listing, has not looked up every file, so forgetting
    // would drop files still there.
    if (stop.load(std::memory_order_relaxed))
        scan.stopped = true;
    else
        cache.ForgetUnusedBelow(folders);
    if (progress)
        progress(files.size(), files.size());
    return scan;
}
