#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The names of the temporary files a replace writes beside its target: "NAME.new-PID-UNIQUE", so
/// that a later write can tell the ones of runs that have ended from the ones still being written.

/// The temporary name for a file named target (no folder), written by process pid.
std::string TemporaryFileName(std::string_view target, std::uint64_t pid, std::uint32_t unique);

/// The process that wrote name when it is a temporary name for target (both without folder); also
/// for the fixed "NAME.new" that earlier versions wrote (then 0: no process is known).
std::optional<std::uint64_t> TemporaryFileWriter(std::string_view name, std::string_view target);
