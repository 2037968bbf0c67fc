#pragma once
#include <stdexcept>
#include <string>

/// A failure of the ROM database; carries the store's description of it.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& description) : std::runtime_error(description) {}

    std::string Description() const { return what(); }
};
