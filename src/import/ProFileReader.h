#pragma once
#include "database/RomRecord.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The values found for one entry of a .PRO file: a RomRecord, all empty at the start of an entry.
using ProEntry = RomRecord;

/// A property-line prefix and how many characters its line loses from the start before the key.
struct ProPrefix {
    std::string_view text;
    std::size_t removal; ///< the prefix's length plus one, for the opening quote
};

/// A key of a property line and the column it fills.
struct ProKey {
    std::string_view name;
    RomColumn column;
};

/// Which prefixes are searched (in order) and which keys are known.
struct ProLineRules {
    std::span<const ProPrefix> prefixes;
    std::span<const ProKey> keys;

    /// The classic property files: "Cartridge.", "Display.", "Controller.", "Emulation.", "Console."
    /// and the keys named as the columns.
    static ProLineRules Classic();
    /// The classic rules plus today's Stella files: the prefix "Cart." last, and "LeftDiff"/"RightDiff"
    /// for the difficulty switches. Classic files read the same under both.
    static ProLineRules Current();

    /// The column a key fills; none for a key outside the list (letter case counts).
    std::optional<RomColumn> ColumnOf(std::string_view key) const;
};

/// What one line of a .PRO file is.
struct ProLine {
    enum class Kind { EntryEnd, Property, Other };
    Kind kind = Kind::Other;
    std::string_view key;   ///< for a property: may be empty or unknown, the caller ignores it then
    std::string_view value; ///< for a property: never empty

    bool operator==(const ProLine&) const = default;
};

/// Lines this long or longer count as empty.
inline constexpr std::size_t kLongestProLine = 19999;
/// What NextProLine gives when the position lies beyond the end of the text.
inline constexpr std::int64_t kProEndMark = -1;

/// The file text: the file read as text (CR LF becomes LF), ending at the file's end, its first NUL or
/// its first 0x1A. At most FileSizeOf's bytes are read. Throws FileError when the file cannot be opened
/// or read, or its text cannot be held in memory.
std::string ReadProFile(const std::string& path);

/// The line that contains position and the position just behind that line's first line end (LF, CR or
/// NUL); the end mark, and line left as it was, when position lies beyond the end of the text.
std::int64_t NextProLine(std::string_view text, std::int64_t position, std::string_view& line);

/// Entry end ("", blanks behind it allowed), property (key and non-empty value) or other, by the
/// property-file rules; blanks and tabs behind a line's closing quote count as not there.
ProLine ParseProLine(std::string_view line, const ProLineRules& rules = ProLineRules::Current());

/// Where the reading loop stands, for progress.
struct ProReadPosition {
    std::int64_t position; ///< the position in the text; the end mark at the end
    std::uint64_t fileSize;
};

/// The reading loop over text (fileSize: the file's size in bytes): fills the entry line by line and
/// hands it to onEntryEnd at each entry end, then empties it. Ends at the end of the text, or when
/// stopRequested says so after a line.
void ReadProEntries(std::string_view text, std::uint64_t fileSize,
                    const std::function<void(ProEntry&, ProReadPosition)>& onEntryEnd,
                    const std::function<bool()>& stopRequested,
                    const ProLineRules& rules = ProLineRules::Current());
