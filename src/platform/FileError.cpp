/*
 * Joins file name and cause for what(); the base is built first, before the members move the
 * strings away.
 */
#include "platform/FileError.h"

#include <cstring>

FileError::FileError(std::string fileName, std::string cause)
    : std::runtime_error(fileName + ": " + cause), m_fileName(std::move(fileName)),
      m_cause(std::move(cause)) {}

FileError FileError::FromErrno(std::string fileName, int errorNumber) {
    return FileError(std::move(fileName), std::strerror(errorNumber));
}
