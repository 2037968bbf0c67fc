#pragma once
#include <stdexcept>
#include <string>

/// A file that could not be opened, read or written: names the file and the system's cause.
class FileError : public std::runtime_error {
public:
    FileError(std::string fileName, std::string cause);

    /// Builds the cause from a system error number (errno).
    static FileError FromErrno(std::string fileName, int errorNumber);

    const std::string& FileName() const { return m_fileName; }
    const std::string& Cause() const { return m_cause; }

private:
    std::string m_fileName;
    std::string m_cause;
};
