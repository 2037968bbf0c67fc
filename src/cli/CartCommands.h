#pragma once
#include "cli/CliCommand.h"

#include "cart/CartridgeLink.h"
#include "cart/PortTable.h"

/// probe and ports: the cartridge link on the command line.
std::span<const CliCommand> CartCommands();

/// Where the commands that reach the cartridge look: --port alone (a listed device or by-id name, or
/// any device path), else Com1 to Com5 and every other listed port.
PortTable CommandLinePorts(const ParsedArguments& parsed);

/// After a scan that found nothing: "Morravine Cartridge Not Found." (or the port another program
/// holds) on stdout, and the permission problem on stderr, when there was one.
void ReportNotFound(const CartridgeLink& link, CliStreams& streams);
