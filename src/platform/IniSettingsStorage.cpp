#include "platform/IniSettingsStorage.h"

#include "platform/IniText.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

bool NeedsEscape(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F || byte == '%';
}

std::string EscapeValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte)) {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A value with a broken escape or a raw control byte was not written by us: it counts as missing.
std::optional<std::string> UnescapeValue(std::string_view text) {
    std::string value;
    value.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '%') {
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            value += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (byte < 0x20 || byte == 0x7F) {
            return std::nullopt;
        } else {
            value += text[i];
        }
    }
    return value;
}

} // namespace

IniSettingsStorage::IniSettingsStorage(std::string filePath, std::string section)
    : m_filePath(std::move(filePath)), m_section(std::move(section)) {}

bool IniSettingsStorage::Open() {
    m_entries.clear();
    m_open = false;
    m_changed = false;

    std::error_code error;
    const std::filesystem::path path(m_filePath);
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        return false;

    // Opening for appending creates the file and proves it can be written, as the key is opened
    // with read and write access.
    {
        std::ofstream probe(m_filePath, std::ios::binary | std::ios::app);
        if (!probe)
            return false;
    }
    std::ifstream in(m_filePath, std::ios::binary);
    if (!in)
        return false;
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    Parse(content);
    m_open = true;
    return true;
}

void IniSettingsStorage::Parse(const std::string& content) {
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = content.find('\n', start);
        // A last line without its line end was cut short: its value is not trusted.
        const bool complete = end != std::string::npos;
        std::string_view line(content.data() + start, (complete ? end : content.size()) - start);
        start = complete ? end + 1 : content.size();

        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const auto entry = IniText::SplitEntry(line);
        if (!entry)
            continue;

        const std::string name(entry->first);
        std::optional<std::string> text;
        if (complete)
            text = UnescapeValue(entry->second);
        if (Entry* existing = Find(name))
            existing->text = std::move(text);
        else
            m_entries.push_back({name, std::move(text)});
    }
}

std::optional<std::string> IniSettingsStorage::Read(std::string_view name, std::size_t bufferSize) const {
    if (!m_open)
        return std::nullopt;
    const Entry* entry = Find(name);
    if (!entry || !entry->text || entry->text->size() + 1 > bufferSize)
        return std::nullopt;
    return entry->text;
}

bool IniSettingsStorage::Write(std::string_view name, std::string_view text) {
    // A name the file could not give back (one that would read as a section, a comment or two lines)
    // is refused.
    if (!m_open || name.empty() || name.find_first_of("[;#") == 0 ||
        name.find_first_of("=\n\r") != std::string_view::npos)
        return false;
    if (Entry* entry = Find(name))
        entry->text = std::string(text);
    else
        m_entries.push_back({std::string(name), std::string(text)});
    m_changed = true;
    return true;
}

bool IniSettingsStorage::Close() {
    if (!m_open)
        return false;
    m_open = false;
    if (!m_changed)
        return true;
    m_changed = false;

    // Written beside the file and renamed over it, so that a failed save leaves the old values whole.
    const std::string temporary = m_filePath + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        const std::string content = Compose();
        out.write(content.data(), std::streamsize(content.size()));
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, m_filePath, error);
    if (error) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::string IniSettingsStorage::Compose() const {
    std::string content = "[" + m_section + "]\n";
    for (const Entry& entry : m_entries) {
        // A line we could not read is dropped rather than written back as if it were a value.
        if (entry.text)
            content += entry.name + "=" + EscapeValue(*entry.text) + "\n";
    }
    return content;
}

IniSettingsStorage::Entry* IniSettingsStorage::Find(std::string_view name) {
    for (Entry& entry : m_entries)
        if (IniText::SameName(entry.name, name))
            return &entry;
    return nullptr;
}

const IniSettingsStorage::Entry* IniSettingsStorage::Find(std::string_view name) const {
    for (const Entry& entry : m_entries)
        if (IniText::SameName(entry.name, name))
            return &entry;
    return nullptr;
}

std::string IniSettingsStorage::Folder() const {
    return std::filesystem::path(m_filePath).parent_path().string();
}
