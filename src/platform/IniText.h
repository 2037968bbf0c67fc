#pragma once
#include <optional>
#include <string_view>
#include <utility>

/// The pieces of the initialisation-file format that the settings file and the profile files share.
namespace IniText {

/// Whether two section or key names are the same: ASCII letter case does not count.
bool SameName(std::string_view a, std::string_view b);

/// Whether the line starts a section ("[NAME]"); gives the name between the brackets.
std::optional<std::string_view> SectionName(std::string_view line);

/// Splits a "Name=Value" line at its first '='; nothing for comments, section lines and lines
/// without a name. The value is everything after the '=', as it stands.
std::optional<std::pair<std::string_view, std::string_view>> SplitEntry(std::string_view line);

} // namespace IniText
