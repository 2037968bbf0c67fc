/*
 * Keeps the fingerprint and detected scheme of each ROM file between runs, in a tab-separated text
 * file that is loaded into a map by path. A scan calls StartScan to clear the used marks, then
 * Find or Put for its files, which set them, and ForgetUnusedBelow last, which drops what stayed
 * unmarked. Freshly loaded entries are unmarked too, so forgetting before the files were looked up
 * would throw away good entries.
 */
#include "library/FingerprintCache.h"

#include "catalogue/SchemeCatalogue.h"
#include "platform/AtomicFileReplace.h"
#include "platform/ProcessPaths.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The version in the first line: detection rules change with the program, so another program's
// detections are not taken.
const std::string kHeader = std::string("tessaland fingerprint cache 1 ") + TESSALAND_VERSION;

// The whole field must be the number: "12x" stops at the x and fails, as do an empty field and a
// value too large for the type.
template <typename Number> bool ParseNumber(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Upper-case digits only, the form in which DatabaseIndex keys its records; a lower-case one makes
// the whole file count as damaged.
bool IsFingerprint(std::string_view text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](unsigned char c) {
               return std::isdigit(c) || (c >= 'A' && c <= 'F');
           });
}

// One line: MD5, size, modification time, detected position (-1: none), path; tab-separated, the path
// last so that it may hold anything but a line break.
bool ParseLine(std::string_view line, std::string& path, CachedFingerprint& entry) {
    // Four tabs are required. What is left behind the fourth is the path, which may therefore
    // contain tabs itself.
    std::string_view fields[4];
    for (std::string_view& field : fields) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return false;
        field = line.substr(0, tab);
        line.remove_prefix(tab + 1);
    }
    // The upper bound keeps a position outside the scheme catalogue from getting into the rows. On
    // failure entry may be half filled, so the caller must drop it.
    int detected = 0;
    if (!IsFingerprint(fields[0]) || !ParseNumber(fields[1], entry.size) ||
        !ParseNumber(fields[2], entry.modified) || !ParseNumber(fields[3], detected) || line.empty() ||
        detected < -1 || detected >= SchemeCatalogue::kSchemeCount)
        return false;
    entry.md5 = std::string(fields[0]);
    entry.detected = detected >= 0 ? std::optional<int>(detected) : std::nullopt;
    path = std::string(line);
    return true;
}

// A match must end at a separator: "/roms2/a.bin" starts with "/roms" but has a 2 at index 5, so
// it is not below it. A folder that already ends in a separator needs no such check.
bool Below(const std::string& path, const std::string& folder) {
    if (folder.empty() || !path.starts_with(folder))
        return false;
    const char last = folder.back();
    return last == '/' || last == '\\' ||
           (path.size() > folder.size() && (path[folder.size()] == '/' || path[folder.size()] == '\\'));
}

} // namespace

std::string FingerprintCache::DefaultPath() {
    const std::string folder = ProcessPaths::UserCacheFolder();
    if (folder.empty())
        return {};
    const char separator = ProcessPaths::PathSeparator();
    return folder + separator + "tessaland" + separator + "fingerprints.tsv";
}

FingerprintCache::LoadOutcome FingerprintCache::Load(const std::string& path) {
    m_entries.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return LoadOutcome::Missing;
    std::string line;
    if (!std::getline(file, line) || line != kHeader)
        return LoadOutcome::Damaged;
    while (std::getline(file, line)) {
        std::string entryPath;
        CachedFingerprint entry;
        if (!ParseLine(line, entryPath, entry)) {
            m_entries.clear();
            return LoadOutcome::Damaged;
        }
        // Should a path occur twice, the later line wins.
        m_entries[std::move(entryPath)] = std::move(entry);
    }
    // The loop ends at the file's end and on a read error alike; only bad() tells them apart, and
    // a partial list is not kept.
    if (file.bad()) {
        m_entries.clear();
        return LoadOutcome::Damaged;
    }
    return LoadOutcome::Loaded;
}

bool FingerprintCache::Save(const std::string& path, std::string& cause) const {
    // Taken so that a failure does not throw; it is not looked at, and the write below decides the
    // result.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::string content = kHeader + '\n';
    content.reserve(m_entries.size() * 96);
    for (const auto& [entryPath, entry] : m_entries) {
        // A line break in a path would split its line in two, and Load would then reject the whole
        // file. Such an entry lasts only as long as this object.
        if (entryPath.find_first_of("\r\n") != std::string::npos)
            continue;
        content += entry.md5;
        content += '\t' + std::to_string(entry.size) + '\t' + std::to_string(entry.modified) + '\t' +
                   std::to_string(entry.detected.value_or(-1)) + '\t';
        content += entryPath;
        content += '\n';
    }
    return ReplaceFileAtomically(path, content, cause);
}

const CachedFingerprint* FingerprintCache::Find(const RomFile& file) {
    const auto it = m_entries.find(file.path);
    // A changed file leaves its entry unmarked, so it goes with the unused ones unless Put
    // replaces it.
    if (it == m_entries.end() || it->second.size != file.size || it->second.modified != file.modified)
        return nullptr;
    it->second.used = true;
    // The pointer leads into the map: later insertions leave it valid, but Load or forgetting the
    // entry ends it.
    return &it->second;
}

void FingerprintCache::Put(const RomFile& file, RomFingerprint md5, std::optional<int> detected) {
    m_entries[file.path] = {file.size, file.modified, std::move(md5), detected, true};
}

void FingerprintCache::StartScan() {
    for (auto& item : m_entries)
        item.second.used = false;
}

void FingerprintCache::ForgetUnusedBelow(const std::vector<std::string>& folders) {
    std::erase_if(m_entries, [&](const auto& item) {
        return !item.second.used &&
               std::any_of(folders.begin(), folders.end(),
                           [&](const std::string& folder) { return Below(item.first, folder); });
    });
}
