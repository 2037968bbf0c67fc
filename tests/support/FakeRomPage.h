/*
 * Keeps the page's state in public fields that a test can set as the user would and read back
 * after a job has changed them. The button calls also go, in order, into one shared list; path,
 * size, scheme and check box changes leave only their latest value. The starting values show both
 * buttons enabled, no scheme selected and the incremental box checked.
 */
#pragma once
#include "cart/RomPageView.h"
#include "catalogue/SchemeCatalogue.h"

#include <functional>
#include <string>
#include <vector>

/// The ROM page's controls in memory; records the job's calls and runs a scripted file chooser.
class FakeRomPage : public RomPageView {
public:
    void SetRomPath(const std::string& path) override { values.romPath = path; }
    void SetRomSizeText(const std::string& text) override { values.sizeText = text; }
    void SelectScheme(int position) override { scheme = position; }
    void Refresh() override {}
    // Logged with its text, so that a test can see a caption change between an enable and a
    // disable.
    void SetDownloadButtonText(const std::string& text) override {
        downloadText = text;
        calls.push_back("download text " + text);
    }
    void SetVerifyButtonText(const std::string& text) override {
        verifyText = text;
        calls.push_back("verify text " + text);
    }
    void EnableDownloadButton(bool enabled) override {
        downloadEnabled = enabled;
        calls.push_back(enabled ? "enable download" : "disable download");
    }
    void EnableVerifyButton(bool enabled) override {
        verifyEnabled = enabled;
        calls.push_back(enabled ? "enable verify" : "disable verify");
    }
    // Hands out a copy and leaves the fields as they are, so a second call gives the same values.
    RomPageValues TakeValues() override { return values; }
    int SelectedScheme() const override { return scheme; }
    // The run is counted even when no script is set, which lets a test tell a cancelled chooser
    // from one that was not opened.
    void RunFileChooser() override {
        ++chooserRuns;
        if (fileChooser)
            fileChooser();
    }
    void SetIncrementalCheck(bool checked) override { incrementalCheck = checked; }

    std::string downloadText = "Download";
    std::string verifyText = "Verify";
    bool downloadEnabled = true;
    bool verifyEnabled = true;
    RomPageValues values;
    int scheme = SchemeCatalogue::kNoSelection;
    bool incrementalCheck = true;
    std::function<void()> fileChooser; ///< what the user does in the chooser; nothing: cancelled
    int chooserRuns = 0;
    std::vector<std::string> calls;
};
