#pragma once
#include "catalogue/RomFingerprint.h"

#include <cstddef>
#include <string>

struct IdentificationContext;
class MulticartSelection;

/// What Create did.
struct MulticartBuildResult {
    bool written = false;       ///< the image file holds the new image
    RomFingerprint fingerprint; ///< of the written file
    std::size_t size = 0;
};

/// The Create button: builds the image of selection from the menu template (a template file in
/// startDirectory, also exported as MULTICART.H, else the built-in one) and the entries' ROM files,
/// writes it to the selection's image path, registers it in the database and identifies it, so that
/// it becomes the current ROM with its multicart scheme. Tells the user everything through
/// identification.messages; the selection is not changed.
MulticartBuildResult BuildMulticartImage(const MulticartSelection& selection,
                                         const std::string& startDirectory,
                                         IdentificationContext& identification);
