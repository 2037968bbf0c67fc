#pragma once
#include <string>

/// The folder of the running executable, ending with a separator; empty when it cannot be found.
std::string ProgramDirectory();
