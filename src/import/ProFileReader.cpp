#include "import/ProFileReader.h"

#include "platform/FileError.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <array>
#include <new>
#include <span>

namespace {

constexpr std::array<ProPrefix, 6> kPrefixes{{
    {"Cartridge.", 11},
    {"Display.", 9},
    {"Controller.", 12},
    {"Emulation.", 11},
    {"Console.", 9},
    {"Cart.", 6}, // today's Stella files; searched last so that classic lines cut as before
}};
constexpr std::size_t kClassicPrefixCount = 5;

constexpr std::array<ProKey, 21> kKeys{{
    {"MD5", RomColumn::MD5},
    {"Name", RomColumn::Name},
    {"Format", RomColumn::Format},
    {"Rarity", RomColumn::Rarity},
    {"Manufacturer", RomColumn::Manufacturer},
    {"FrameRate", RomColumn::FrameRate},
    {"Height", RomColumn::Height},
    {"Width", RomColumn::Width},
    {"XStart", RomColumn::XStart},
    {"YStart", RomColumn::YStart},
    {"ModelNo", RomColumn::ModelNo},
    {"Type", RomColumn::Type},
    {"Note", RomColumn::Note},
    {"Left", RomColumn::Left},
    {"Right", RomColumn::Right},
    {"LeftDifficulty", RomColumn::LeftDifficulty},
    {"RightDifficulty", RomColumn::RightDifficulty},
    {"HmoveBlanks", RomColumn::HmoveBlanks},
    {"CPU", RomColumn::CPU},
    {"LeftDiff", RomColumn::LeftDifficulty}, // today's Stella names for the difficulty switches
    {"RightDiff", RomColumn::RightDifficulty},
}};
constexpr std::size_t kClassicKeyCount = 19;

constexpr std::string_view kSeparator = "\" \"";

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r' || c == '\0';
}

// The entry end is "" alone on its line. Blanks behind it count too: a real file closes an entry so, and
// otherwise that entry is lost and its values run on into the next one.
bool IsEntryEnd(std::string_view line) {
    return line.starts_with("\"\"") && line.find_first_not_of(" \t", 2) == std::string_view::npos;
}

// What reading in text mode makes of the bytes: the text stops at the first NUL or 0x1A, and CR LF
// becomes LF (a CR on its own stays).
void ToText(std::string& bytes) {
    const std::size_t end = bytes.find_first_of(std::string_view("\0\x1A", 2));
    if (end != std::string::npos)
        bytes.resize(end);
    std::size_t to = 0;
    for (std::size_t from = 0; from < bytes.size(); ++from) {
        if (bytes[from] == '\r' && from + 1 < bytes.size() && bytes[from + 1] == '\n')
            continue;
        bytes[to++] = bytes[from];
    }
    bytes.resize(to);
}

} // namespace

ProLineRules ProLineRules::Classic() {
    return {std::span(kPrefixes).first(kClassicPrefixCount), std::span(kKeys).first(kClassicKeyCount)};
}

ProLineRules ProLineRules::Current() {
    return {kPrefixes, kKeys};
}

std::optional<RomColumn> ProLineRules::ColumnOf(std::string_view key) const {
    for (const ProKey& known : keys)
        if (known.name == key)
            return known.column;
    return std::nullopt;
}

std::string ReadProFile(const std::string& path) {
    // Regular files only: a pipe or a device would block the reader or never end.
    RegularFile file(path);
    const std::uint64_t size = FileSizeOf(path);
    std::string text;
    try {
        text.resize(std::size_t(size));
    } catch (const std::bad_alloc&) {
        throw FileError(path, "Not enough memory to read the file");
    } catch (const std::length_error&) {
        throw FileError(path, "Not enough memory to read the file");
    }
    const std::size_t read = file.Read(std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size()));
    text.resize(read); // a file that shrank meanwhile gives what it still holds
    ToText(text);
    return text;
}

std::int64_t NextProLine(std::string_view text, std::int64_t position, std::string_view& line) {
    const auto length = std::int64_t(text.size());
    if (position > length)
        return kProEndMark;
    std::size_t start = std::size_t(position);
    // Within a line, the line starts behind the line end before it.
    if (start < text.size() && !IsLineEnd(text[start]))
        while (start > 0 && !IsLineEnd(text[start - 1]))
            --start;
    std::size_t end = std::size_t(position);
    while (end < text.size() && !IsLineEnd(text[end]))
        ++end;
    line = end - start > kLongestProLine ? std::string_view() : text.substr(start, end - start);
    return std::int64_t(end) + 1;
}

ProLine ParseProLine(std::string_view line, const ProLineRules& rules) {
    if (IsEntryEnd(line))
        return {ProLine::Kind::EntryEnd, {}, {}};
    // Blanks behind the closing quote, as real files have them, would otherwise stay in the value with
    // the quote, and an MD5 kept so never matches. Only a line that ends in a quote before them.
    if (const std::size_t last = line.find_last_not_of(" \t");
        last != std::string_view::npos && last + 1 < line.size() && line[last] == '"')
        line = line.substr(0, last + 1);

    const ProPrefix* prefix = nullptr;
    for (const ProPrefix& candidate : rules.prefixes) {
        const std::size_t at = line.find(candidate.text);
        if (at != std::string_view::npos && at >= 1) {
            prefix = &candidate;
            break;
        }
    }
    if (!prefix)
        return {};

    // The cut counts from the line's start, wherever the prefix was found: a line is taken to start
    // with a quote directly followed by the prefix.
    const std::string_view rest = line.substr(std::min(prefix->removal, line.size()));
    const std::size_t separator = rest.find(kSeparator);
    const std::int64_t e = separator == std::string_view::npos ? -1 : std::int64_t(separator);
    const auto valueStart = std::size_t(e + 3);
    std::string_view value;
    if (rest.size() > valueStart)
        value = rest.substr(valueStart, rest.size() - valueStart - 1);
    if (value.empty())
        return {};
    return {ProLine::Kind::Property, e < 0 ? std::string_view() : rest.substr(0, std::size_t(e)), value};
}

void ReadProEntries(std::string_view text, std::uint64_t fileSize,
                    const std::function<void(ProEntry&, ProReadPosition)>& onEntryEnd,
                    const std::function<bool()>& stopRequested, const ProLineRules& rules) {
    ProEntry entry;
    std::string_view line;
    std::int64_t position = 0;
    do {
        // At the end mark the line stays the one before and is parsed once more; that changes nothing
        // (an entry end meets an empty entry, a property sets the same value again).
        position = NextProLine(text, position, line);
        const ProLine parsed = ParseProLine(line, rules);
        if (parsed.kind == ProLine::Kind::Property) {
            if (const std::optional<RomColumn> column = rules.ColumnOf(parsed.key))
                entry[*column] = std::string(parsed.value);
        } else if (parsed.kind == ProLine::Kind::EntryEnd) {
            onEntryEnd(entry, {position, fileSize});
            entry = ProEntry();
        }
    } while (position != kProEndMark && std::uint64_t(position) < fileSize && !stopRequested());
}
