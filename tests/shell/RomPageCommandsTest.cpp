// The ROM page's commands against a fake window: file choice, bad-dump warning, recent files,
// automatic download and the quick picks.
#include "shell/RomPageCommands.h"
#include "platform/FileError.h"
#include "shell/RomPageCommandsHost.h"
#include "support/FakeMessageBox.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

// The first two values must trigger the bad-dump warning. The third stands for an ordinary ROM,
// and the fake host reports it for each path without an entry in its map.
const std::string kBadDump = "00B7B4CBEC81570642283E7FC1EF17AF";
const std::string kOtherBadDump = "7EAD257E8B5A44CAC538F5F54C7A0023";
const std::string kGoodDump = "D41D8CD98F00B204E9800998ECF8427E";

/// Logs every call in order; the chooser answers with the next queued path (nothing = cancelled).
class FakeHost : public RomPageCommandsHost {
public:
    explicit FakeHost(FakeMessageBox& messages) : m_messages(messages) {}

    void ReadRomPage() override { log.push_back("read"); }
    void ShowRomPage() override { log.push_back("show"); }
    void ResetProgress() override { log.push_back("reset progress"); }
    bool ChooseFile(std::string_view filter, std::string& pathBuffer, std::string_view title,
                    std::string_view initialFolder) override {
        log.push_back("choose in " + std::string(initialFolder));
        lastFilter = filter;
        lastTitle = title;
        // The answer is used up by one call, so a second command without a new nextChoice acts as
        // a cancelled dialog. On a cancel pathBuffer is left untouched.
        std::optional<std::string> answer = nextChoice;
        nextChoice.reset();
        if (!answer)
            return false;
        pathBuffer = *answer;
        return true;
    }
    void IdentifyRom(const std::string& path) override {
        // Logged before the throw below, so a test can see that a failed command got as far as
        // identification.
        log.push_back("identify " + path);
        if (!unreadable.empty() && path == unreadable)
            throw FileError(path, "Permission denied");
        // An empty path keeps the previous fingerprint, just as the page keeps its current ROM.
        // The cancel test depends on this: the bad dump is still current and warns again.
        if (!path.empty())
            fingerprint = fingerprints.count(path) ? fingerprints[path] : kGoodDump;
    }
    std::string CurrentFingerprint() override { return fingerprint; }
    void AddRecentFile(const std::string& path) override { log.push_back("recent " + path); }
    void RunDownload() override {
        // The number of messages shown so far goes into the entry, which proves that a warning
        // came before the download and not merely that both happened.
        log.push_back("download (" + std::to_string(m_messages.Shown().size()) + " messages)");
    }
    void SetQuickPickCaption(int number, const std::string& caption) override {
        log.push_back("caption " + std::to_string(number) + " " + caption);
    }

    std::vector<std::string> log;
    std::optional<std::string> nextChoice;
    std::map<std::string, std::string> fingerprints;
    std::string fingerprint;
    std::string unreadable;
    std::string lastFilter;
    std::string lastTitle;

private:
    FakeMessageBox& m_messages;
};

// Member order matters: host and commands hold references to the members above them, so those must
// be constructed first and destroyed last.
struct Page {
    Page() : host(messages), commands(settings, host, messages) {}
    FakeMessageBox messages;
    AppSettings settings;
    FakeHost host;
    RomPageCommands commands;
};

TEST(RomPageCommands, SelectRomChoosesFromTheCurrentFolderIdentifiesAndRemembersTheFile) {
    Page page;
    // The chooser gets the folder part of this text with its trailing slash, here "/roms/old/".
    // Tests that leave the text empty expect an empty folder in the log.
    page.settings.romFileText = "/roms/old/last.bin";
    page.host.nextChoice = "/roms/new/game.bin";
    page.commands.SelectRom();
    EXPECT_EQ(page.host.log,
              (std::vector<std::string>{"read", "reset progress", "choose in /roms/old/",
                                        "identify /roms/new/game.bin", "recent /roms/new/game.bin", "show"}));
    EXPECT_EQ(page.host.lastFilter,
              "ROM images (*.bin *.a26 *.rom *.BIN *.A26)|*.bin;*.a26;*.rom;*.BIN;*.A26|"
              "Atari VCS 2600 ROM-Image (*.bin)|*.bin|All Files (*.*)|*.*");
    EXPECT_EQ(page.host.lastTitle, "Select ROM Image");
    EXPECT_TRUE(page.messages.Shown().empty());
}

TEST(RomPageCommands, BadDumpWarnsOnceBeforeTheAutomaticDownloadAndAgainAfterACancel) {
    Page page;
    // With this set, SelectRom downloads after the recent entry and before the page is shown
    // again. The test above leaves it alone and sees no download.
    page.settings.autoDownload = 1;
    page.host.fingerprints["/roms/bad.bin"] = kBadDump;
    page.host.nextChoice = "/roms/bad.bin";
    page.commands.SelectRom();
    ASSERT_EQ(page.messages.Shown().size(), 1u);
    const UserMessage& warning = page.messages.Shown()[0];
    EXPECT_EQ(warning.caption, "Warning");
    EXPECT_EQ(warning.text, "You selected a bad dump which will either not run at all or not run reliably on "
                            "the Morravine Cartridge.");
    EXPECT_EQ(warning.icon, MessageIcon::Warning);
    EXPECT_EQ(warning.buttons, MessageButtons::Ok);
    EXPECT_EQ(page.host.log.at(4), "recent /roms/bad.bin");
    EXPECT_EQ(page.host.log.at(5), "download (1 messages)");

    // Cancelled: the current ROM is still the bad dump; it is warned about and downloaded, not remembered.
    page.host.log.clear();
    page.commands.SelectRom();
    EXPECT_EQ(page.messages.Shown().size(), 2u);
    EXPECT_EQ(page.host.log, (std::vector<std::string>{"read", "reset progress", "choose in ", "identify ",
                                                       "download (2 messages)", "show"}));
}

