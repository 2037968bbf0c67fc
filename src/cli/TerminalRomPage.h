#pragma once
#include "cart/RomPageView.h"
#include "catalogue/SchemeCatalogue.h"
#include "database/RomInfoView.h"

/// The ROM page and the ROM information page of the command-line download, held in memory: what
/// identification fills in and what the jobs read and set. There is no file chooser on the terminal.
class TerminalRomPage : public RomPageView, public RomInfoView {
public:
    // What identification sets.
    void SetRomPath(const std::string& path) override { m_values.romPath = path; }
    void SetRomSizeText(const std::string& text) override { m_values.sizeText = text; }
    void SelectScheme(int position) override { m_scheme = position; }
    void Refresh() override {}
    RomRecord& CurrentRecord() override { return m_record; }

    // What the jobs use.
    void SetDownloadButtonText(const std::string&) override {}
    void SetVerifyButtonText(const std::string&) override {}
    void EnableDownloadButton(bool) override {}
    void EnableVerifyButton(bool) override {}
    RomPageValues TakeValues() override { return m_values; }
    int SelectedScheme() const override { return m_scheme; }
    void RunFileChooser() override {}
    void SetIncrementalCheck(bool) override {}

private:
    RomPageValues m_values;
    RomRecord m_record;
    int m_scheme = SchemeCatalogue::kNoSelection;
};
