#include "platform/FolderSearch.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    return text;
}

} // namespace

std::string FindFolderIgnoringCase(std::string_view folder) {
    namespace fs = std::filesystem;
    while (!folder.empty() &&
           (folder.back() == ' ' || folder.back() == '\t' || folder.back() == '\n' || folder.back() == '\r'))
        folder.remove_suffix(1);
    if (folder.empty())
        return {};

    std::error_code error;
    const fs::path wanted = fs::absolute(fs::path(folder), error).lexically_normal();
    if (error)
        return {};
    fs::path current = wanted.root_path();
    if (current.empty() || !fs::is_directory(current, error))
        return {};

    for (const fs::path& component : wanted.relative_path()) {
        const std::string name = LowerCase(component.string());
        if (name.empty() || name == ".")
            continue;
        // The folder's own entries decide: a byte-equal name wins over one that differs only in
        // case. Asking whether the typed spelling is a folder would not do, since a file system that
        // ignores case says yes to it and the result would keep the typed case.
        std::optional<fs::path> exact;
        std::optional<fs::path> match;
        bool listed = false;
        for (fs::directory_iterator it(current, fs::directory_options::skip_permission_denied, error), end;
             !exact && !error && it != end; it.increment(error)) {
            listed = true;
            std::error_code entryError;
            if (!it->is_directory(entryError))
                continue;
            const std::string entryName = it->path().filename().string();
            if (entryName == component.string())
                exact = it->path();
            else if (!match && LowerCase(entryName) == name)
                match = it->path();
        }
        if (exact)
            match = exact;
        // A folder that may be passed but not listed: the typed spelling, if it is a folder.
        if (!match && !listed && fs::is_directory(current / component, error))
            match = current / component;
        if (!match)
            break;
        current = *match;
    }
    return current.string();
}
