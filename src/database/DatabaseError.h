#pragma once
#include <stdexcept>
#include <string>

class MessageBoxes;

/// What kind of failure of the ROM database it was, where the store tells.
enum class DatabaseFailure {
    Other,
    Full,   ///< the disk (or the file's size limit) is full
    Locked, ///< another connection holds the file
};

/// A failure of the ROM database; carries the store's description of it.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& description, DatabaseFailure failure = DatabaseFailure::Other)
        : std::runtime_error(description), m_failure(failure) {}

    std::string Description() const { return what(); }
    DatabaseFailure Failure() const { return m_failure; }

    /// The kind of failure of an SQLite result code.
    static DatabaseFailure FailureOfSqliteCode(int code);

private:
    DatabaseFailure m_failure;
};

/// Tells the user about a failed database operation: caption "Info.", information icon, OK,
/// the store's description as the text.
void ReportDatabaseError(MessageBoxes& messages, const DatabaseError& error);
