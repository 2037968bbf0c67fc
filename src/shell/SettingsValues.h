#pragma once
#include <cstddef>
#include <string>
#include <string_view>

/// The read limits of the stored settings and how their texts encode numbers and options; the settings
/// themselves are the rows of SettingsTable.
namespace SettingsValues {

/// Read buffers in bytes, the terminating NUL included: a longer value counts as missing.
inline constexpr std::size_t kPathBuffer = 1000;
inline constexpr std::size_t kOptionBuffer = 100;
/// The Library page's folders, all in one value.
inline constexpr std::size_t kFolderListBuffer = 32000;

/// Read and written on its own, when the multicart page needs it.
inline constexpr std::string_view kMultiFilePath = "MultiFilePath";

/// "QuickPick1" to "QuickPick12".
std::string QuickPickName(int number);

/// Leading white space skipped, an optional sign and the digits up to the first other character;
/// no digits give 0. Values beyond the integer range are held at its ends.
int DecodeInteger(std::string_view text);
std::string EncodeInteger(int value);

/// Off only when the first six bytes are "False" and its NUL; every other text is on.
int DecodeOption(std::string_view text);
/// "True" when the option is 1, "False" otherwise.
std::string EncodeOption(int option);

/// A retry count below 0 or above 3 becomes 0.
int ClampRetryCount(int count);

} // namespace SettingsValues
