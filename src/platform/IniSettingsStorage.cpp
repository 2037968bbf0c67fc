/*
 * Keeps an INI file in memory as lines, each with its own line ending and a mark telling whether
 * it belongs to the wanted section. Open reads and parses the file, Read and Write work on the
 * lines alone, and Close writes the whole text back if something changed. Lines that are not
 * written to go back as they came. A problem with the file met in Open does not stop work in
 * memory; it is kept in m_saveProblem and makes Close refuse to save.
 */
#include "platform/IniSettingsStorage.h"

#include "platform/AtomicFileReplace.h"
#include "platform/FileAttributes.h"
#include "platform/FileError.h"
#include "platform/IniText.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

bool IsHeader(std::string_view line) {
    return IniText::SectionName(line).has_value();
}

/// The name of a value line, empty for a line that holds no value.
std::string_view NameOf(std::string_view line) {
    const auto entry = IniText::SplitEntry(line);
    return entry ? entry->first : std::string_view();
}

// Only for a line that SplitEntry can split, since the result is used without a check.
std::string_view ValueOf(std::string_view line) {
    return IniText::SplitEntry(line)->second;
}

} // namespace

IniSettingsStorage::IniSettingsStorage(std::string filePath, std::string section)
    : m_filePath(std::move(filePath)), m_section(std::move(section)) {}

bool IniSettingsStorage::Open() {
    m_lines.clear();
    m_saveProblem.clear();
    m_open = false;
    m_changed = false;

    const std::string target = LinkTarget(m_filePath);
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, error);
    // m_open is still false here, so Read, Write and Close all refuse after this failure.
    if (error)
        return false;
    m_open = true;

    switch (QueryFileWriteState(target)) {
    case FileWriteState::Missing:
        return true;
    case FileWriteState::Writable:
        break;
    // Reading still goes ahead; the noted problem only keeps changes from being saved.
    case FileWriteState::ReadOnly:
        m_saveProblem = m_filePath + ": the file or its folder may not be written";
        break;
    case FileWriteState::QueryFailed:
        m_saveProblem = m_filePath + ": cannot be asked about";
        break;
    }
    try {
        // One byte more than the limit is asked for, so that a file of just the limit can be told
        // from a larger one.
        const std::vector<std::uint8_t> bytes = ReadRegularFile(target, kMaxFileSize + 1);
        if (bytes.size() > kMaxFileSize)
            throw FileError(m_filePath, "larger than 1 MiB");
        Parse(std::string(bytes.begin(), bytes.end()));
    } catch (const FileError& failure) {
        // What cannot be read must not be replaced by a file of defaults.
        m_lines.clear();
        m_saveProblem = m_filePath + ": " + failure.Cause();
    }
    return true;
}

void IniSettingsStorage::Parse(const std::string& content) {
    // Lines before the first section header count as the key's own, as a file of bare values would.
    bool ours = true;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t newline = content.find('\n', start);
        Line line;
        if (newline == std::string::npos) {
            line.text = content.substr(start);
            start = content.size();
        } else {
            // The first test keeps an empty line from looking at the character before its start.
            // In "a=1\r\nb=2" the newline is at 4, the text is "a=1" and the next line starts at
            // 5; "b=2" then gets an empty end.
            const bool crlf = newline > start && content[newline - 1] == '\r';
            line.text = content.substr(start, newline - start - (crlf ? 1 : 0));
            line.end = crlf ? "\r\n" : "\n";
            start = newline + 1;
        }
        // Each header decides anew, so a section that appears twice in the file is ours both
        // times.
        if (IsHeader(line.text))
            ours = IniText::SameName(*IniText::SectionName(line.text), m_section);
        line.ours = ours;
        m_lines.push_back(std::move(line));
    }
}

