// tessaland-cli: the headless tool for the catalogue, the database and the cartridge.
#include "cli/CartCommands.h"
#include "cli/CatalogueCommands.h"
#include "cli/CliCommand.h"
#include "cli/TransferCommands.h"
#ifdef TESSALAND_WITH_DATABASE
#include "cli/DatabaseCommands.h"
#include "cli/ImportCommands.h"
#include "cli/LibraryCommands.h"
#include "cli/MulticartCommands.h"
#endif

#include <iostream>
#include <vector>

namespace {

// Joins the command groups into one list, whose order is both the order of the usage text and the
// search order in main. The database groups exist only in builds that define
// TESSALAND_WITH_DATABASE.
std::vector<CliCommand> AllCommands() {
    std::vector<CliCommand> commands;
    std::vector<std::span<const CliCommand>> groups{CatalogueCommands(), CartCommands()};
#ifdef TESSALAND_WITH_DATABASE
    groups.push_back(DatabaseCommands());
    groups.push_back(MulticartCommands());
    groups.push_back(ImportCommands());
    groups.push_back(LibraryCommands());
#endif
    groups.push_back(TransferCommands());
    for (auto group : groups)
        commands.insert(commands.end(), group.begin(), group.end());
    return commands;
}

// The caller picks the stream: requested help goes to standard output, help after a mistake to
// standard error, so that piped output stays free of it.
void PrintUsage(std::ostream& stream, const std::vector<CliCommand>& commands) {
    stream << "usage: " << kCliName << " COMMAND [ARGUMENTS]\n"
           << "       " << kCliName << " --help | --version\n\ncommands:\n";
    for (const CliCommand& command : commands) {
        std::string line = "  " + std::string(command.name);
        if (!command.arguments.empty())
            line += " " + std::string(command.arguments);
        stream << line << "\n      " << command.summary << '\n';
    }
    stream << "\nexit status: 0 success, 1 the work failed, 2 wrong usage, 3 no cartridge found,\n"
           << "             4 done without the ROM database (it is missing or cannot be opened)\n";
}

} // namespace

int main(int argc, char** argv) {
    // Skips the program name; the min keeps the range valid and empty even when argc is 0.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    const std::vector<CliCommand> commands = AllCommands();

    if (arguments.empty()) {
        PrintUsage(std::cerr, commands);
        return kExitUsage;
    }
    const std::string& name = arguments.front();
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(std::cout, commands);
        return kExitSuccess;
    }
    if (name == "--version") {
        std::cout << kCliName << ' ' << TESSALAND_VERSION << '\n';
        return kExitSuccess;
    }

    // The first command with a matching name runs and ends the program; leaving the loop means
    // that the name is unknown.
    for (const CliCommand& command : commands) {
        if (command.name != name)
            continue;
        CliStreams streams{std::cout, std::cerr};
        // The command sees only what follows its own name, as a view into arguments, which
        // outlives the call.
        const int status = command.run(std::span(arguments).subspan(1), streams);
        if (status == kExitUsage)
            PrintUsage(std::cerr, commands);
        // Unreadable input ends with the same status as wrong usage, but it is translated only
        // after the check above, which prints the usage text for kExitUsage alone.
        return status == kExitUnreadableInput ? kExitUsage : status;
    }
    std::cerr << kCliName << ": unknown command '" << name << "'\n";
    PrintUsage(std::cerr, commands);
    return kExitUsage;
}
