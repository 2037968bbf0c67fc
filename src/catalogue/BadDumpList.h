#pragma once
#include <array>
#include <string_view>

/// The fingerprints of ROM dumps known to be bad, and the warning the ROM page shows for them.
namespace BadDumpList {

inline constexpr std::array<std::string_view, 2> kFingerprints = {
    "7EAD257E8B5A44CAC538F5F54C7A0023",
    "00B7B4CBEC81570642283E7FC1EF17AF",
};

inline constexpr std::string_view kWarningCaption = "Warning";
inline constexpr std::string_view kWarningText =
    "You selected a bad dump which will either not run at all or not "
    "run reliably on the Morravine Cartridge.";

/// True when fingerprint equals one of the list byte for byte (letter case significant).
bool Contains(std::string_view fingerprint);

} // namespace BadDumpList