const IniSettingsStorage::Line* IniSettingsStorage::Find(std::string_view name) const {
    // Searched from the end: of duplicate names the last one counts, for Read and Write alike.
    for (auto line = m_lines.rbegin(); line != m_lines.rend(); ++line)
        if (line->ours && !IsHeader(line->text) && IniText::SameName(NameOf(line->text), name))
            return &*line;
    return nullptr;
}

IniSettingsStorage::Line* IniSettingsStorage::Find(std::string_view name) {
    return const_cast<Line*>(std::as_const(*this).Find(name));
}

std::optional<std::string> IniSettingsStorage::Read(std::string_view name, std::size_t bufferSize) const {
    if (!m_open)
        return std::nullopt;
    const Line* line = Find(name);
    if (!line)
        return std::nullopt;
    const std::string_view value = ValueOf(line->text);
    // One place more than the value's length is required, as for a closing null: 7 characters need
    // a size of 8. A value that does not fit is refused, not cut.
    if (value.size() + 1 > bufferSize)
        return std::nullopt;
    return std::string(value);
}

bool IniSettingsStorage::Write(std::string_view name, std::string_view text) {
    // A name the file could not give back (one that would read as a section, a comment or two lines)
    // is refused, and so is a text that would break its line.
    if (!m_open || name.empty() || name.find_first_of("[;#") == 0 ||
        name.find_first_of("=\n\r") != std::string_view::npos ||
        text.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos)
        return false;
    if (Line* line = Find(name)) {
        // An equal value leaves m_changed alone, so Close has no need to rewrite the file for it.
        if (ValueOf(line->text) == text)
            return true;
        // The name keeps the spelling the file gave it.
        line->text = std::string(NameOf(line->text)) + "=" + std::string(text);
    } else {
        Append(name, text);
    }
    m_changed = true;
    return true;
}

// The first line that has an ending sets the style for new lines, so a CRLF file gets CRLF.
std::string IniSettingsStorage::LineEnd() const {
    for (const Line& line : m_lines)
        if (!line.end.empty())
            return line.end;
    return "\n";
}

void IniSettingsStorage::Append(std::string_view name, std::string_view text) {
    const std::string end = LineEnd();
    // After the last value or header of the section, before the blank lines and comments that part
    // it from the next one.
    auto last = std::find_if(m_lines.rbegin(), m_lines.rend(), [](const Line& line) {
        return line.ours && (IsHeader(line.text) || !NameOf(line.text).empty());
    });
    std::size_t position;
    if (last == m_lines.rend()) {
        // Without an ending on the last line the new header would be joined to it.
        if (!m_lines.empty() && m_lines.back().end.empty())
            m_lines.back().end = end;
        m_lines.push_back({"[" + m_section + "]", end, true});
        position = m_lines.size();
    } else {
        // The distance to rend() is the index after the line found: a match at index 2 gives
        // position 3.
        position = std::size_t(m_lines.rend() - last);
    }
    // The position is at least 1 in both branches. The line is completed before the insert, which
    // may invalidate this reference.
    Line& before = m_lines[position - 1];
    if (before.end.empty())
        before.end = end;
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(position),
                   Line{std::string(name) + "=" + std::string(text), end, true});
}

bool IniSettingsStorage::Close() {
    if (!m_open)
        return false;
    m_open = false;
    // Without changes there is nothing to lose, so this succeeds even when a save problem was
    // noted.
    if (!m_changed)
        return true;
    m_changed = false;
    if (!m_saveProblem.empty())
        return false;
    std::string cause;
    // Follow fits Open, which read the file through LinkTarget.
    if (ReplaceFileAtomically(m_filePath, Compose(), cause, LinkAtPath::Follow))
        return true;
    m_saveProblem = m_filePath + ": " + cause;
    return false;
}

std::string IniSettingsStorage::Compose() const {
    std::string content;
    for (const Line& line : m_lines)
        content += line.text + line.end;
    return content;
}

// Taken from the path as given, without following a link; empty for a bare file name.
std::string IniSettingsStorage::Folder() const {
    return std::filesystem::path(m_filePath).parent_path().string();
}
