#pragma once
#include "database/RomRecord.h"

#include <string>

/// The column's name quoted for SQL text. Only the table's own fixed names are ever put into
/// SQL text; brackets, unlike double quotes, never turn a missing column into a string.
std::string QuotedColumnName(RomColumn column);

/// Every column in record order, quoted and separated by commas.
std::string AllColumnsList();
