#pragma once
#include "platform/SettingsStorage.h"

#include <string>
#include <vector>

/// A settings key kept as one section of "Name=Value" lines in a text file that a user may also edit.
/// Values are read as written, with no escapes; a save changes only the lines of the values that
/// changed (or adds them at the end of the section) and keeps every other byte of the file.
class IniSettingsStorage : public SettingsStorage {
public:
    /// The most a settings file may hold; a larger one is not read (and not replaced).
    static constexpr std::size_t kMaxFileSize = 1024 * 1024;

    /// filePath: the file; its folder is created when the key is opened.
    IniSettingsStorage(std::string filePath, std::string section);

    /// False only when the folder cannot be made; a file that cannot be read or written still opens
    /// (with what could be read) and SaveProblem tells why nothing will be saved.
    bool Open() override;
    std::optional<std::string> Read(std::string_view name, std::size_t bufferSize) const override;
    /// False for a text that cannot stand on one line (a line break or a NUL byte): it is not stored.
    bool Write(std::string_view name, std::string_view text) override;
    bool Close() override;
    std::string SaveProblem() const override { return m_saveProblem; }
    std::string Folder() const override;

    const std::string& FilePath() const { return m_filePath; }

private:
    struct Line {
        std::string text;  ///< without its line end
        std::string end;   ///< "\n", "\r\n", or "" for a last line without one
        bool ours = false; ///< inside this key's section (the header line included)
    };

    void Parse(const std::string& content);
    std::string Compose() const;
    /// The line that holds name's value in this key's section (the last one when there are several).
    const Line* Find(std::string_view name) const;
    Line* Find(std::string_view name);
    void Append(std::string_view name, std::string_view text);
    std::string LineEnd() const;

    std::string m_filePath;
    std::string m_section;
    std::vector<Line> m_lines;
    std::string m_saveProblem;
    bool m_open = false;
    bool m_changed = false;
};
