#pragma once
#include "cli/CliCommand.h"

/// db (init, store) and identify: the ROM database and identification on the command line.
std::span<const CliCommand> DatabaseCommands();
