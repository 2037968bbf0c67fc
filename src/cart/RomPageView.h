#pragma once
#include "catalogue/RomChoiceView.h"

#include <string>

/// The ROM page's values as a job takes them from its controls.
struct RomPageValues {
    std::string romPath;  ///< control 1001
    std::string sizeText; ///< control 1002, "%ld Bytes." as identification wrote it
};

/// The ROM page as the download and verify jobs use it, beside what identification uses of it; the Qt
/// page, the CLI and the tests implement it.
class RomPageView : public RomChoiceView {
public:
    virtual void SetDownloadButtonText(const std::string& text) = 0; ///< control 1003
    virtual void SetVerifyButtonText(const std::string& text) = 0;   ///< control 1005
    virtual void EnableDownloadButton(bool enabled) = 0;
    virtual void EnableVerifyButton(bool enabled) = 0;

    /// Takes the values of the main window and of the ROM page from their controls.
    virtual RomPageValues TakeValues() = 0;
    /// The page's file chooser (open-file dialog, identification, bad-dump warning). A start of a
    /// download from inside it (Auto download) is ignored by the jobs while they wait for it.
    virtual void RunFileChooser() = 0;
    /// Check box 1060 "Incremental Download".
    virtual void SetIncrementalCheck(bool checked) = 0;
};
