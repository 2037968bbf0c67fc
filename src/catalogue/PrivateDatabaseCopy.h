#pragma once
#include <filesystem>
#include <string>

/// A copy of a database file and its write-ahead log in a private temporary folder, for reading a
/// log that was left beside a file in a place this process may not write; removed on destruction.
class PrivateDatabaseCopy {
public:
    /// Copies path and path-wal and folds the log into the copy; throws DatabaseError when that fails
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
