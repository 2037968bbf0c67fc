/*
 * Carries out the ROM page's commands as ordered calls to the host, which owns the dialogs, the
 * identification and the download. The commands that download read the page first and show it
 * last, so that typed input is taken in before the work and results appear after it. An exception
 * from IdentifyRom leaves the remaining steps undone, including the download.
 */
#include "shell/RomPageCommands.h"

#include "catalogue/BadDumpList.h"
#include "platform/PathParts.h"
#include "ports/MessageBoxes.h"
#include "shell/QuickPicks.h"
#include "shell/RomPageCommandsHost.h"

#include <string>

RomPageCommands::RomPageCommands(AppSettings& settings, RomPageCommandsHost& host, MessageBoxes& messages)
    : m_settings(settings), m_host(host), m_messages(messages) {}

// Searches through ButtonFor instead of subtracting, so the numbering is defined in one place:
// control 1076 gives quick pick 3.
int RomPageCommands::QuickPickOfControl(int controlId) {
    for (int number = 1; number <= AppSettings::kQuickPickCount; ++number)
        if (QuickPicks::ButtonFor(number) == controlId)
            return number;
    return 0;
}

void RomPageCommands::SelectRom() {
    // Has to precede the chooser, whose starting folder comes from the ROM path in the settings.
    m_host.ReadRomPage();
    m_host.ResetProgress();
    std::string chosen;
    // The result is not needed here: after a cancel, chosen is still empty, and an empty path
    // leaves the current ROM in place.
    m_host.ChooseFile(kRomFilter, chosen, kChooserTitle, FolderOfPath(m_settings.romFileText));
    m_host.IdentifyRom(chosen);
    // After a cancelled dialog this looks at the ROM that was already current, as the download does.
    if (BadDumpList::Contains(m_host.CurrentFingerprint()))
        m_messages.Show({std::string(BadDumpList::kWarningCaption), std::string(BadDumpList::kWarningText),
                         MessageIcon::Warning, MessageButtons::Ok});
    if (!chosen.empty())
        m_host.AddRecentFile(chosen);
    if (m_settings.autoDownload == 1)
        m_host.RunDownload();
    m_host.ShowRomPage();
}

void RomPageCommands::DownloadQuickPick(int number) {
    if (number < 1 || number > AppSettings::kQuickPickCount)
        return;
    m_host.ReadRomPage();
    // Quick picks count from 1 and the array from 0, hence the range check above.
    m_host.IdentifyRom(m_settings.quickPicks[std::size_t(number - 1)]);
    m_host.RunDownload();
    m_host.ShowRomPage();
}

void RomPageCommands::AssignQuickPick(int controlId) {
    const int number = QuickPickOfControl(controlId);
    if (number == 0)
        return;
    std::string chosen;
    // Returning here keeps the button's old path and caption when the dialog is cancelled.
    if (!m_host.ChooseFile(kRomFilter, chosen, kChooserTitle, FolderOfPath(m_settings.romFileText)) ||
        chosen.empty())
        return;
    m_settings.quickPicks[std::size_t(number - 1)] = chosen;
    m_host.SetQuickPickCaption(number, QuickPicks::Caption(chosen));
}

void RomPageCommands::IdentifyTypedPath() {
    m_host.ReadRomPage();
    // Copied so that the argument stays unchanged even if the settings text is replaced during
    // identification.
    const std::string typed = m_settings.romFileText;
    m_host.IdentifyRom(typed);
}
