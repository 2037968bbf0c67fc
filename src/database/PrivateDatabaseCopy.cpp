/*
 * Copies a database and its logs into a new temporary folder and lets SQLite settle the log there,
 * so the original is only read. The constructor copies first, then opens the copy for writing and
 * closes it again. If either stage reports an error, the folder is removed before DatabaseError
 * leaves; otherwise the destructor removes it.
 */
#include "database/PrivateDatabaseCopy.h"

#include "database/DatabaseError.h"
#include "database/SqliteConnection.h"

#include <random>

PrivateDatabaseCopy::PrivateDatabaseCopy(const std::string& path) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::random_device random;
    // create_directory gives false without an error when the name is taken, so another number is
    // tried; a real error ends the loop.
    for (int attempt = 0; !error && attempt < 100 && m_folder.empty(); ++attempt) {
        const std::filesystem::path candidate = base / ("tessaland-db-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate, error))
            m_folder = candidate;
    }
    if (m_folder.empty())
        throw DatabaseError("cannot make a private copy to read the log: " +
                            (error ? error.message() : std::string("no temporary folder")));
    std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, error);

    m_path = (m_folder / "vcsbase.mdb").string();
    std::filesystem::copy_file(path, m_path, error);
    for (const char* log : {"-wal", "-journal"})
        if (!error && std::filesystem::exists(path + log))
            std::filesystem::copy_file(path + log, m_path + log, error);
    if (error) {
        // Taken before remove_all overwrites error. The destructor does not run after a throwing
        // constructor, so the folder is removed here.
        const std::string cause = error.message();
        std::filesystem::remove_all(m_folder, error);
        throw DatabaseError("cannot make a private copy to read the log: " + cause);
    }
    try {
        // The copy is ours to write: the log is folded in (or rolled back, for an unfinished
        // commit's journal), so that it opens as any database does.
        const auto ownerOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
        for (const char* suffix : {"", "-wal", "-journal"})
            std::filesystem::permissions(m_path + suffix, ownerOnly, error);
        SqliteConnection copy(m_path, SqliteConnection::Mode::ReadWrite);
        // SQLite opens files lazily; this first read makes it settle a leftover log.
        copy.Execute("SELECT count(*) FROM sqlite_schema");
        copy.Execute("PRAGMA journal_mode = DELETE");
    } catch (const DatabaseError&) {
        std::filesystem::remove_all(m_folder, error);
        throw;
    }
}

PrivateDatabaseCopy::~PrivateDatabaseCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}
