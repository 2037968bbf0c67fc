/*
 * Joins scanned ROM files with the database's records by MD5 and picks a scheme for each resulting
 * row. BuildLibraryRows makes the rows after a scan; ApplyStoredRecord and LookUpAgain later
 * refresh them in place, for one fingerprint or for all. In each of them known and rom must be set
 * before Choose runs, because the choice reads both.
 */
#include "library/LibraryRows.h"

#include "catalogue/SchemeCatalogue.h"

#include <algorithm>
#include <cctype>

namespace {

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The current scheme position counts as remembered for the last downloaded file only.
void Choose(LibraryRow& row, const SchemeRules& rules) {
    std::optional<int> remembered;
    if (row.path == rules.lastDownloadedPath && rules.currentSchemePosition != SchemeCatalogue::kNoSelection)
        remembered = rules.currentSchemePosition;
    std::function<std::optional<int>()> detect;
    // Refers to the row itself, so it must not outlive this call: BuildLibraryRows moves the row
    // away right afterwards.
    if (rules.detectScheme)
        detect = [&row] { return row.detected; };
    row.scheme = ChooseScheme(row.known ? row.rom.type : std::string(), remembered, detect, row.size);
}

} // namespace

std::string DatabaseIndex::Key(std::string_view fingerprint) {
    std::string key(fingerprint);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return key;
}

// A fingerprint added twice is ambiguous: the second Add empties its slot but keeps the key, so a
// third cannot fill it again, and Find reports it as unknown. Letter case makes no difference, as
// Key folds it.
void DatabaseIndex::Add(std::string_view fingerprint, KnownRom rom) {
    auto [it, added] = m_roms.try_emplace(Key(fingerprint));
    if (added)
        it->second = std::move(rom);
    else
        it->second.reset();
}

const KnownRom* DatabaseIndex::Find(std::string_view fingerprint) const {
    const auto it = m_roms.find(Key(fingerprint));
    return it != m_roms.end() && it->second ? &*it->second : nullptr;
}

// Unlike Add, this replaces what is there, so an ambiguous fingerprint becomes known again.
void DatabaseIndex::Store(std::string_view fingerprint, KnownRom rom) {
    m_roms[Key(fingerprint)] = std::move(rom);
}

std::string LibraryRow::SchemeText() const {
    return std::string(SchemeCatalogue::TypeStringFor(scheme.position)) + " (" +
           std::string(SchemeChoiceText(scheme.choice)) + ")";
}

std::vector<LibraryRow> BuildLibraryRows(std::vector<ScannedRom> roms, const DatabaseIndex& index,
                                         const SchemeRules& rules) {
    std::vector<LibraryRow> rows;
    rows.reserve(roms.size());
    for (ScannedRom& scanned : roms) {
        LibraryRow row;
        // Must come before the path is moved out of the scanned file.
        row.fileName = FileNameOf(scanned.file.path);
        row.path = std::move(scanned.file.path);
        row.relativePath = std::move(scanned.file.relativePath);
        row.md5 = std::move(scanned.md5);
        row.size = scanned.file.size;
        row.detected = scanned.detected;
        if (const KnownRom* known = index.Find(row.md5)) {
            row.known = true;
            row.rom = *known;
        }
        Choose(row, rules);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Several files may hold the same ROM, so the search goes on after a match and returns the index
// of each changed row. The rows' own md5 is compared as it stands and has to be in upper case to
// match.
std::vector<std::size_t> ApplyStoredRecord(std::vector<LibraryRow>& rows, std::string_view fingerprint,
                                           const KnownRom& rom, const SchemeRules& rules) {
    std::vector<std::size_t> changed;
    const std::string key = DatabaseIndex::Key(fingerprint);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        LibraryRow& row = rows[i];
        if (row.md5 != key)
            continue;
        row.known = true;
        row.rom = rom;
        Choose(row, rules);
        changed.push_back(i);
    }
    return changed;
}

void LookUpAgain(std::vector<LibraryRow>& rows, const DatabaseIndex& index, const SchemeRules& rules) {
    for (LibraryRow& row : rows) {
        const KnownRom* known = index.Find(row.md5);
        row.known = known != nullptr;
        // The blank record clears what a row showed before its entry left the index or became
        // ambiguous.
        row.rom = known ? *known : KnownRom{};
        Choose(row, rules);
    }
}
