#pragma once
#include "library/LibraryRows.h"
#include "library/ScanRomFolders.h"
#include "ui/PageDialog.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class LibraryTableModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class QThread;
class QTimer;
class RomDatabase;
struct RomRecord;
struct AppState;

/// The Library page (dialog 190): the ROM folders, the list of their files with what the database and
/// the content say of each, a filter, and the commands that take a file to the ROM page, the cartridge,
/// the multicart or a quick pick. The folders are scanned off the window's thread.
class LibraryPage : public PageDialog {
    Q_OBJECT

public:
    static constexpr int kToolTipMilliseconds = 30000;
    static constexpr std::string_view kChooseFolderTitle = "Add a ROM folder to the Library";

    /// state: the folders and file endings in its settings, and what identification would choose by.
    explicit LibraryPage(AppState& state, QWidget* parent = nullptr);
    ~LibraryPage() override;

    /// Where the rows are looked up; without it every file is unknown. Not owned.
    void SetDatabase(RomDatabase* database) { m_database = database; }

    /// The folders from the settings into the list; then a scan of them.
    void LoadFolders();
    /// Adds a folder (as the chooser gives it) and scans again; false for one already listed or
    /// one whose name holds the list separator.
    bool AddFolder(const std::string& folder);
    void RemoveSelectedFolder();
    /// Scans the folders again (a scan under way is stopped and started over).
    void Rescan();
    void StopScan();
    bool Scanning() const { return m_thread != nullptr; }

    /// A record stored on the Database page: its rows show it at once.
    void RecordStored(const RomRecord& record);
    /// The database changed as a whole (an import): every row is looked up again.
    void DatabaseChanged();

    void SetFilterText(const QString& text);
    void SetUnknownOnly(bool on);

    LibraryTableModel& Model() const { return *m_model; }
    QTableView& List() const { return *m_list; }
    /// The files selected, in the list's order (the current one alone when nothing is selected).
    std::vector<std::string> SelectedPaths() const;
    /// File > Download ROM and Verify ROM (Ctrl+D, Ctrl+E) while this page is shown: the current row's
    /// file; false when no row is current.
    bool DownloadCurrent();
    bool VerifyCurrent();
    /// What the status strip shows for this tab, and the page's own line.
    QString StatusText() const;

signals:
    /// Double click or Enter: the file becomes the ROM page's ROM.
    void OpenRequested(const std::string& path);
    void DownloadRequested(const std::string& path);
    void VerifyRequested(const std::string& path);
    void AddToMulticartRequested(const std::vector<std::string>& paths);
    void AssignQuickPickRequested(int number, const std::string& path);
    /// A scan has ended and its rows are shown.
    void ScanFinished();

private:
    struct ScanJob;

    void ChooseFolder();
    void StartScan();
    void OnScanFinished();
    void ShowProgress();
    void ShowContextMenu(const QPoint& at);
    void OpenContainingFolder(const std::string& path);
    std::string CurrentPath() const;
    SchemeRules Rules() const;
    void StoreFolders();
    void AddToolTips();

    AppState& m_state;
    RomDatabase* m_database = nullptr;
    std::vector<std::string> m_folders;
    LibraryTableModel* m_model;
    QListWidget* m_folderList;
    QLineEdit* m_filter;
    QCheckBox* m_unknownOnly;
    QTableView* m_list;
    QLabel* m_progress;
    QPushButton* m_stop;
    QTimer* m_progressTimer;
    QThread* m_thread = nullptr;
    std::shared_ptr<ScanJob> m_job;
    bool m_rescanPending = false;
    QString m_status;
};
