#pragma once
#include <string>
#include <string_view>

/// Follows a folder path from its root, component by component, matching each folder's name without
/// regard to case, as far as such folders exist. Returns the deepest folder found, spelled as the file
/// system spells it; empty when not even the root exists. Trailing white space is ignored.
std::string FindFolderIgnoringCase(std::string_view folder);
