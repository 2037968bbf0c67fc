#pragma once
#include "cli/CliCommand.h"

/// multicart (create, show, build): multicart info files and images on the command line.
std::span<const CliCommand> MulticartCommands();
