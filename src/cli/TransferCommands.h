#pragma once
#include "cli/CliCommand.h"

/// download and verify: the command-line download of a ROM to the cartridge, and its read-back.
std::span<const CliCommand> TransferCommands();
