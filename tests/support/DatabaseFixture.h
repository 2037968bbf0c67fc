#pragma once
#include <string>
#include <utility>
#include <vector>

/// Creates a ROM database file at path holding one row per (fingerprint, name).
void CreateDatabaseWithNames(const std::string& path,
                             const std::vector<std::pair<std::string, std::string>>& names = {});
/// The Name of the one row of fingerprint in the database file at path, or "<no single row>"; the
/// file must not be open elsewhere.
std::string StoredName(const std::string& path, const std::string& fingerprint);
