/*
 * Lists the ROM files found in the user's folders and passes the chosen ones on through signals.
 * Rescan runs a ScanJob on a worker thread while a timer shows its counters; OnScanFinished, back
 * on the window's thread, joins the result with the database index into the model's rows. Page and
 * worker share only the job: inputs are set before the start, results are read after the end, and
 * what changes in between is atomic. One scan runs at a time, and m_thread is the mark of it. The
 * database must be set before a scan ends, or its rows are built from an empty index.
 */
#include "pages/LibraryPage.h"

#include "database/DatabaseError.h"
#include "database/RomDatabase.h"
#include "database/RomRecord.h"
#include "library/FingerprintCache.h"
#include "pages/LibraryTableModel.h"
#include "platform/PathParts.h"
#include "resources/ControlIds.h"
#include "resources/DialogTables.h"
#include "shell/AppState.h"
#include "ui/FolderChooser.h"
#include "ui/TextCodec.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <set>

/// One scan's input and output, shared with its thread; the thread touches nothing else.
struct LibraryPage::ScanJob {
    // The three inputs are copies taken by StartScan, so later changes to the settings or the
    // folder list do not reach a running scan.
    std::vector<std::string> folders;
    std::string extensions;
    std::string cachePath;
    // The page writes stop and the worker writes the two counters while both run, hence the
    // atomics. The plain members below belong to the worker until the thread has finished.
    std::atomic<bool> stop = false;
    std::atomic<std::size_t> done = 0;
    std::atomic<std::size_t> total = 0;
    FolderScan result;
    std::string cacheProblem;

    // An empty cachePath means scanning with an empty cache and saving none. The save also takes
    // place after a stopped scan.
    void Run() {
        FingerprintCache cache;
        if (!cachePath.empty())
            cache.Load(cachePath);
        result = ScanRomFolders(
            folders, ExtensionFilter(extensions), cache,
            [this](std::size_t doneNow, std::size_t totalNow) {
                // Runs on the worker thread, so it may only store numbers; the page's timer picks
                // them up and touches the widgets.
                total = totalNow;
                done = doneNow;
            },
            stop);
        // OnScanFinished recognises a failed save by a text that is not empty, so a failure
        // without a cause gets one here.
        if (!cachePath.empty() && !cache.Save(cachePath, cacheProblem) && cacheProblem.empty())
            cacheProblem = "unknown cause";
    }
};

namespace {

constexpr int kProgressMilliseconds = 100;

QString Count(std::size_t count) {
    return QString::number(qulonglong(count));
}

} // namespace

