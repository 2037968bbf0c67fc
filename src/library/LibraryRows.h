#pragma once
#include "catalogue/SchemeChoice.h"
#include "library/ScanRomFolders.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class RomDatabase;

/// What the database says of one fingerprint, as far as the library list shows it.
struct KnownRom {
    std::string name;
    std::string manufacturer;
    std::string note;
    std::string type;
};

/// The database's rows by fingerprint, read in one pass. A fingerprint with more than one row counts
/// as unknown, as identification treats it.
class DatabaseIndex {
public:
    /// Reads the database; throws DatabaseError.
    static DatabaseIndex Read(RomDatabase& database);

    /// A row as the database holds it; a second row of the same fingerprint makes it unknown.
    void Add(std::string_view fingerprint, KnownRom rom);
    /// The row of the fingerprint (letter case ignored), or nullptr.
    const KnownRom* Find(std::string_view fingerprint) const;
    /// A row stored since the index was read.
    void Store(std::string_view fingerprint, KnownRom rom);
    std::size_t Size() const { return m_roms.size(); }
    /// The form fingerprints are kept in: upper case.
    static std::string Key(std::string_view fingerprint);

private:
    std::unordered_map<std::string, std::optional<KnownRom>> m_roms; ///< upper case; nullopt: several rows
};

/// How the list chooses schemes: as identification would for a file chosen now.
struct SchemeRules {
    bool detectScheme = true;
    std::string lastDownloadedPath;
    int currentSchemePosition = -1;
};

/// One line of the library list.
struct LibraryRow {
    std::string path;
    std::string relativePath; ///< below its ROM folder
    std::string fileName;
    RomFingerprint md5;
    std::uint64_t size = 0;
    std::optional<int> detected;
    bool known = false;
    KnownRom rom; ///< empty when not known
    ChosenScheme scheme{0, SchemeChoice::Size};

    /// The database's name, else the file name.
    const std::string& Name() const { return rom.name.empty() ? fileName : rom.name; }
    /// The type string of the scheme and how it was chosen: "F8 (size)".
    std::string SchemeText() const;
};

/// The rows for the scanned files, each looked up in the index and given its scheme.
std::vector<LibraryRow> BuildLibraryRows(std::vector<ScannedRom> roms, const DatabaseIndex& index,
                                         const SchemeRules& rules);

/// A record stored on the Database page: every row of its fingerprint shows it at once. The indices
/// of the rows changed.
std::vector<std::size_t> ApplyStoredRecord(std::vector<LibraryRow>& rows, std::string_view fingerprint,
                                           const KnownRom& rom, const SchemeRules& rules);

/// The database has changed as a whole (an import): every row is looked up again; the files are not read.
void LookUpAgain(std::vector<LibraryRow>& rows, const DatabaseIndex& index, const SchemeRules& rules);
