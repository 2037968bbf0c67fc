#pragma once
#include "catalogue/SchemeChoice.h"

#include <cstdint>
#include <string>

class MessageBoxes;
class RomDatabase;
class RomInfoView;
class RomChoiceView;

/// What identification works on; the caller owns all of it.
struct IdentificationContext {
    RomDatabase& database;
    RomChoiceView& romPage;
    RomInfoView& infoPage;
    MessageBoxes& messages;
    /// The image last downloaded; its remembered scheme is offered again for the same path.
    const std::string& lastDownloadedPath;
    /// The current scheme position (saved as LastBS), -1 when none is known; identification updates it.
    int& currentSchemePosition;
    /// Whether a file without Type or remembered scheme gets the scheme its content shows before the
    /// one its size suggests.
    bool detectScheme;
};

/// What identification learns from the file alone, without the database: shows the path and the
/// size text on the ROM page and puts the file's fingerprint into the current record. Returns the
/// size. A file that cannot be read throws FileError once path and size are set.
std::uint64_t ShowRomFile(const std::string& path, RomChoiceView& romPage, RomInfoView& infoPage);

/// The status strip's note that the scheme came from the ROM's content.
std::string SchemeDetectedText(int position);

/// Makes the file at path the current ROM: shows its path and size, fingerprints it, fills the
/// current record from the database and selects its scheme. An empty path only refreshes the pages.
/// A file that cannot be read throws FileError once path and size are set; nothing after that runs
/// (no refresh: the pages go on showing what they showed).
/// A database error is reported through context.messages and leaves the scheme as it was.
/// Returns what chose the scheme.
SchemeChoice IdentifyRom(const std::string& path, IdentificationContext& context);