LibraryPage::LibraryPage(AppState& state, QWidget* parent)
    : PageDialog(DialogTables::LibraryPage(), kToolTipMilliseconds, parent), m_state(state),
      m_model(new LibraryTableModel(this)), m_progressTimer(new QTimer(this)) {
    m_folderList = Control<QListWidget>(Id(LibraryControl::Folders));
    m_filter = Control<QLineEdit>(Id(LibraryControl::Filter));
    m_unknownOnly = Control<QCheckBox>(Id(LibraryControl::UnknownOnly));
    m_list = Control<QTableView>(Id(LibraryControl::List));
    m_progress = Control<QLabel>(Id(LibraryControl::Progress));
    m_stop = Control<QPushButton>(Id(LibraryControl::Stop));

    m_folderList->setAccessibleName(QStringLiteral("ROM folders"));
    m_filter->setAccessibleName(QStringLiteral("Filter"));
    m_filter->setPlaceholderText(QStringLiteral("Name, manufacturer or file (Ctrl+F)"));
    m_list->setAccessibleName(QStringLiteral("ROM library"));
    m_progress->setAccessibleName(QStringLiteral("Library status"));
    m_stop->setEnabled(false);

    // Must come before the column settings below: the header has no sections to size until the
    // model supplies columns.
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSortingEnabled(true);
    m_list->sortByColumn(int(LibraryColumn::Name), Qt::AscendingOrder);
    m_list->setWordWrap(false);
    m_list->setAlternatingRowColors(true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->verticalHeader()->hide();
    // Rows of one height: the view need not measure ten thousand of them.
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
    QHeaderView* header = m_list->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(int(LibraryColumn::Name), QHeaderView::Stretch);
    // Widths are counted in average characters so that they follow the font: at 7 pixels a
    // character, Manufacturer gets 14 * 7 = 98. Name takes the space left over.
    const int character = m_list->fontMetrics().averageCharWidth();
    header->resizeSection(int(LibraryColumn::Manufacturer), 14 * character);
    header->resizeSection(int(LibraryColumn::Note), 12 * character);
    header->resizeSection(int(LibraryColumn::Scheme), 15 * character);
    header->resizeSection(int(LibraryColumn::Size), 8 * character);
    header->resizeSection(int(LibraryColumn::File), 22 * character);
    header->resizeSection(int(LibraryColumn::Known), 7 * character);

    connect(Control<QPushButton>(Id(LibraryControl::AddFolder)), &QPushButton::clicked, this,
            &LibraryPage::ChooseFolder);
    connect(Control<QPushButton>(Id(LibraryControl::RemoveFolder)), &QPushButton::clicked, this,
            &LibraryPage::RemoveSelectedFolder);
    connect(Control<QPushButton>(Id(LibraryControl::Rescan)), &QPushButton::clicked, this,
            &LibraryPage::Rescan);
    connect(m_stop, &QPushButton::clicked, this, &LibraryPage::StopScan);
    // The model takes text and check box together, so a change to either passes on the current
    // value of the other. The status line is redone because its count of shown rows may change.
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model->SetFilter(text, m_unknownOnly->isChecked());
        ShowProgress();
    });
    connect(m_unknownOnly, &QCheckBox::toggled, this, [this](bool on) {
        m_model->SetFilter(m_filter->text(), on);
        ShowProgress();
    });
    connect(m_list, &QTableView::activated, this, [this](const QModelIndex& index) {
        if (const LibraryRow* row = m_model->RowAt(index.row()))
            emit OpenRequested(row->path);
    });
    connect(m_list, &QTableView::customContextMenuRequested, this, &LibraryPage::ShowContextMenu);
    connect(m_progressTimer, &QTimer::timeout, this, &LibraryPage::ShowProgress);

    // The shortcut acts while the focus is on the page or one of its children, so other pages can
    // use the same keys.
    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this, nullptr, nullptr,
                               Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        m_filter->setFocus(Qt::ShortcutFocusReason);
        m_filter->selectAll();
    });
    AddToolTips();
    ShowProgress();
}

// A QThread must not be destroyed while it runs, so the destructor asks the scan to stop and
// blocks until it has. Closing therefore takes as long as the scan needs to notice the flag.
LibraryPage::~LibraryPage() {
    if (m_thread) {
        m_job->stop = true;
        m_thread->wait();
        delete m_thread;
    }
}

void LibraryPage::AddToolTips() {
    PageToolTips& tips = ToolTips();
    tips.Add(m_folderList,
             QStringLiteral("The folders whose ROM files the Library lists, sub-folders included."));
    tips.Add(m_filter,
             QStringLiteral("Shows the files whose name, manufacturer or file name hold every word typed."));
    tips.Add(m_unknownOnly, QStringLiteral("Shows only the files the ROM database does not know."));
    tips.Add(
        m_list,
        QStringLiteral("Double click or Enter: open on the ROM page. Ctrl+D: download. Right click: more."));
}

void LibraryPage::LoadFolders() {
    // m_folders and the list widget hold the same folders in the same order; RemoveSelectedFolder
    // uses a widget row as an index into the vector.
    m_folders = RomFolders::Split(m_state.settings.libraryFolders);
    m_folderList->clear();
    for (const std::string& folder : m_folders)
        m_folderList->addItem(TextCodec::ToQt(folder));
    Rescan();
}

void LibraryPage::StoreFolders() {
    m_state.settings.libraryFolders = RomFolders::Join(m_folders);
}

