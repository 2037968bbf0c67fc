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
        std::optional<fs::path> match;
        // An exact spelling wins over another folder that differs only in case.
        if (fs::is_directory(current / component, error))
            match = current / component;
        for (fs::directory_iterator it(current, fs::directory_options::skip_permission_denied, error), end;
             !match && !error && it != end; it.increment(error)) {
            if (it->is_directory(error) && LowerCase(it->path().filename().string()) == name)
                match = it->path();
        }
        if (!match)
            break;
        current = *match;
    }
    return current.string();
}
