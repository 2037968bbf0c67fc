/*
 * Prepares a database file with names for a test and reads one back, opening the database anew
 * each time so that only what reached the file counts.
 */
#include "support/DatabaseFixture.h"

#include "database/RomDatabase.h"
#include "support/FakeMessageBox.h"

void CreateDatabaseWithNames(const std::string& path,
                             const std::vector<std::pair<std::string, std::string>>& names) {
    // The file has to exist before Open.
    RomDatabase::Create(path);
    FakeMessageBox messages;
    RomDatabase database;
    database.Open(path, messages);
    for (const auto& [fingerprint, name] : names)
        database.Store(fingerprint, std::vector<ColumnValue>{{RomColumn::Name, name}});
}

std::string StoredName(const std::string& path, const std::string& fingerprint) {
    FakeMessageBox messages;
    RomDatabase database;
    database.Open(path, messages);
    const auto values = database.Lookup(fingerprint, std::vector<RomColumn>{RomColumn::Name});
    // Stands out from an empty stored name.
    return values ? values->front() : "<no single row>";
}
