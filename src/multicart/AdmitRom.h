#pragma once
#include "multicart/MulticartType.h"

#include <string>

class MessageBoxes;
class RomDatabase;

/// Whether a multicart type takes a ROM file.
enum class AdmissionVerdict { Admitted, WrongSize, WrongMode };

/// The verdict and the ROM's type in the database (empty when it has none or none was looked up).
struct RomAdmission {
    AdmissionVerdict verdict;
    std::string databaseType;
};

/// Decides whether type takes the file at path: first by its size (strict for dropped and bulk-loaded
/// files, which must be 1K, 2K, 4K or the type's own size; a file chosen for one row may be any size up
/// to 4K on a 4K multicart), then by its Type in the database. A database error is reported through
/// messages; the ROM then counts as having no database type.
RomAdmission AdmitRom(const std::string& path, bool strict, const MulticartType& type, RomDatabase& database,
                      MessageBoxes& messages);
