#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A file in the initialisation-file format, read and written by the rules of the Windows
/// profile-string functions: section and key names compared ignoring letter case, values written
/// raw (no escaping), an existing key replaced in its line, a new key added at the end of its
/// section, every other line kept. Reads CR LF or LF; writes CR LF.
class ProfileFile {
public:
    /// The lines of the file at path; a missing or unreadable file reads as empty.
    static ProfileFile Load(const std::string& path);

    /// The value of key in section, cut to bufferSize - 1 bytes; fallback when there is none.
    std::string GetString(std::string_view section, std::string_view key, std::string_view fallback,
                          std::size_t bufferSize) const;
    /// Sets key in section to value; creates the section at the end of the file when it is missing.
    /// A key or value that would not read back (a line break in it, a '=' in the key) is refused (false).
    bool SetString(std::string_view section, std::string_view key, std::string_view value);

    /// The whole file as it would be written.
    std::string Text() const;
    /// Writes the file (beside it, then renamed over it); throws FileError when that fails.
    void Save(const std::string& path) const;

private:
    struct SectionSpan {
        std::size_t header; ///< the line of "[NAME]"
        std::size_t end;    ///< one past its last line
    };
    std::optional<SectionSpan> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(const SectionSpan& span, std::string_view key) const;

    std::vector<std::string> m_lines;
};
