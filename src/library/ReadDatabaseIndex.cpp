/*
 * Fills a DatabaseIndex from a single pass over the database, leaving repeated fingerprints to
 * Add.
 */
#include "database/RomDatabase.h"
#include "library/LibraryRows.h"

#include <array>

DatabaseIndex DatabaseIndex::Read(RomDatabase& database) {
    DatabaseIndex index;
    static constexpr std::array kColumns{RomColumn::MD5, RomColumn::Name, RomColumn::Manufacturer,
                                         RomColumn::Note, RomColumn::Type};
    // Values come in the order of kColumns, so both change together.
    database.ReadAllRows(kColumns, [&index](const std::vector<std::string>& values) {
        index.Add(values[0], KnownRom{values[1], values[2], values[3], values[4]});
    });
    return index;
}