TEST(RomPageCommands, OnlyTheTwoListedFingerprintsAreBadDumps) {
    // The empty fingerprint is a real case: the map has an entry for the path, so the fake reports
    // the empty text instead of falling back to kGoodDump.
    const std::vector<std::pair<std::string, bool>> cases = {
        {kBadDump, true},
        {kOtherBadDump, true},
        {"00b7b4cbec81570642283e7fc1ef17af", false}, // compared byte for byte
        {kGoodDump, false},
        {"", false},
    };
    for (const auto& [fingerprint, warns] : cases) {
        SCOPED_TRACE(fingerprint);
        Page page;
        page.host.fingerprints["/roms/x.bin"] = fingerprint;
        page.host.nextChoice = "/roms/x.bin";
        page.commands.SelectRom();
        EXPECT_EQ(page.messages.Shown().size(), warns ? 1u : 0u);
    }
}

TEST(RomPageCommands, UnreadableFileEndsTheCommandAtIdentification) {
    Page page;
    page.settings.autoDownload = 1;
    page.host.unreadable = "/roms/locked.bin";
    page.host.nextChoice = "/roms/locked.bin";
    // The exception passes through SelectRom to the caller, and the steps after identification,
    // including the final "show", are skipped.
    EXPECT_THROW(page.commands.SelectRom(), FileError);
    EXPECT_EQ(page.host.log.back(), "identify /roms/locked.bin"); // no recent entry, no download

    page.settings.quickPicks[0] = "/roms/locked.bin";
    page.host.log.clear();
    EXPECT_THROW(page.commands.DownloadQuickPick(1), FileError);
    EXPECT_EQ(page.host.log, (std::vector<std::string>{"read", "identify /roms/locked.bin"}));
}

TEST(RomPageCommands, QuickPickDownloadIdentifiesItsRomWithoutWarningOrRecentEntry) {
    Page page;
    // Quick picks are numbered from 1 but stored from 0, so index 10 is number 11.
    page.settings.quickPicks[10] = "/roms/bad.bin";
    page.host.fingerprints["/roms/bad.bin"] = kBadDump;
    page.commands.DownloadQuickPick(11);
    EXPECT_EQ(page.host.log,
              (std::vector<std::string>{"read", "identify /roms/bad.bin", "download (0 messages)", "show"}));

    // An empty quick pick downloads the ROM the page shows.
    page.host.log.clear();
    // The fake's fingerprint is still the bad dump here, yet the message count stays 0: a quick
    // pick download does not warn, whichever ROM it sends.
    page.commands.DownloadQuickPick(2);
    EXPECT_EQ(page.host.log,
              (std::vector<std::string>{"read", "identify ", "download (0 messages)", "show"}));
}

TEST(RomPageCommands, RightClickAssignsAQuickPickWithoutIdentifying) {
    Page page;
    page.settings.romFileText = "/roms/current.bin";
    const std::string path = "/roms/more/Abcdefghijklmnopqrstuvwxyz.bin"; // 26 characters before ".bin"
    page.host.nextChoice = path;
    // Control 1076 is number 3 (1076 - 1073), stored at index 2. The caption is cut to 20
    // characters, a to t, while the setting keeps the full path. No "read" or "show" appears in
    // the log.
    page.commands.AssignQuickPick(1076);
    EXPECT_EQ(page.host.log,
              (std::vector<std::string>{"choose in /roms/", "caption 3 Abcdefghijklmnopqrst"}));
    EXPECT_EQ(page.settings.quickPicks[2], path);

    // Cancelled, or a control that is no quick pick: nothing changes, no chooser for the latter.
    page.host.log.clear();
    // The queued answer went to the first assignment, so this valid button opens the chooser and
    // gets a cancel.
    page.commands.AssignQuickPick(1085);
    EXPECT_EQ(page.host.log, (std::vector<std::string>{"choose in /roms/"}));
    EXPECT_EQ(page.settings.quickPicks[11], "");
    page.host.log.clear();
    // 1073 and 1086 lie directly outside the button range 1074 to 1085, so an off-by-one at either
    // end would open a chooser and show up in the log.
    for (int control : {1003, 1073, 1086, -1})
        page.commands.AssignQuickPick(control);
    EXPECT_TRUE(page.host.log.empty());
    EXPECT_EQ(page.settings.quickPicks[2], path);
}

TEST(RomPageCommands, QuickPickButtonsFollowTheirNumbers) {
    EXPECT_EQ(RomPageCommands::QuickPickOfControl(1074), 1);
    EXPECT_EQ(RomPageCommands::QuickPickOfControl(1077), 4);
    EXPECT_EQ(RomPageCommands::QuickPickOfControl(1085), 12);
    // 0 means that the control is no quick pick, which is unambiguous because numbers start at 1.
    EXPECT_EQ(RomPageCommands::QuickPickOfControl(1086), 0);
}

} // namespace
