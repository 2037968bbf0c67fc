#pragma once
#include "cart/RecordWriteBack.h"

#include <memory>
#include <optional>
#include <string>

class MessageBoxes;
class ProgressSink;
class TerminalRomPage;

/// Whether this build has the ROM database (the Windows build may be made without SQLite).
#ifdef TESSALAND_WITH_DATABASE
inline constexpr bool kBuildHasDatabase = true;
#else
inline constexpr bool kBuildHasDatabase = false;
#endif

/// What a download or verify from the terminal knows of its ROM, and the write-back before the
/// download: the database's entry in a build with the database, else the file alone (its path,
/// size and fingerprint; nothing is written back).
class TerminalCatalogue : public RecordWriteBack {
public:
    /// Makes the file at path the current ROM on page; false when the user chose to quit. An
    /// unreadable file throws FileError with its path and size already on the page.
    virtual bool Identify(const std::string& path) = 0;
    /// True when the build has a database, one was named (--database) or lies at the default place,
    /// and it could not be opened: the scheme was then chosen without the database's knowledge. None
    /// at the default place is no failure.
    virtual bool DatabaseMissing() const = 0;
};

/// The build's catalogue; databasePath (from --database) replaces the database beside the program.
std::unique_ptr<TerminalCatalogue> MakeTerminalCatalogue(const std::optional<std::string>& databasePath,
                                                         TerminalRomPage& page, ProgressSink& progress,
                                                         MessageBoxes& messages);
