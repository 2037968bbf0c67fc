#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// One settings key holding named text values; opened for one load or one save, then closed.
class SettingsStorage {
public:
    virtual ~SettingsStorage() = default;

    /// Opens the key for reading and writing, creating it when absent; false when that is not possible.
    virtual bool Open() = 0;

    /// After Open: why the values cannot be saved (a key that may be read but not written), or empty;
    /// after a Close that failed: why it failed.
    virtual std::string SaveProblem() const { return {}; }

    /// The text of a value, when it exists, is text and fits into bufferSize bytes with its terminating NUL.
    virtual std::optional<std::string> Read(std::string_view name, std::size_t bufferSize) const = 0;

    /// Stores a value; false when the key is not open.
    virtual bool Write(std::string_view name, std::string_view text) = 0;

    /// Closes the key, keeping what was written; false when the written values could not be kept.
    virtual bool Close() = 0;

    /// The folder the key lives in, for a message that sends the user there; empty when there is none.
    virtual std::string Folder() const { return {}; }
};
