#pragma once
#include <cstdint>
#include <string>

class RomChoiceView;
class RomInfoView;

/// What identification learns from the file alone, without the database: shows the path and the
/// size text on the ROM page and puts the file's fingerprint into the current record. Returns the
/// size. A file that cannot be read throws FileError once path and size are set.
std::uint64_t ShowRomFile(const std::string& path, RomChoiceView& romPage, RomInfoView& infoPage);
