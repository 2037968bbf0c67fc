#pragma once
#include "import/ImportDialogView.h"

#include <functional>
#include <string>
#include <vector>

/// Records what the import shows; each wait for a choice runs the next scripted answer on the run's
/// state (a stop when the script is empty).
class FakeImportDialog : public ImportDialogView {
public:
    explicit FakeImportDialog(ImportRunState& state) : m_state(state) {}

    void SetStatusLine(const std::string& text) override { statusLine = text; }
    void ShowEntries(const RomRecord& found, const RomRecord& existing) override {
        foundSide = found;
        existingSide = existing;
    }
    void Refresh() override { statusLines.push_back(statusLine); }
    void EnableChoices(bool enabled) override { choicesEnabled = enabled; }
    void WaitForChoice() override {
        ++waits;
        enabledDuringWaits.push_back(choicesEnabled);
        if (answers.empty()) {
            m_state.stopRequested = true;
            return;
        }
        const std::function<void(ImportRunState&)> answer = answers.front();
        answers.erase(answers.begin());
        answer(m_state);
    }
    bool DispatchMessages() override {
        ++dispatches;
        if (onDispatch)
            onDispatch();
        return true;
    }
    void EntryMerged(const ImportedEntry& entry) override { kinds.push_back(entry.kind); }

    /// An answer that clicks one of the choice buttons.
    static std::function<void(ImportRunState&)> Click(ImportChoice choice) {
        return [choice](ImportRunState& state) { state.choice = choice; };
    }

    std::vector<std::function<void(ImportRunState&)>> answers;
    std::function<void()> onDispatch;
    std::string statusLine;
    std::vector<std::string> statusLines; ///< the status line at each refresh
    RomRecord foundSide;
    RomRecord existingSide;
    bool choicesEnabled = true;
    std::vector<bool> enabledDuringWaits;
    int waits = 0;
    int dispatches = 0;
    std::vector<ImportedEntryKind> kinds;

private:
    ImportRunState& m_state;
};