void LibraryPage::ChooseFolder() {
    std::string folder;
    // The chooser opens at the folder added last, or at that of the ROM page's file when the list
    // is empty.
    const std::string initial =
        m_folders.empty() ? FolderOfPath(m_state.settings.romFileText) : m_folders.back();
    if (FolderChooser::ChooseFolder(folder, kChooseFolderTitle, initial) && !folder.empty())
        AddFolder(folder);
}

bool LibraryPage::AddFolder(const std::string& folder) {
    // Folders are compared as exact text, so another spelling of the same folder counts as a new
    // one.
    if (folder.empty() || std::find(m_folders.begin(), m_folders.end(), folder) != m_folders.end())
        return false;
    // The settings keep the folders as one joined string; a name holding the separator would come
    // back as two folders at the next load.
    if (folder.find(RomFolders::Separator()) != std::string::npos) {
        m_status =
            QStringLiteral("A folder whose name holds \"%1\" cannot be kept: ").arg(RomFolders::Separator()) +
            TextCodec::ToQt(folder);
        // Written to the label directly because ShowProgress would put other text there during a
        // scan or while the list is empty.
        m_progress->setText(m_status);
        return false;
    }
    m_folders.push_back(folder);
    m_folderList->addItem(TextCodec::ToQt(folder));
    StoreFolders();
    Rescan();
    return true;
}

void LibraryPage::RemoveSelectedFolder() {
    const int row = m_folderList->currentRow();
    // currentRow is -1 when no folder is current.
    if (row < 0 || std::size_t(row) >= m_folders.size())
        return;
    m_folders.erase(m_folders.begin() + row);
    // takeItem hands the item over to the caller, who has to delete it.
    delete m_folderList->takeItem(row);
    StoreFolders();
    Rescan();
}

void LibraryPage::Rescan() {
    // The running scan is only asked to stop; OnScanFinished then starts the new one. Several
    // requests in the meantime merge into a single scan, which takes the folders as they are by
    // then.
    if (m_thread) {
        m_rescanPending = true;
        m_job->stop = true;
        return;
    }
    StartScan();
}

void LibraryPage::StopScan() {
    // Also drops a restart that is waiting, or the stopped scan would be followed at once by
    // another.
    m_rescanPending = false;
    if (m_thread)
        m_job->stop = true;
}

void LibraryPage::StartScan() {
    m_rescanPending = false;
    m_job = std::make_shared<ScanJob>();
    m_job->folders = m_folders;
    m_job->extensions = m_state.settings.libraryExtensions;
    m_job->cachePath = FingerprintCache::DefaultPath();
    // The thread's function holds its own share of the job, so the job lives as long as the
    // function does, whatever happens to m_job.
    std::shared_ptr<ScanJob> job = m_job;
    m_thread = QThread::create([job] { job->Run(); });
    // The page lives on the window's thread, so the slot is queued to run there and may touch
    // widgets. Until it has run, m_thread stays set and a Rescan still counts as pending.
    connect(m_thread, &QThread::finished, this, &LibraryPage::OnScanFinished);
    m_stop->setEnabled(true);
    m_progressTimer->start(kProgressMilliseconds);
    m_thread->start(QThread::LowPriority);
    ShowProgress();
}

