#pragma once
#include "platform/SettingsStorage.h"

#include <string>
#include <string_view>
#include <vector>

/// The per-user list of the ROM files chosen last, newest first, shown in the File menu.
class RecentFileList {
public:
    static constexpr int kCapacity = 10;
    static constexpr std::size_t kDisplayLength = 30;
    static constexpr std::string_view kKeyName = "Tessaland 2600 Recent File List";
    static constexpr std::string_view kSection = "Recent File List";

    /// storage: the key that holds the values "File1" to "File10".
    explicit RecentFileList(SettingsStorage& storage);

    void Load();
    /// Puts the path at the top (moving it there when it is listed already) and stores the list.
    void Add(const std::string& path);

    const std::vector<std::string>& Entries() const { return m_entries; }

    /// The menu text of entry index (0 = newest): "&1 " and the path abbreviated to 30 characters.
    std::string MenuText(std::size_t index) const;

    /// Shortens a path to at most maxLength characters by putting "..." after its root, keeping as many
    /// trailing folders as fit; when not even the file name fits that way, the file name alone.
    static std::string AbbreviatePath(std::string_view path, std::size_t maxLength);

private:
    void Save();

    SettingsStorage& m_storage;
    std::vector<std::string> m_entries;
};
