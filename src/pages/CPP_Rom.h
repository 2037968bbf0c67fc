#pragma once
#include "app/AppState.h"
#include "ui/PageDialog.h"

#include <QObject>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;

/// The ROM page (dialog 157): the ROM file, its scheme, Download, Verify and the quick picks.
class CPP_Rom : public PageDialog {
    Q_OBJECT

public:
    static constexpr int kToolTipMilliseconds = 5000;

    explicit CPP_Rom(AppState& state, QWidget* parent = nullptr);

    /// The page's values into its controls (ROM path and size text) and back.
    void ValuesToControls();
    void ControlsToValues();

    void FillSchemeList(const std::vector<std::string>& labels);
    /// A selection made by the system: it does not count as the user's choice of scheme.
    void SelectScheme(int position);
    int SelectedScheme() const;
    void SetIncrementalCheck(bool checked);
    void SetQuickPickCaption(int number, const std::string& caption);
    void SetSizeText(const std::string& text) { m_sizeText = text; }

    /// The commands the main window's menu shares with the page's buttons "...", Download and Verify.
    /// Until the ROM chooser and the download and verify jobs are joined to the page, each one
    /// announces itself through its signal.
    void OnSelectRom();
    void OnDownload();
    void OnVerify();

signals:
    /// Check box 1060 was clicked; checked is its new state.
    void IncrementalClicked(bool checked);
    void SelectRomRequested();
    void DownloadRequested();
    void VerifyRequested();

private:
    void AddToolTips();

    AppState& m_state;
    std::string m_sizeText;
    QComboBox* m_schemeList;
    QCheckBox* m_incremental;
};
