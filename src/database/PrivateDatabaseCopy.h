#pragma once
#include <filesystem>
#include <string>

/// A copy of a database file and the log a crash left beside it (a write-ahead log, or the journal of
/// an unfinished commit) in a private temporary folder, for reading such a file where this process
/// may not write; removed on destruction.
class PrivateDatabaseCopy {
public:
    /// Copies path and its logs and settles them in the copy; throws DatabaseError when that fails
    /// (nothing is left behind then).
    explicit PrivateDatabaseCopy(const std::string& path);
    ~PrivateDatabaseCopy();
    PrivateDatabaseCopy(const PrivateDatabaseCopy&) = delete;
    PrivateDatabaseCopy& operator=(const PrivateDatabaseCopy&) = delete;

    /// The copied database file.
    const std::string& Path() const { return m_path; }

private:
    std::filesystem::path m_folder;
    std::string m_path;
};
