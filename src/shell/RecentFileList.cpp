/*
 * Keeps the recent files in memory, newest first, and mirrors them to the numbered values of the
 * storage. Load replaces the memory list with the stored one, while Add changes the list and saves
 * it at once. The storage is opened and closed within each of these operations. MenuText only
 * reads the list, shortening paths through AbbreviatePath.
 */
#include "shell/RecentFileList.h"

#include <algorithm>

namespace {

constexpr std::size_t kEntryBuffer = 1024;

std::string EntryName(int number) {
    return "File" + std::to_string(number);
}

} // namespace

// Nothing is read here, so the list is empty until Load. The storage is held by reference and must
// outlive this object.
RecentFileList::RecentFileList(SettingsStorage& storage) : m_storage(storage) {}

void RecentFileList::Load() {
    // Cleared before the storage is opened, so a failed open leaves an empty list.
    m_entries.clear();
    if (!m_storage.Open())
        return;
    for (int number = 1; number <= kCapacity; ++number) {
        // A missing value is treated like an empty one and skipped, which closes gaps: with only
        // File1 and File3 stored, they become entries 0 and 1.
        std::string path = m_storage.Read(EntryName(number), kEntryBuffer).value_or(std::string());
        if (!path.empty())
            m_entries.push_back(std::move(path));
    }
    m_storage.Close();
}

void RecentFileList::Add(const std::string& path) {
    if (path.empty())
        return;
    // Erasing before inserting keeps a path from being listed twice; paths that differ in letter
    // case count as different.
    std::erase(m_entries, path);
    m_entries.insert(m_entries.begin(), path);
    if (m_entries.size() > std::size_t(kCapacity))
        m_entries.resize(std::size_t(kCapacity));
    Save();
}

void RecentFileList::Save() {
    if (!m_storage.Open())
        return;
    for (int number = 1; number <= kCapacity; ++number) {
        const std::size_t index = std::size_t(number - 1);
        // Numbers past the end of the list are written as empty text, so that an older, longer
        // list does not reappear at the next Load.
        m_storage.Write(EntryName(number), index < m_entries.size() ? m_entries[index] : std::string());
    }
    m_storage.Close();
}

std::string RecentFileList::MenuText(std::size_t index) const {
    if (index >= m_entries.size())
        return {};
    // The tenth entry, index 9, is labelled 10 with 0 as its mnemonic, since 1 belongs to the
    // first entry.
    std::string text = index + 1 < 10 ? "&" + std::to_string(index + 1) : "1&0";
    text += ' ';
    // An ampersand of the path is shown as itself, not as a mnemonic.
    for (char c : AbbreviatePath(m_entries[index], kDisplayLength))
        text += c == '&' ? std::string("&&") : std::string(1, c);
    return text;
}

// With a limit of 30, the 33 characters of "C:/Games/Roms/Action/Invader1.bin" become
// "C:/.../Action/Invader1.bin", which has 26; taking back "Roms" as well would need 31.
std::string RecentFileList::AbbreviatePath(std::string_view path, std::size_t maxLength) {
    if (path.size() <= maxLength)
        return std::string(path);

    const std::size_t lastSeparator = path.find_last_of("\\/");
    const std::string_view fileName =
        lastSeparator == std::string_view::npos ? path : path.substr(lastSeparator + 1);
    // The root: a drive with its separator, or the leading separator, or the first folder.
    std::size_t rootEnd = path.find_first_of("\\/");
    // Two leading separators begin a network path, so the root runs on to the separator after the
    // server name.
    if (rootEnd == 0 && path.size() > 1 && (path[1] == '\\' || path[1] == '/'))
        rootEnd = path.find_first_of("\\/", 2);
    // With no separator, or none after the root, there is no folder that the dots could replace.
    if (rootEnd == std::string_view::npos || rootEnd >= lastSeparator)
        return std::string(fileName);
    const std::string_view root = path.substr(0, rootEnd + 1);
    const char separator = path[lastSeparator];

    // The 4 stands for the three dots and the separator after them.
    if (root.size() + 4 + fileName.size() > maxLength)
        return std::string(fileName);

    // Take back whole trailing folders while they still fit.
    std::size_t tailStart = lastSeparator + 1;
    while (true) {
        // tailStart - 1 is the separator before the tail, so the search starts one character
        // further left to find the next one.
        const std::size_t previous = path.find_last_of("\\/", tailStart - 2);
        if (previous == std::string_view::npos || previous <= rootEnd)
            break;
        // path.size() - previous already counts the separator, so only the three dots are added.
        if (root.size() + 3 + (path.size() - previous) > maxLength)
            break;
        tailStart = previous + 1;
    }
    return std::string(root) + "..." + separator + std::string(path.substr(tailStart));
}
