#pragma once
#include "cli/CliCommand.h"

/// fingerprint, detect, schemes, menu-name and encode-name: the catalogue's pure parts on the command line.
std::span<const CliCommand> CatalogueCommands();
