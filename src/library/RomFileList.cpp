/*
 * Finds the ROM files below a list of folders, and splits the strings that hold endings and
 * folders into lists. ListRomFiles walks each folder, asks the filter about every regular file's
 * name and keeps what passes the size test, with its path below that folder. Nothing is kept
 * between calls. The stop flag is looked at for each entry, so a caller on another thread can end
 * a long walk.
 */
#include "library/RomFileList.h"

#include "platform/LetterCase.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <unordered_set>

ExtensionFilter::ExtensionFilter(std::string_view endings) {
    // Each ending is brought to one form, lower case with its dot: "*.BIN a26" becomes ".bin" and
    // ".a26", while a lone "*" is left empty and skipped.
    std::size_t at = 0;
    while (at < endings.size()) {
        const std::size_t end = std::min(endings.find_first_of(" \t,;", at), endings.size());
        std::string ending = LowerCase(endings.substr(at, end - at));
        at = end + 1;
        if (ending.starts_with('*'))
            ending.erase(0, 1);
        if (ending.empty())
            continue;
        // "*.*" arrives here as ".*" and lets every file in, whatever endings stand beside it, so
        // the list is emptied and reading ends.
        if (ending == ".*") {
            m_endings.clear();
            return;
        }
        if (!ending.starts_with('.'))
            ending.insert(0, 1, '.');
        m_endings.push_back(std::move(ending));
    }
    // Only blanks or "*": every file.
}

bool ExtensionFilter::Admits(std::string_view fileName) const {
    if (m_endings.empty())
        return true;
    const std::string lower = LowerCase(fileName);
    return std::any_of(m_endings.begin(), m_endings.end(),
                       [&](const std::string& ending) { return lower.ends_with(ending); });
}

namespace RomFolders {

char Separator() {
#ifdef _WIN32
    return ';';
#else
    return ':';
#endif
}

std::vector<std::string> Split(std::string_view joined) {
    std::vector<std::string> folders;
    std::size_t at = 0;
    while (at <= joined.size()) {
        const std::size_t end = std::min(joined.find(Separator(), at), joined.size());
        // Empty parts are dropped, so two separators in a row add no folder.
        if (end > at)
            folders.emplace_back(joined.substr(at, end - at));
        at = end + 1;
    }
    return folders;
}

std::string Join(const std::vector<std::string>& folders) {
    std::string joined;
    for (const std::string& folder : folders) {
        if (!joined.empty())
            joined += Separator();
        joined += folder;
    }
    return joined;
}

} // namespace RomFolders

std::vector<RomFile> ListRomFiles(const std::vector<std::string>& folders, const ExtensionFilter& filter,
                                  const std::atomic<bool>& stop) {
    namespace fs = std::filesystem;
    std::vector<RomFile> files;
    std::unordered_set<std::string> seen;
    for (const std::string& folder : folders) {
        // A fresh error code for each folder: one that cannot be opened or walked on ends only its
        // own loop.
        std::error_code error;
        fs::recursive_directory_iterator it(fs::path(folder), fs::directory_options::skip_permission_denied,
                                            error);
        for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
            if (stop.load(std::memory_order_relaxed))
                return files;
            const fs::directory_entry& entry = *it;
            std::error_code ignored;
            if (!entry.is_regular_file(ignored) || !filter.Admits(entry.path().filename().string()))
                continue;
            const std::uintmax_t size = entry.file_size(ignored);
            // 524288 bytes still pass; ScanRomFolders sizes its buffer by the same limit.
            if (ignored || size == 0 || size > kLargestRom)
                continue;
            const auto modified = entry.last_write_time(ignored);
            if (ignored)
                continue;
            std::string path = entry.path().string();
            // Compared as one spelling: "C:\roms/Activision" and "C:\roms\Activision" are one folder.
            if (!seen.insert(entry.path().lexically_normal().string()).second)
                continue;
            // The iterator joins each name to the folder as given, so the folder is the path's start.
            std::string relative = path.substr(std::min(path.size(), folder.size()));
            // A folder given as "/roms" leaves "/a.bin" and one given as "/roms/" leaves "a.bin";
            // both end as "a.bin".
            while (!relative.empty() && (relative.front() == '/' || relative.front() == '\\'))
                relative.erase(0, 1);
            files.push_back({std::move(path), std::move(relative), size,
                             std::int64_t(modified.time_since_epoch().count())});
        }
    }
    return files;
}
