#pragma once
#include "catalogue/RomFingerprint.h"
#include "platform/PathEntry.h"

#include <cstddef>
#include <optional>
#include <string>

struct IdentificationContext;
class MulticartSelection;

/// What Create does when ROM files of the selection cannot be read.
enum class MissingRomRule {
    Ask,    ///< names them and asks whether to build without them (the window)
    Refuse, ///< names them and writes nothing (the command line)
};

/// What Create does with a regular file that stands at the image path already.
enum class ExistingImageRule {
    Ask,     ///< asks before replacing it, unless it is the file that Create wrote last (lastWritten)
    Replace, ///< replaces it
    Refuse,  ///< keeps it and writes nothing
};

/// How Create treats the user's files around the image it writes.
struct MulticartBuildRules {
    MissingRomRule missingRoms = MissingRomRule::Ask;
    ExistingImageRule existingImage = ExistingImageRule::Ask;
    std::optional<FileIdentity> lastWritten; ///< the image file this selection's last Create wrote
};

/// What Create did.
struct MulticartBuildResult {
    bool written = false;       ///< the image file holds the new image
    RomFingerprint fingerprint; ///< of the written file
    std::size_t size = 0;
    std::string imagePath;     ///< where the image went (a relative path taken in the info file's folder)
    FileIdentity writtenFile;  ///< the file as written, for the next Create's lastWritten
    bool keptExisting = false; ///< nothing written because a file stands there (ExistingImageRule::Refuse)
};

/// The file Create writes for selection: its image path, a relative one taken in the folder of the
/// info file (the working directory when the info-file path names no folder).
std::string MulticartImageTarget(const MulticartSelection& selection);

/// The Create button: builds the image of selection from the menu template (a template file in
/// startDirectory, also exported as MULTICART.H, else the built-in one) and the entries' ROM files,
/// writes it to MulticartImageTarget, registers it in the database and identifies it, so that it
/// becomes the current ROM with its multicart scheme. Only a regular file or a new one is written;
/// rules say what happens to ROMs that cannot be read and to a file that is there already. Tells the
/// user everything through identification.messages; the selection is not changed.
MulticartBuildResult BuildMulticartImage(const MulticartSelection& selection,
                                         const std::string& startDirectory,
                                         IdentificationContext& identification,
                                         const MulticartBuildRules& rules = {});
