#pragma once
#include "platform/SettingsStorage.h"

#include <string>
#include <utility>
#include <vector>

/// A settings key kept as one text file of "Name=Value" lines; the values are written back on Close.
/// Control bytes and '%' in values are written as %XX, so every text reads back as written.
class IniSettingsStorage : public SettingsStorage {
public:
    /// filePath: the file; its folder is created when the key is opened.
    IniSettingsStorage(std::string filePath, std::string section);

    bool Open() override;
    std::optional<std::string> Read(std::string_view name, std::size_t bufferSize) const override;
    bool Write(std::string_view name, std::string_view text) override;
    bool Close() override;
    std::string Folder() const override;

    const std::string& FilePath() const { return m_filePath; }

private:
    struct Entry {
        std::string name;
        std::optional<std::string> text; ///< empty when the line cannot be read back as text
    };

    void Parse(const std::string& content);
    std::string Compose() const;
    Entry* Find(std::string_view name);
    const Entry* Find(std::string_view name) const;

    std::string m_filePath;
    std::string m_section;
    std::vector<Entry> m_entries;
    bool m_open = false;
    bool m_changed = false;
};
