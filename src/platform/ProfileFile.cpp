/*
 * Keeps an INI file as a list of lines without their ends and scans it anew for each lookup, so no
 * index has to follow an edit. Reading and setting a value both go through FindSection and then
 * FindKey. SetString changes only the list in memory; the disk is touched when Save writes the
 * composed text.
 */
#include "platform/ProfileFile.h"

#include "platform/AtomicFileReplace.h"
#include "platform/FileError.h"
#include "platform/IniText.h"
#include "platform/RegularFile.h"

namespace {

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

ProfileFile ProfileFile::Load(const std::string& path) {
    ProfileFile file;
    std::string content;
    try {
        // A profile file is small; a larger one is read no further than this.
        constexpr std::size_t kMaxProfileSize = 4 * 1024 * 1024;
        const std::vector<std::uint8_t> bytes = ReadRegularFile(path, kMaxProfileSize);
        content.assign(bytes.begin(), bytes.end());
    } catch (const FileError&) {
        return file;
    }
    std::size_t start = 0;
    // A final '\n' adds no empty line: "a\r\nb\n" gives "a" and "b". A last line without an end is
    // still taken.
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string_view line(content.data() + start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        file.m_lines.emplace_back(line);
        start = end + 1;
    }
    return file;
}

std::optional<ProfileFile::SectionSpan> ProfileFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        // Blanks around the header and inside its brackets do not count, so " [ Main ]" matches
        // "Main". The section argument itself is not trimmed.
        const auto name = IniText::SectionName(TrimBlanks(m_lines[i]));
        if (!name || !IniText::SameName(TrimBlanks(*name), section))
            continue;
        // The span ends at the next header of whatever name; when a section occurs twice, the
        // first one is used.
        std::size_t end = i + 1;
        while (end < m_lines.size() && !IniText::SectionName(TrimBlanks(m_lines[end])))
            ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> ProfileFile::FindKey(const SectionSpan& span, std::string_view key) const {
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        const auto entry = IniText::SplitEntry(m_lines[i]);
        // The first matching line wins, for reading and for setting alike.
        if (entry && IniText::SameName(TrimBlanks(entry->first), key))
            return i;
    }
    return std::nullopt;
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key, std::string_view fallback,
                                   std::size_t bufferSize) const {
    std::string_view value = fallback;
    // An entry with an empty value counts as found: "a=" gives an empty text, not the fallback.
    if (const auto span = FindSection(section))
        if (const auto line = FindKey(*span, key))
            value = IniText::SplitEntry(m_lines[*line])->second;
    // bufferSize includes room for a terminator: 4 cuts "hello" to "hel". Zero is handled apart
    // because 0 - 1 would wrap to a huge length.
    return std::string(value.substr(0, bufferSize == 0 ? 0 : bufferSize - 1));
}

bool ProfileFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
    // Checked before the list is touched, so a refusal leaves it unchanged. A '=' in the key would
    // move the split, and a ']' would end the section name early.
    if (key.empty() || key.find_first_of("=\r\n") != std::string_view::npos || key.front() == '[' ||
        key.front() == ';' || value.find_first_of("\r\n") != std::string_view::npos ||
        section.find_first_of("]\r\n") != std::string_view::npos)
        return false;
    const std::string line = std::string(key) + "=" + std::string(value);
    std::optional<SectionSpan> span = FindSection(section);
    if (!span) {
        m_lines.push_back("[" + std::string(section) + "]");
        // The new section holds only its header, so the key lookup finds nothing and the entry
        // lands right after it.
        span = SectionSpan{m_lines.size() - 1, m_lines.size()};
    }
    if (const auto existing = FindKey(*span, key)) {
        // Only the value changes; the key keeps the spelling the file gave it.
        std::string& found = m_lines[*existing];
        found = found.substr(0, found.find('=') + 1) + std::string(value);
        return true;
    }
    // After the section's last non-empty line, so that a blank line before the next section stays there.
    std::size_t at = span->end;
    // With the header at 0, "a=1" at 1, a blank line at 2 and the next header at 3, at goes from 3
    // to 2. The bound keeps it behind the header.
    while (at > span->header + 1 && TrimBlanks(m_lines[at - 1]).empty())
        --at;
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(at), line);
    return true;
}

std::string ProfileFile::Text() const {
    std::string text;
    for (const std::string& line : m_lines)
        text += line + "\r\n";
    return text;
}

void ProfileFile::Save(const std::string& path) const {
    if (std::string cause; !ReplaceFileAtomically(path, Text(), cause))
        throw FileError(path, cause);
}
