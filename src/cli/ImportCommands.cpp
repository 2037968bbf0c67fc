/*
 * Merges a property file into the ROM database from the terminal. RunImportPro settles the
 * arguments and the way conflicts are answered, opens the database, and lets ProFileImport work
 * through the file with a TerminalImportDialog attached. The final count goes to out and the
 * errors to err, and the exit status tells an unreadable input from a stopped or failed run.
 */
#include "cli/ImportCommands.h"

#include "cli/InterruptGuard.h"
#include "cli/TerminalImportDialog.h"
#include "cli/TerminalMessageBox.h"
#include "database/RomDatabase.h"
#include "import/ProFileImport.h"
#include "platform/ProcessPaths.h"

#include "shell/DatabaseLocation.h"

#include <array>
#include <iostream>
#include <unistd.h>

namespace {

/// Shows what happened and answers every question No without showing it.
class StatementsOnly : public MessageBoxes {
public:
    explicit StatementsOnly(MessageBoxes& messages) : m_messages(messages) {}
    MessageAnswer Show(const UserMessage& message) override {
        // Only YesNo counts as a question; a message with other buttons is passed on, and its
        // answer comes from the wrapped object.
        if (message.buttons == MessageButtons::YesNo)
            return MessageAnswer::No;
        return m_messages.Show(message);
    }

private:
    MessageBoxes& m_messages;
};

constexpr std::array<std::string_view, 2> kImportOptions{"--database", "--conflicts"};

// The names must match exactly, so "Ask" gives nullopt, which the caller reports as a usage error.
std::optional<ConflictAnswering> AnsweringNamed(const std::string& name) {
    if (name == "ask")
        return ConflictAnswering::Ask;
    if (name == "found")
        return ConflictAnswering::Found;
    if (name == "existing")
        return ConflictAnswering::Existing;
    if (name == "stop")
        return ConflictAnswering::Stop;
    return std::nullopt;
}

int RunImportPro(std::span<const std::string> arguments, CliStreams& streams) {
    std::string error;
    const std::optional<ParsedArguments> parsed = ParseArguments(arguments, kImportOptions, {}, error);
    if (!parsed) {
        streams.err << kCliName << ": " << error << '\n';
        return kExitUsage;
    }
    // Says what was wrong with the count: no file gives ", none was named", three files give ",
    // not 3".
    if (parsed->positional.size() != 1) {
        streams.err << kCliName << ": import-pro takes one FILE"
                    << (parsed->positional.empty() ? std::string(", none was named")
                                                   : ", not " + std::to_string(parsed->positional.size()))
                    << '\n';
        return kExitUsage;
    }
    const std::string& path = parsed->positional.front();
    // Nobody can answer a question on a pipe: there the first conflict stops the run.
    const std::string answering =
        parsed->Value("--conflicts").value_or(isatty(STDIN_FILENO) ? "ask" : "stop");
    // Checked before the database is opened, so a mistyped answer has no effect on it.
    const std::optional<ConflictAnswering> conflicts = AnsweringNamed(answering);
    if (!conflicts) {
        streams.err << kCliName << ": --conflicts takes ask, found, existing or stop, not '" << answering
                    << "'\n";
        return kExitUsage;
    }

    TerminalMessageBox messages(streams.err);
    RomDatabase database;
    const std::string databasePath =
        parsed->Value("--database").value_or(DatabaseLocation::DefaultDatabasePath());
    // An import has nothing to go on with when the database cannot be opened: what went wrong is said,
    // and neither the question to go on without it nor read-only mode follows.
    StatementsOnly openMessages(messages);
    // The filter is used for opening alone; the permission check and the import below get the
    // unfiltered messages and can ask questions.
    const DatabaseOpenOutcome opened = database.Open(databasePath, openMessages);
    if (opened == DatabaseOpenOutcome::Quit || opened == DatabaseOpenOutcome::NotAvailable)
        return kExitFailure;
    if (!ProFileImport::ImportAllowed(database, messages))
        return kExitFailure;

    ProFileImport run(database, messages);
    // isatty looks at the process's standard output, which says something about streams.out only
    // when that is std::cout itself.
    const bool interactive = &streams.out == &std::cout && isatty(STDOUT_FILENO);
    // The dialog is built on the run's own state, so run has to be declared first and outlive it.
    TerminalImportDialog dialog(run.RunState(), *conflicts, std::cin, streams.out, interactive,
                                !isatty(STDIN_FILENO));
    ImportResult result;
    {
        // The block limits the guard to the import itself; it is gone before the dialog finishes
        // and the results are printed.
        InterruptGuard interrupts;
        result = run.Run(path, dialog);
    }
    dialog.Finish();
    if (result.fileError)
        streams.err << kCliName << ": cannot read " << path << ": " << *result.fileError << '\n';
    // Printed after a failed or stopped run as well, with the count the result holds.
    streams.out << ProFileImport::FinalText(result.imported) << '\n';
    // Comes before the other outcomes, so an unreadable file gives this status even if the run was
    // also stopped.
    if (result.fileError)
        return kExitUnreadableInput;
    return result.stopped || result.databaseError ? kExitFailure : kExitSuccess;
}

constexpr std::array kCommands{
    CliCommand{"import-pro", "FILE [--database PATH] [--conflicts ask|found|existing|stop]",
               "merge a .PRO property file into the ROM database; conflicts are asked on a terminal, "
               "otherwise the first one stops the run (exit 1)",
               RunImportPro},
};

} // namespace

std::span<const CliCommand> ImportCommands() {
    return kCommands;
}
