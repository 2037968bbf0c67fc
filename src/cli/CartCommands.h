#pragma once
#include "cli/CliCommand.h"

/// probe: the cartridge link on the command line.
std::span<const CliCommand> CartCommands();
