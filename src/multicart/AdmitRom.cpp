/*
 * Judges a ROM file by size first and by its type in the database second, so a file of a wrong
 * size is never fingerprinted or looked up.
 */
#include "multicart/AdmitRom.h"

#include "catalogue/RomFingerprint.h"
#include "database/DatabaseError.h"
#include "database/RomDatabase.h"
#include "platform/FileError.h"
#include "platform/RegularFile.h"

#include <array>

namespace {

bool SizeFits(std::uint64_t size, bool strict, const MulticartType& type) {
    // A type with no size of its own takes 3000 bytes here, while the strict list below refuses
    // them.
    if (!strict && type.ownRomSize == 0)
        return size <= 4096;
    // The test for 0 keeps an empty file from matching a type that has no own size.
    return size == 1024 || size == 2048 || size == 4096 || (type.ownRomSize != 0 && size == type.ownRomSize);
}

std::string DatabaseTypeOf(const std::string& path, RomDatabase& database, MessageBoxes& messages) {
    static constexpr std::array kColumns{RomColumn::Name, RomColumn::Type};
    try {
        const auto values = database.Lookup(FingerprintFile(path), kColumns);
        return values ? (*values)[1] : std::string();
    } catch (const DatabaseError& error) {
        ReportDatabaseError(messages, error);
    } catch (const FileError&) {
        // Gone between the size and the fingerprint: nothing is known about it.
    }
    return {};
}

} // namespace

RomAdmission AdmitRom(const std::string& path, bool strict, const MulticartType& type, RomDatabase& database,
                      MessageBoxes& messages) {
    if (!SizeFits(FileSizeOf(path), strict, type))
        return {AdmissionVerdict::WrongSize, {}};
    std::string databaseType = DatabaseTypeOf(path, database, messages);
    // An empty type passes: it stands for no row, no type in the row, a database error or a
    // vanished file alike.
    const bool modeFits = databaseType.empty() || databaseType == "1K" || databaseType == "2K" ||
                          databaseType == "4K" ||
                          (!type.ownDatabaseType.empty() && databaseType == type.ownDatabaseType);
    return {modeFits ? AdmissionVerdict::Admitted : AdmissionVerdict::WrongMode, std::move(databaseType)};
}
