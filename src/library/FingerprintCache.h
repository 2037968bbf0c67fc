#pragma once
#include "catalogue/RomFingerprint.h"
#include "library/RomFileList.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

/// What the library remembers of a file it has read: its fingerprint and the scheme its content shows,
/// valid while the file keeps its size and modification time.
struct CachedFingerprint {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    RomFingerprint md5;
    std::optional<int> detected; ///< the scheme position detection found, or none
    bool used = false;           ///< found or put by the scan under way
};

/// The library's fingerprint cache, one file of ours in the user's cache folder. A damaged or foreign
/// file is not trusted in any part: the cache starts empty and is written whole again.
class FingerprintCache {
public:
    enum class LoadOutcome { Loaded, Missing, Damaged };

    /// tessaland/fingerprints.tsv in the user's cache folder; empty when there is none.
    static std::string DefaultPath();

    LoadOutcome Load(const std::string& path);
    /// Writes every entry in one step (a reader sees the old or the new file), making the folder.
    bool Save(const std::string& path, std::string& cause) const;

    /// The entry for the file when its size and modification time still match; marks it used.
    const CachedFingerprint* Find(const RomFile& file);
    void Put(const RomFile& file, RomFingerprint md5, std::optional<int> detected);
    /// A scan begins: every entry counts as not found until the scan finds it.
    void StartScan();
    /// Forgets the entries below folders that this scan did not find (deleted or moved files); entries
    /// of other folders stay.
    void ForgetUnusedBelow(const std::vector<std::string>& folders);

    std::size_t Size() const { return m_entries.size(); }

private:
    std::unordered_map<std::string, CachedFingerprint> m_entries; ///< by path
};
