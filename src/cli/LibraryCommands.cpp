/*
 * Runs the scan command: it checks the named folders, reads the ROM database into an index,
 * fingerprints the files with the help of a cache, and joins both into sorted rows of
 * tab-separated text. Rows go to the output stream and complaints to the error stream, so the list
 * can be piped on. Problems with single folders or files do not stop the run; they are kept in the
 * exit status, which is settled at the end.
 */
#include "cli/LibraryCommands.h"

#include "cli/TerminalMessageBox.h"
#include "database/DatabaseError.h"
#include "database/RomDatabase.h"
#include "library/FingerprintCache.h"
#include "library/LibraryRows.h"
#include "library/ScanRomFolders.h"
#include "shell/AppSettings.h"
#include "shell/DatabaseLocation.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>

namespace {

constexpr std::array<std::string_view, 2> kValueOptions{"--database", "--extensions"};
constexpr std::array<std::string_view, 1> kFlags{"--unknown"};

// A field holds no tab or line break, so every row stays one line of six fields.
std::string Field(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

int RunScan(std::span<const std::string> arguments, CliStreams& streams) {
    std::string error;
    std::optional<ParsedArguments> parsed = ParseArguments(arguments, kValueOptions, kFlags, error);
    if (parsed && !NoEmptyPath(*parsed, error))
        parsed.reset();
    if (!parsed) {
        streams.err << kCliName << ": " << error << '\n';
        return kExitUsage;
    }
    if (parsed->positional.empty())
        return kExitUsage;

    int status = kExitSuccess;
    std::vector<std::string> folders;
    // A name that is no folder is reported and left out, while the others are still scanned; the
    // exit status remembers it.
    for (const std::string& folder : parsed->positional) {
        std::error_code ignored;
        if (!std::filesystem::is_directory(folder, ignored)) {
            streams.err << kCliName << ": no folder: " << folder << '\n';
            status = kExitFailure;
            continue;
        }
        folders.push_back(folder);
    }

    TerminalMessageBox messages(streams.err);
    RomDatabase database;
    // Only the choice to quit ends the command here. Without a database the scan goes on, and the
    // exit status tells of it at the end.
    if (database.Open(parsed->Value("--database").value_or(DatabaseLocation::DefaultDatabasePath()),
                      messages) == DatabaseOpenOutcome::Quit)
        return kExitFailure;
    DatabaseIndex index;
    try {
        index = DatabaseIndex::Read(database);
    } catch (const DatabaseError& failure) {
        streams.err << kCliName << ": the database cannot be read: " << failure.what() << '\n';
        return kExitFailure;
    }

    const std::string cachePath = FingerprintCache::DefaultPath();
    FingerprintCache cache;
    if (!cachePath.empty())
        cache.Load(cachePath);
    // Nothing sets this flag, so the scan is not cancelled from here.
    const std::atomic<bool> stop = false;
    const ExtensionFilter filter(parsed->Value("--extensions").value_or(AppSettings().libraryExtensions));
    FolderScan scan = ScanRomFolders(folders, filter, cache, {}, stop);
    // A cache that cannot be written costs only this message: the rows are still complete, so the
    // exit status stays as it is.
    if (std::string cause; !cachePath.empty() && !cache.Save(cachePath, cause))
        streams.err << kCliName << ": the fingerprint cache " << cachePath << " cannot be written: " << cause
                    << '\n';
    if (scan.unreadable > 0) {
        streams.err << kCliName << ": " << scan.unreadable << " file(s) could not be read\n";
        status = kExitFailure;
    }

    // The ROMs are moved out of the scan, so its roms must not be used after this line.
    std::vector<LibraryRow> rows = BuildLibraryRows(std::move(scan.roms), index, SchemeRules{});
    // Sorted by path so that the order of the output does not hang on the order in which the scan
    // met the files.
    std::sort(rows.begin(), rows.end(),
              [](const LibraryRow& a, const LibraryRow& b) { return a.path < b.path; });
    const bool unknownOnly = parsed->Flag("--unknown");
    for (const LibraryRow& row : rows) {
        if (unknownOnly && row.known)
            continue;
        streams.out << Field(row.path) << '\t' << row.md5 << '\t' << row.size << '\t' << row.SchemeText()
                    << '\t' << Field(row.known ? row.rom.name : std::string()) << '\t'
                    << Field(row.rom.manufacturer) << '\n';
    }
    // The missing database shows in the exit status only when nothing else went wrong; a missing
    // folder or an unreadable file keeps kExitFailure.
    if (status == kExitSuccess && !database.DatabaseAvailable())
        return kExitNoDatabase;
    return status;
}

constexpr std::array kCommands{
    CliCommand{"scan", "FOLDER... [--database PATH] [--unknown] [--extensions \".bin .a26\"|*]",
               "list the ROM files below the folders, tab-separated: path, MD5, size, scheme (how it was "
               "chosen), name and manufacturer from the database; --unknown: only the files the database "
               "does not know",
               RunScan},
};

} // namespace

std::span<const CliCommand> LibraryCommands() {
    return kCommands;
}