void LibraryPage::OnScanFinished() {
    m_progressTimer->stop();
    m_thread->deleteLater();
    // Cleared before anything below, because StartScan sets it anew and ShowProgress and Scanning
    // read it.
    m_thread = nullptr;
    m_stop->setEnabled(false);
    // The result of a scan cut short by Rescan is dropped unseen; the table keeps its former rows
    // until the next scan ends.
    if (m_rescanPending) {
        StartScan();
        return;
    }
    // Stays empty without a database or after a read error. The files are listed all the same, but
    // as unknown.
    DatabaseIndex index;
    QString problem;
    if (m_database && m_database->DatabaseAvailable()) {
        try {
            index = DatabaseIndex::Read(*m_database);
        } catch (const DatabaseError& error) {
            problem =
                QStringLiteral(" The database could not be read: ") + TextCodec::ToQt(error.Description());
        }
    }
    FolderScan& scan = m_job->result;
    // These values are copied out because the job is released before the status text is put
    // together.
    const bool stopped = scan.stopped;
    const std::size_t total = m_job->total;
    const std::size_t unreadable = scan.unreadable;
    if (!m_job->cacheProblem.empty())
        problem += QStringLiteral(" The fingerprint cache could not be written: ") +
                   TextCodec::ToQt(m_job->cacheProblem);
    m_model->SetRows(BuildLibraryRows(std::move(scan.roms), index, Rules()));
    m_job.reset();

    const auto& rows = m_model->Rows();
    // A scan stopped after 40 of 120 files, 25 of them known, reads "Stopped: 40 of 120 files
    // scanned, 25 known to the database."
    m_status = stopped ? QStringLiteral("Stopped: %1 of %2 files scanned, %3 known to the database.")
                             .arg(Count(rows.size()), Count(total), Count(std::size_t(m_model->KnownCount())))
                       : QStringLiteral("%1 files, %2 known to the database.")
                             .arg(Count(rows.size()), Count(std::size_t(m_model->KnownCount())));
    if (unreadable > 0)
        m_status += QStringLiteral(" %1 could not be read.").arg(Count(unreadable));
    // Each problem text begins with a space, so it can follow the sentence before it.
    m_status += problem;
    ShowProgress();
    // Comes last, so that listeners find the new rows in place and Scanning false.
    emit ScanFinished();
}

void LibraryPage::ShowProgress() {
    QString text;
    // A running scan takes precedence, then the hint for an empty folder list, then the result of
    // the last scan.
    if (m_job && m_thread) {
        const std::size_t total = m_job->total;
        text = total == 0 ? QStringLiteral("Looking for ROM files ...")
                          : QStringLiteral("Scanning: %1 of %2 files").arg(Count(m_job->done), Count(total));
    } else if (m_folders.empty()) {
        text = QStringLiteral("Add a folder that holds ROM files.");
    } else {
        text = m_status;
        const int shown = m_model->rowCount();
        // The count is added only when the filter hides something: with 7 of 120 rows left, " 7
        // shown." follows the status.
        if (std::size_t(shown) != m_model->Rows().size())
            text += QStringLiteral(" %1 shown.").arg(shown);
    }
    m_progress->setText(text);
}

QString LibraryPage::StatusText() const {
    return m_progress->text();
}

SchemeRules LibraryPage::Rules() const {
    // Read from the state at each call, so rows are judged by the settings in force at that
    // moment. The order must match the fields of SchemeRules.
    return {m_state.settings.detectScheme == 1, m_state.jobs.LastDownloadedPath,
            m_state.settings.currentSchemePosition};
}

void LibraryPage::RecordStored(const RomRecord& record) {
    // Rows are matched by the record's MD5 and take the new values without a scan.
    m_model->ApplyStoredRecord(record[RomColumn::MD5],
                               {record[RomColumn::Name], record[RomColumn::Manufacturer],
                                record[RomColumn::Note], record[RomColumn::Type]},
                               Rules());
}

void LibraryPage::DatabaseChanged() {
    if (!m_database || !m_database->DatabaseAvailable())
        return;
    try {
        // The index is read before the model is touched, so a read error leaves the old rows as
        // they were. Its message stays only until the next ShowProgress.
        m_model->LookUpAgain(DatabaseIndex::Read(*m_database), Rules());
    } catch (const DatabaseError& error) {
        m_progress->setText(QStringLiteral("The database could not be read: ") +
                            TextCodec::ToQt(error.Description()));
    }
}

void LibraryPage::SetFilterText(const QString& text) {
    m_filter->setText(text);
}

void LibraryPage::SetUnknownOnly(bool on) {
    m_unknownOnly->setChecked(on);
}

