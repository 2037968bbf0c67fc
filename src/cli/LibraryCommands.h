#pragma once
#include "cli/CliCommand.h"

/// scan: the Library page's rows on the command line.
std::span<const CliCommand> LibraryCommands();
