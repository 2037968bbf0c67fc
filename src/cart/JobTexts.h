#pragma once
#include <string>
#include <string_view>

/// The button texts and the caption that the download and verify jobs share.
namespace JobTexts {

inline constexpr std::string_view kAbortButton = "Abort.";
inline constexpr std::string_view kDownloadButton = "Download.";
inline constexpr std::string_view kVerifyButton = "Verify.";
inline constexpr std::string_view kErrorCaption = "Error.";
inline constexpr std::string_view kFileNotFound = "File Not Found.";
inline constexpr std::string_view kImageTooLarge = "ROM Image too large.";
inline constexpr std::string_view kEmptyRomFile =
    "The ROM file is empty: there is nothing on it to send or compare.";
inline constexpr std::string_view kDownloadFailed = "Download aborted. Transmission Error.";

/// A status text with one number in it, printf style ("Reading: %ld Bytes.").
std::string WithNumber(const char* format, long value);

} // namespace JobTexts
