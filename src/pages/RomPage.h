#pragma once
#include "cart/RomPageView.h"
#include "resources/ControlIds.h"
#include "shell/AppState.h"
#include "ui/PageDialog.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;
class QContextMenuEvent;

/// The ROM page (dialog 157): the ROM file, its scheme, Download, Verify and the quick picks. Its
/// commands are the main window's; the page shows the data, announces what the user did and is the
/// ROM page the jobs and identification work on.
class RomPage : public PageDialog, public RomPageView {
    Q_OBJECT

public:
    static constexpr int kToolTipMilliseconds = 5000;

    explicit RomPage(AppState& state, QWidget* parent = nullptr);

    /// The page's values into its controls (ROM path and size text) and back.
    void ValuesToControls();
    void ControlsToValues();

    // What identification sets; shown by the next refresh.
    void SetRomPath(const std::string& path) override;
    void SetRomSizeText(const std::string& text) override { m_sizeText = text; }
    /// A selection made by the system: it does not count as the user's choice of scheme.
    void SelectScheme(int position) override;
    void Refresh() override { ValuesToControls(); }

    int SelectedScheme() const override;

    // What the jobs use: buttons 1003 and 1005, the values, the file chooser, check box 1060.
    void SetDownloadButtonText(const std::string& text) override;
    void SetVerifyButtonText(const std::string& text) override;
    void EnableDownloadButton(bool enabled) override;
    void EnableVerifyButton(bool enabled) override;
    RomPageValues TakeValues() override;
    void RunFileChooser() override { OnSelectRom(); }
    void SetIncrementalCheck(bool checked) override;

    void FillSchemeList(const std::vector<std::string>& labels);
    /// The caption of quick pick number 1 to 12, elided in the middle when wider than its button; the
    /// tip names the quick pick's path (set before the caption).
    void SetQuickPickCaption(int number, const std::string& caption);

    /// Whether the ROM File field names another file than the one identification last took; an empty
    /// field names none.
    bool PathNamesAnotherFile() const;
    /// The path identification last took.
    const std::string& IdentifiedPath() const { return m_identifiedPath; }
    /// The typed path was not identified (the user kept the edited record): the download that asked
    /// for it sends nothing.
    void KeepTypedPathUnsent() { m_typedPathKept = true; }

    /// The commands the main window's menu shares with the page's buttons "...", Download and Verify.
    void OnSelectRom();
    void OnDownload();
    void OnVerify();

signals:
    /// Check box 1060 was clicked; checked is its new state.
    void IncrementalClicked(bool checked);
    void SelectRomRequested();
    /// The Download button handler was asked for (button, menu, quick pick, file choice).
    void DownloadRequested();
    void VerifyRequested();
    /// Quick pick number 1 to 12 was clicked.
    void QuickPickClicked(int number);
    /// A right click on the page, over the control with that number (kNoControlId elsewhere).
    void RightClicked(int controlId);
    /// The user chose a scheme in list 1055.
    void SchemeChosen();
    /// The ROM File field names another file than the one last identified (typed or pasted), and the
    /// edit ended or a download is about to start.
    void RomPathEdited();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddToolTips();
    QPushButton& Button(RomPageControl control) const;

    AppState& m_state;
    std::string m_sizeText;
    std::string m_identifiedPath; ///< the path identification last took
    QString m_shownPath;          ///< what the path control was last given
    std::string m_shownPathFrom;  ///< the bytes that text came from
    QComboBox* m_schemeList;
    QCheckBox* m_incremental;
    bool m_typedPathKept = false;
};
