#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// What the content of a ROM image shows about its bankswitching scheme.
struct SchemeDetection {
    std::optional<int> position; ///< the scheme list position, or nullopt: unknown
    std::string_view rule;       ///< the rule that fired, or why none did
};

/// The scheme an image's bytes show: its size and the hotspot accesses its code makes. Unknown where
/// nothing but the usual size speaks (an 8 KiB image that is plainly F8); the size rule decides then.
SchemeDetection DetectScheme(std::span<const std::uint8_t> image);

/// DetectScheme for the file at path, read whole; unknown for a file larger than the cartridge
/// holds. Throws FileError when the file cannot be opened or read.
SchemeDetection DetectFileScheme(const std::string& path);

/// The type string, or "unknown", and the rule in brackets: "E0 (Parker Brothers: ...)".
std::string DetectionText(const SchemeDetection& detection);