std::vector<std::string> LibraryPage::SelectedPaths() const {
    std::vector<int> tableRows;
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows())
        tableRows.push_back(index.row());
    if (tableRows.empty() && m_list->currentIndex().isValid())
        tableRows.push_back(m_list->currentIndex().row());
    // The selection model does not promise table order, so the rows are sorted to give the paths
    // as the user sees them.
    std::sort(tableRows.begin(), tableRows.end());
    std::vector<std::string> paths;
    for (int tableRow : tableRows)
        if (const LibraryRow* row = m_model->RowAt(tableRow))
            paths.push_back(row->path);
    return paths;
}

bool LibraryPage::DownloadCurrent() {
    const std::string path = CurrentPath();
    if (!path.empty())
        emit DownloadRequested(path);
    return !path.empty();
}

bool LibraryPage::VerifyCurrent() {
    const std::string path = CurrentPath();
    if (!path.empty())
        emit VerifyRequested(path);
    return !path.empty();
}

std::string LibraryPage::CurrentPath() const {
    // Without a current row the index yields row -1, so RowAt has to answer null for a row out of
    // range.
    const LibraryRow* row = m_model->RowAt(m_list->currentIndex().row());
    return row ? row->path : std::string();
}

void LibraryPage::ShowContextMenu(const QPoint& at) {
    const QModelIndex clicked = m_list->indexAt(at);
    // A right click inside the selection keeps it; outside, it selects the clicked row alone. With
    // rows 2, 3 and 5 selected, a click on 3 offers all three to the multicart, a click on 7 only
    // row 7.
    if (clicked.isValid() && !m_list->selectionModel()->isRowSelected(clicked.row(), {}))
        m_list->selectionModel()->select(clicked,
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Download, Verify and the quick picks use the current row, so it moves to the clicked one;
    // NoUpdate leaves the selection alone.
    if (clicked.isValid())
        m_list->selectionModel()->setCurrentIndex(clicked, QItemSelectionModel::NoUpdate);
    const std::string current = CurrentPath();
    const std::vector<std::string> selected = SelectedPaths();
    if (current.empty() || selected.empty())
        return;

    QMenu menu(this);
    // The window's Download ROM and Verify ROM (Ctrl+D, Ctrl+E) take the current row on this page.
    QAction* download = menu.addAction(QStringLiteral("Download\tCtrl+D"));
    // The part after the tab is only displayed as a key hint and binds no key here.
    QAction* verify = menu.addAction(QStringLiteral("Verify\tCtrl+E"));
    QAction* add = menu.addAction(selected.size() == 1
                                      ? QStringLiteral("Add to Multicart")
                                      : QStringLiteral("Add %1 files to Multicart").arg(selected.size()));
    QMenu* quickPicks = menu.addMenu(QStringLiteral("Assign to Quick Pick"));
    // The number travels as the action's data. No other action in this menu carries data, which is
    // how the last branch below recognises a quick pick.
    for (int number = 1; number <= AppSettings::kQuickPickCount; ++number)
        quickPicks->addAction(QString::number(number))->setData(number);
    QAction* open = menu.addAction(QStringLiteral("Open containing folder"));
    QAction* chosen = menu.exec(m_list->viewport()->mapToGlobal(at));
    // exec returns null when the menu is closed without a choice.
    if (!chosen)
        return;
    if (chosen == download)
        emit DownloadRequested(current);
    else if (chosen == verify)
        emit VerifyRequested(current);
    else if (chosen == add)
        emit AddToMulticartRequested(selected);
    else if (chosen == open)
        OpenContainingFolder(current);
    else if (chosen->data().isValid())
        emit AssignQuickPickRequested(chosen->data().toInt(), current);
}

void LibraryPage::OpenContainingFolder(const std::string& path) {
    // fromLocalFile escapes characters such as '#' or '%', which would change the meaning of a URL
    // joined from plain text.
    QDesktopServices::openUrl(QUrl::fromLocalFile(TextCodec::ToQt(FolderOfPath(path))));
}
