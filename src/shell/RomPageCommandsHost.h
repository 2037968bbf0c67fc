#pragma once
#include <string>
#include <string_view>

/// What the ROM page's commands need of the window around them; the main window implements it.
class RomPageCommandsHost {
public:
    virtual ~RomPageCommandsHost() = default;
    /// The ROM page's controls into its data, and back.
    virtual void ReadRomPage() = 0;
    virtual void ShowRomPage() = 0;
    /// Status strip position 0, repainted at once.
    virtual void ResetProgress() = 0;
    /// The open-file dialog for one existing file. On confirmation the chosen full path replaces
    /// pathBuffer and the result is true; on cancel pathBuffer stays as it was.
    virtual bool ChooseFile(std::string_view filter, std::string& pathBuffer, std::string_view title,
                            std::string_view initialFolder) = 0;
    /// Identification of a ROM file; an empty path leaves the current ROM in place. Throws FileError
    /// for a file that cannot be read, which ends the command.
    virtual void IdentifyRom(const std::string& path) = 0;
    /// The current ROM's fingerprint as upper-case hexadecimal text; empty before any identification.
    virtual std::string CurrentFingerprint() = 0;
    virtual void AddRecentFile(const std::string& path) = 0;
    /// The Download button handler.
    virtual void RunDownload() = 0;
    virtual void SetQuickPickCaption(int number, const std::string& caption) = 0;
};
