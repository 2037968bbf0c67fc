#pragma once
#include "shell/AppSettings.h"

#include <string_view>

class MessageBoxes;
class RomPageCommandsHost;

/// The ROM page's commands without their widgets: choosing the ROM file, the quick picks' downloads and
/// their assignment by a right click.
class RomPageCommands {
public:
    /// Every ROM image the choosers offer first (the names other tools give them too, in both letter
    /// cases the file systems keep apart), then the page's own filters.
    static constexpr std::string_view kRomFilter =
        "ROM images (*.bin *.a26 *.rom *.BIN *.A26)|*.bin;*.a26;*.rom;*.BIN;*.A26|"
        "Atari VCS 2600 ROM-Image (*.bin)|*.bin|All Files (*.*)|*.*";
    static constexpr std::string_view kChooserTitle = "Select ROM Image";

    RomPageCommands(AppSettings& settings, RomPageCommandsHost& host, MessageBoxes& messages);

    /// The "..." button and "Select ROM ...": choose, identify, warn about a bad dump, remember the file,
    /// and download when Auto download after file select is on. The warning and the download also follow
    /// a cancelled dialog, for the ROM that was already current.
    void SelectRom();
    /// Left click on quick pick number 1 to 12: identify its ROM and download (an empty quick pick
    /// downloads the current ROM). No bad-dump warning and no recent-file entry.
    void DownloadQuickPick(int number);
    /// Right click on the control with that number: for a quick pick button, choose a file and bind it
    /// to the button (caption and path), without identifying it. Anything else changes nothing.
    void AssignQuickPick(int controlId);
    /// A path typed or pasted into the ROM File field: identified, so that size, record and scheme
    /// describe the file the field names before anything is sent.
    void IdentifyTypedPath();

    /// The quick pick of a control number, 0 when the control is no quick pick button.
    static int QuickPickOfControl(int controlId);

private:
    AppSettings& m_settings;
    RomPageCommandsHost& m_host;
    MessageBoxes& m_messages;
};
