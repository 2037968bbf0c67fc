#pragma once
#include "cli/CliCommand.h"

/// import-pro: a .PRO property file merged into the ROM database.
std::span<const CliCommand> ImportCommands();
