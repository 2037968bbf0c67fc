/*
 * Creates a ROM database, stores columns for a file's fingerprint, and prints what identification
 * finds out about a file. Arguments are checked in full before a database is opened or created, so
 * a usage error leaves the database alone. RunDb picks between init and store; identify and store
 * share the option parsing and the choice of the database path. Results go to out, and messages,
 * including those that would be boxes in a window, go to err.
 */
#include "cli/DatabaseCommands.h"

#include "catalogue/DetectScheme.h"
#include "catalogue/IdentifyRom.h"
#include "catalogue/RomFingerprint.h"
#include "catalogue/SchemeCatalogue.h"
#include "cli/TerminalIdentification.h"
#include "cli/TerminalMessageBox.h"
#include "database/DatabaseError.h"
#include "database/RomDatabase.h"
#include "database/WriteInfoToDatabase.h"
#include "platform/FileError.h"
#include "platform/ProcessPaths.h"

#include "shell/DatabaseLocation.h"

#include <array>

namespace {

// One list for each command: --set is accepted by store but is an unknown option to identify.
constexpr std::array<std::string_view, 1> kDatabaseOption{"--database"};
constexpr std::array<std::string_view, 2> kStoreOptions{"--database", "--set"};

std::string DatabasePath(const ParsedArguments& parsed) {
    return parsed.Value("--database").value_or(DatabaseLocation::DefaultDatabasePath());
}

// Parses and checks for empty paths in one step. A failure of either has been printed when nullopt
// comes back, so the callers only return kExitUsage.
std::optional<ParsedArguments> Parse(std::span<const std::string> arguments,
                                     std::span<const std::string_view> valueOptions, CliStreams& streams) {
    std::string error;
    std::optional<ParsedArguments> parsed = ParseArguments(arguments, valueOptions, {}, error);
    // The parse result is dropped here so that an empty path takes the same reporting branch below
    // as a parse error; NoEmptyPath has already filled in error.
    if (parsed && !NoEmptyPath(*parsed, error))
        parsed.reset();
    if (!parsed)
        streams.err << kCliName << ": " << error << '\n';
    return parsed;
}

int RunIdentify(std::span<const std::string> arguments, CliStreams& streams) {
    const std::optional<ParsedArguments> parsed = Parse(arguments, kDatabaseOption, streams);
    // A wrong number of files is answered with the usage status alone; Parse has no message for
    // it.
    if (!parsed || parsed->positional.size() != 1)
        return kExitUsage;
    const std::string& path = parsed->positional.front();

    TerminalIdentification identification(streams.err);
    // Has to come before IdentifyRom, which works on the context of this same identification
    // object.
    if (!identification.OpenDatabase(DatabasePath(*parsed)))
        return kExitFailure;
    try {
        IdentifyRom(path, identification.Context());
    } catch (const FileError& error) {
        streams.err << kCliName << ": cannot read " << path << ": " << error.Cause() << '\n';
        return kExitFailure;
    }

    // Read after IdentifyRom, which fills this page through the context: both the record and the
    // selected scheme come from it.
    TerminalRomPage& pages = identification.Page();
    const RomRecord& record = pages.CurrentRecord();
    for (RomColumn column : AllRomColumns())
        streams.out << ColumnName(column) << ": " << record[column] << '\n';
    // What the content shows, whether or not the record's Type decided.
    try {
        // Reads the file anew, so it can fail even though identification went through. The record
        // lines are on out by then, and the exit status tells the failure.
        const std::string text = DetectionText(DetectFileScheme(path));
        streams.out << "Detected: " << text << '\n';
    } catch (const FileError& error) {
        streams.err << kCliName << ": cannot read " << path << ": " << error.Cause() << '\n';
        return kExitFailure;
    }
    // A database error leaves the scheme unchosen; it has been reported above.
    if (pages.SelectedScheme() == SchemeCatalogue::kNoSelection)
        return kExitFailure;
    // The position serves as the index into Schemes(), which is why kNoSelection has to be ruled
    // out first.
    streams.out << "Scheme: " << pages.SelectedScheme() << ' '
                << SchemeCatalogue::Schemes()[pages.SelectedScheme()].label << '\n';
    // Chosen by size alone: a script must be able to tell that from a ROM the database does not know.
    return identification.DatabaseAvailable() ? kExitSuccess : kExitNoDatabase;
}

// The argument is taken as it stands, without option parsing: a path that begins with "--" is
// accepted as a path.
int RunInit(std::span<const std::string> arguments, CliStreams& streams) {
    if (arguments.size() != 1)
        return kExitUsage;
    const std::string& path = arguments.front();
    if (path.empty()) {
        streams.err << kCliName << ": " << kEmptyPathText << '\n';
        return kExitUsage;
    }
    try {
        RomDatabase::Create(path);
    } catch (const FileError& error) {
        // A FileError from Create is reported as a refusal to overwrite, a DatabaseError as a
        // failure to create; the order of the two handlers does not mix them up as long as neither
        // type derives from the other.
        streams.err << kCliName << ": will not overwrite " << path << ": " << error.Cause() << '\n';
        return kExitFailure;
    } catch (const DatabaseError& error) {
        streams.err << kCliName << ": cannot create " << path << ": " << error.Description() << '\n';
        return kExitFailure;
    }
    return kExitSuccess;
}

int RunStore(std::span<const std::string> arguments, CliStreams& streams) {
    const std::optional<ParsedArguments> parsed = Parse(arguments, kStoreOptions, streams);
    if (!parsed || parsed->positional.size() != 1)
        return kExitUsage;
    const std::string& path = parsed->positional.front();

    std::vector<ColumnValue> columns;
    const auto settings = parsed->values.find("--set");
    if (settings != parsed->values.end()) {
        for (const std::string& setting : settings->second) {
            const std::size_t equals = setting.find('=');
            // ColumnNamed is asked only when there is an equals sign. The first one splits the
            // text: "Type=A=B" sets Type to "A=B", and "Type=" sets it to the empty text.
            const std::optional<RomColumn> column =
                equals == std::string::npos ? std::nullopt : ColumnNamed(setting.substr(0, equals));
            // MD5 is the key of the row and comes from the file's content, so it cannot be set by
            // hand.
            if (!column || *column == RomColumn::MD5) {
                streams.err << kCliName << ": --set needs COLUMN=VALUE with a column other than MD5, not '"
                            << setting << "'\n";
                return kExitUsage;
            }
            // Settings keep the order of the command line, and a column named twice is in the list
            // twice.
            columns.emplace_back(*column, setting.substr(equals + 1));
        }
    }

    TerminalMessageBox messages(streams.err);
    RomDatabase database;
    if (database.Open(DatabasePath(*parsed), messages) == DatabaseOpenOutcome::Quit)
        return kExitFailure;
    // Asked before the file is read, so on a read-only database the user gets this message even if
    // the file is unreadable too.
    if (database.DatabaseReadOnly()) {
        messages.Show({"", std::string(kReadOnlyWriteText), MessageIcon::Information, MessageButtons::Ok});
        return kExitFailure;
    }
    try {
        // The fingerprint is computed before Store is entered, so an unreadable file changes
        // nothing in the database.
        database.Store(FingerprintFile(path), columns);
    } catch (const FileError& error) {
        streams.err << kCliName << ": cannot read " << path << ": " << error.Cause() << '\n';
        return kExitFailure;
    } catch (const DatabaseError& error) {
        ReportDatabaseError(messages, error);
        return kExitFailure;
    }
    streams.out << "Data stored.\n";
    return kExitSuccess;
}

// The first argument picks the action and subspan(1) takes it off, so "db init x.db" reaches
// RunInit with "x.db" alone.
int RunDb(std::span<const std::string> arguments, CliStreams& streams) {
    if (arguments.empty())
        return kExitUsage;
    if (arguments.front() == "init")
        return RunInit(arguments.subspan(1), streams);
    if (arguments.front() == "store")
        return RunStore(arguments.subspan(1), streams);
    streams.err << kCliName << ": unknown db command '" << arguments.front() << "'\n";
    return kExitUsage;
}

// Both entries of the db command share one handler and one usage line, since init and store are
// told apart in RunDb and not by the command table.
constexpr std::array kCommands{
    CliCommand{"db", "init PATH | store FILE --set COLUMN=VALUE... [--database PATH]",
               "init: create an empty ROM database (never over an existing file); store: write the given "
               "columns into the row of FILE's fingerprint",
               RunDb},
    CliCommand{"identify", "FILE [--database PATH]",
               "print the ROM record of FILE (19 lines 'Column: value') and the scheme chosen for it",
               RunIdentify},
};

} // namespace

std::span<const CliCommand> DatabaseCommands() {
    return kCommands;
}
