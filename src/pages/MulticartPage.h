#pragma once
#include "multicart/MulticartSelection.h"
#include "platform/PathEntry.h"
#include "platform/Stopwatch.h"
#include "ui/PageDialog.h"
#include "ui/QtMessageBoxes.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class EntryGrid;
class MulticartEntryDelegate;
class MulticartServices;
class SettingsStorage;
struct AppSettings;
class MulticartTableModel;
class MenuPreviewWindow;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

/// The multicart page (dialog 168): the entry table of a multicart over its selection, the info file,
/// the image path and Create. The selection is the one store of the entries; the grid shows it
/// through a table model.
class MulticartPage : public PageDialog {
    Q_OBJECT

public:
    static constexpr int kToolTipMilliseconds = 30000;
    /// A click on a row button this soon after the ROM chooser closed (or the table was rebuilt) is
    /// the tail of that and is ignored.
    static constexpr double kClickGuardSeconds = 0.7;

    /// settings: the ROM page's ROM file, whose folder the ROM chooser offers when MultiFilePath is
    /// empty; storage: where MultiFilePath is read and written when a chooser needs it.
    MulticartPage(const AppSettings& settings, SettingsStorage& storage, QWidget* parent = nullptr);
    ~MulticartPage() override;

    /// Whether a click on a row button now counts (kClickGuardSeconds have passed).
    bool TakesRowClicks() const;

    /// The application's services; without them the page shows and edits, but admits, builds and
    /// reports nothing that needs the database or the status strip. Not owned.
    void SetServices(MulticartServices* services);

    /// Start-up: the info-file path from LastMulti is shown and its file loaded.
    void LoadLastInfoFile(const std::string& infoFilePath);
    /// The info-file path as the box holds it, for LastMulti at exit.
    std::string InfoFilePathForSettings();

    /// Files dropped on the main window while this page is selected; dropPoint is in the coordinates
    /// of the page's window.
    void FilesDropped(const std::vector<std::string>& paths, QPoint dropPoint);
    /// Enables Create, Save and Delete for the selection as it stands and, while the page is the
    /// selected tab, shows the hint on the status strip.
    void UpdateReadiness();
    QString ReadinessHint() const { return m_readinessHint; }

    MulticartSelection& Selection() { return m_selection; }
    EntryGrid& Grid() const { return *m_grid; }

    /// The fields into the boxes, and back.
    void ValuesToControls();
    void ControlsToValues();

    // The page's operations, as its controls run them.
    /// A click on a grid cell (table row and column): the row buttons choose a ROM or clear the row.
    void OnCellClicked(int row, int column);
    void ChooseRomForEntry(int row);
    void ClearEntry(int row);
    void MoveEntry(int step);
    void SortEntries(int column);
    void ChangeMulticartType(int index);
    void NormaliseImagePath();
    void ChooseImagePath();
    void LoadFolderClicked();
    void ChooseInfoFile();
    void SaveClicked();
    void NewClicked();
    void DeleteClicked();
    void CreateClicked();
    /// Enter in the info-file box: loads the file it names, after asking when changes are unsaved.
    void LoadTypedInfoFile();
    /// Opens the menu preview beside the page (or brings it to the front).
    void ShowMenuPreview();
    /// The preview window once it was opened; nullptr before.
    MenuPreviewWindow* PreviewWindow() const { return m_previewWindow; }
    /// Whether the selection differs from what was last loaded or saved.
    bool HasUnsavedChanges();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddToolTips();
    void FitTvButtons();
    void ConfigureGrid();
    void GiveButtonsTheirImages();
    void Connect();
    void OnCellEdited(int row, int column, const std::string& previousText);
    void AcceptTypedPath(int row, const std::string& previousText);
    CellRange SelectedRange() const;
    /// After a drop or a bulk load: the grid and the readiness, then the result on the status strip.
    void ShowBatchResult(const std::string& result);
    MessageBoxes& Messages();
    bool NeedsType();
    /// The summary line, Delete's enabling and the open preview, after any change of the selection.
    void RefreshSelectionViews();
    void RefreshPreview();
    /// Asks whether unsaved changes may go; true when there are none or the user said Yes.
    bool MayDiscardChanges(const std::string& question);
    void RememberSaved();
    void ShowStatus(const std::string& text);

    /// What the info file holds as far as the page knows: compared to tell unsaved changes.
    struct SavedSelection {
        std::string path;
        int type = 0;
        std::string imagePath;
        TvStandard tv = TvStandard::Pal;
        std::vector<std::pair<std::string, std::string>> entries;
        bool operator==(const SavedSelection&) const = default;
    };
    SavedSelection CurrentSelection() const;

    MulticartSelection m_selection;
    Stopwatch m_ownStopwatch; ///< the guard's stopwatch until the services hand the process's one
    Stopwatch* m_clickGuard;  ///< restarted when the table is rebuilt and when the ROM chooser closes
    QtMessageBoxes m_ownMessages;
    MulticartServices* m_services = nullptr;
    const AppSettings& m_settings;
    SettingsStorage& m_storage;
    MulticartTableModel* m_model;
    MulticartEntryDelegate* m_delegate;
    EntryGrid* m_grid;
    QComboBox* m_typeList;
    QLineEdit* m_infoPath;
    QLineEdit* m_imagePath;
    QRadioButton* m_pal;
    QRadioButton* m_ntsc;
    QLabel* m_summary;
    MenuPreviewWindow* m_previewWindow = nullptr;
    SavedSelection m_saved;
    QString m_readinessHint;
    /// The image file Create wrote for the selection since its info file was loaded, made or deleted.
    std::optional<FileIdentity> m_lastBuiltImage;

    /// What a path box was last given and the bytes it came from, so an untouched path keeps them.
    struct Shown {
        QString text;
        std::string from;
    };
    Shown m_shownInfoPath;
    Shown m_shownImagePath;
};
