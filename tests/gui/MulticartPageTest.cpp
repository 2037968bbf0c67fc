// The multicart page in the main window, joined to a real database file and real ROM files in a
// temporary folder, on the offscreen platform; controls are found by their numbers.
#include "GuiTestMain.h"

#include "app/MainWindow.h"
#include "app/MainWindowServices.h"
#include "catalogue/RomFingerprint.h"
#include "database/RomDatabase.h"
#include "multicart/NormaliseFilePath.h"
#include "pages/MenuPreviewWindow.h"
#include "pages/MulticartPage.h"
#include "pages/RomFileChooser.h"
#include "pages/RomPage.h"
#include "platform/IniSettingsStorage.h"
#include "platform/ProcessPaths.h"
#include "resources/ControlIds.h"
#include "resources/ResourceIds.h"
#include "shell/ProgramLocation.h"
#include "shell/RecentFileList.h"
#include "shell/SettingsStore.h"
#include "support/FakeMessageBox.h"
#include "support/TempDir.h"
#include "ui/BitmapButton.h"
#include "ui/DialogUnits.h"
#include "ui/EntryGrid.h"
#include "ui/FolderChooser.h"
#include "ui/StatusProgressBar.h"
#include "ui/TabPageHost.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include <filesystem>

namespace {

using Column = MulticartColumn;

/// The main window with the multicart page joined to a database file and the settings in a folder
/// (both kept by the caller's folder, so that a second window finds what the first one left).
struct Window {
    // The initialiser list runs in the order in which the members are declared below, not in the
    // order written here, so whatever services is built from has to be declared before it. The
    // body then goes from the database file to a shown window with the multicart tab in front. A
    // failing QVERIFY returns from this constructor only, and the test that made the window goes
    // on.
    explicit Window(const TempDir& folder)
        : dir(folder), databasePath(dir.File("vcsbase.mdb")),
          storage(ProgramLocation::SettingsFilePath(dir.Path().string()), "Zoroduruz"),
          recentStorage(ProgramLocation::RecentFileListPath(dir.Path().string()), "Recent File List"),
          recentFiles(recentStorage),
          services(
              state, database, messages, [] { return true; }, [] { return PortTable({}); }) {
        // Created only when the file is absent, so a second Window on the same folder opens the
        // database with the rows the first one registered.
        if (!std::filesystem::exists(databasePath))
            RomDatabase::Create(databasePath);
        database.Open(databasePath, messages);
        // The start directory is the same folder from which the two settings paths were derived,
        // and it is set before the main window is built from state.
        state.startDirectory = dir.Path().string();
        dialog = std::make_unique<MainWindow>(state, storage, recentFiles, services);
        // The services need the finished dialog to attach to, and they are attached before
        // Initialise and show, so the window starts up with them in place.
        services.Attach(*dialog, recentFiles);
        dialog->Initialise();
        dialog->show();
        dialog->activateWindow();
        // Qt gives the keyboard focus only to widgets of the active window. Without this wait the
        // tests that move the focus or ask for QApplication::focusWidget() would depend on timing.
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        // Tab indexes count from 0, so index 2 is the third tab, the multicart page. It is brought
        // forward by a real click, the way a user gets there.
        QTabBar* bar = dialog->Tabs().TabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
        WaitOutClickGuard();
    }

    MulticartPage& Page() const { return dialog->Multicart(); }
    MulticartSelection& Selection() const { return Page().Selection(); }
    EntryGrid& Grid() const { return Page().Grid(); }
    // Widget only sets the type of the returned pointer; the control itself is found by its
    // number. Tests that need no more than geometry, clicks or the enabled state leave it at
    // QWidget.
    template <typename Widget = QWidget> Widget* Control(MulticartControl id) const {
        return Page().Control<Widget>(Id(id));
    }
    QString StatusText() const { return dialog->Strip().Bar().WindowText(); }

    // Size decides whether a multicart type takes the file, and fill decides its content. Two
    // files of the same size and fill are the same ROM byte for byte, so tests that care about
    // duplicates pass their own fill. The file is really written, and its full path is returned.
    std::string Rom(const std::string& name, std::size_t size, char fill = 'r') const {
        const std::string path = dir.File(name);
        WriteFile(path, std::string(size, fill));
        return path;
    }
    /// The row buttons ignore clicks just after a rebuild of the table or a closed chooser: waits,
    /// dispatching events, until the page takes them again.
    void WaitOutClickGuard() { QTRY_VERIFY_WITH_TIMEOUT(Page().TakesRowClicks(), 20000); }

    // Tests count rows from 1 as the selection does, while the model counts from 0: row 1 is model
    // row 0 and row 127 is model row 126.
    QModelIndex Cell(int row, Column column) const { return Grid().model()->index(row - 1, int(column)); }
    // Works only for the columns the main view shows, from MenuName on. Picture and Position are
    // hidden there, so their visualRect would be empty and the click would miss.
    void ClickCell(int row, Column column) const {
        const QModelIndex cell = Cell(row, column);
        // The cell's rectangle is asked for after scrolling, because a row outside the viewport
        // has a rectangle where a click reaches nothing.
        Grid().scrollTo(cell);
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier,
                          Grid().visualRect(cell).center());
    }
    void ChooseType(int index) const {
        auto* list = Control<QComboBox>(MulticartControl::TypeList);
        // setCurrentIndex alone does not send activated, which Qt reserves for a choice made by
        // the user, so the signal is sent by hand afterwards. An index of -1 leaves the list with
        // no type chosen.
        list->setCurrentIndex(index);
        emit list->activated(index); // what the user's choice in the list sends
    }
    /// Files dropped on the window at a point of the grid (its own coordinates), as the window
    /// system delivers them: the drag enters, then the files are dropped.
    void Drop(const std::vector<std::string>& paths, QPoint gridPoint = {5, 5}) const {
        // The events only point to this object, so it has to live until both have been handled.
        // sendEvent delivers at once and returns afterwards, which makes a local variable enough.
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls << QUrl::fromLocalFile(QString::fromStdString(path));
        data.setUrls(urls);
        // The events go to the main window, so the grid point is translated into the window's
        // coordinates. A point outside the grid is allowed too, which is how a test drops files
        // below it.
        const QPoint at = Grid().mapTo(dialog.get(), gridPoint);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dialog.get(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dialog.get(), &drop);
    }
    // One path for each entry row, with an empty string for a free row, so that index i stands for
    // row i + 1. The number of rows follows the current type.
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (int row = 1; row <= Selection().LastEntryRow(); ++row)
            paths.push_back(Selection().Entry(row).filePath);
        return paths;
    }
    // Messages shown since the last ForgetMessages. The fake box keeps its whole list and only the
    // mark moves: with 3 messages shown and a mark of 2, the result is 1.
    std::size_t NewMessages() { return messages.Shown().size() - seenMessages; }
    // Takes the newest message whether or not it lies before the mark, and needs at least one to
    // have been shown. Checking NewMessages first is what proves that the message is a new one.
    const UserMessage& LastMessage() const { return messages.Shown().back(); }
    void ForgetMessages() { seenMessages = messages.Shown().size(); }

    // Only a reference: the caller's folder has to outlive the window. The tests declare the
    // TempDir first, so it is destroyed last.
    const TempDir& dir;
    std::string databasePath;
    IniSettingsStorage storage;
    IniSettingsStorage recentStorage;
    RecentFileList recentFiles;
    AppState state;
    FakeMessageBox messages;
    // Starts at 0, so messages shown while the window starts up count as new until a test calls
    // ForgetMessages.
    std::size_t seenMessages = 0;
    RomDatabase database;
    MainWindowServices services;
    // Declared last and therefore destroyed first, while the services, the database, the settings
    // and the message box it was built with still exist. It is a pointer because the dialog is
    // made in the constructor body, after the database has been opened.
    std::unique_ptr<MainWindow> dialog;
};

// Gives the bytes as a string, so that a test can compare a whole info file or search it for a
// line of text.
std::string ReadFile(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

/// Answers the next folder chooser with folder, or cancels it when folder is empty.
void AnswerFolderChooser(const std::string& folder) {
    // Set up before the click that opens the chooser, because that click comes back only once the
    // chooser is closed. The folder is captured by value, since the handler runs after this
    // function has returned. A failing QVERIFY inside leaves the handler only.
    WhenModalOpens([folder](QWidget* modal) {
        auto* chooser = dynamic_cast<FolderChooser*>(modal);
        QVERIFY(chooser);
        if (folder.empty()) {
            chooser->reject();
            return;
        }
        chooser->SelectFolder(QString::fromStdString(folder));
        chooser->accept();
    });
}

/// The names the chooser's file list shows in its current folder, once it shows expected (the folder
/// is read off the event loop) or 20 s have passed.
QStringList ListedNames(QFileDialog* chooser, const QStringList& expected) {
    // "treeView" is the object name Qt's own file dialog gives to its detailed list. If the dialog
    // has no such child the result is an empty list, and the caller's comparison fails instead of
    // a null pointer being used.
    auto* list = chooser->findChild<QTreeView*>("treeView");
    QStringList names;
    if (!list)
        return names;
    // Reads the rows directly under the folder shown and sorts them, so the order of the listing
    // does not matter. The expected list has to be sorted for the same reason.
    auto listed = [list] {
        QStringList shown;
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row)
            shown << list->model()->index(row, 0, root).data().toString();
        shown.sort();
        return shown;
    };
    // What the listing shows in the end is what the caller compares, so the wait's own answer is not needed.
    static_cast<void>(QTest::qWaitFor([&] { return (names = listed()) == expected; }, 20000));
    return names;
}

} // namespace

// Qt Test runs each private slot as a test of its own. Each makes its own TempDir, so no database,
// setting or ROM file passes from one test to the next, and their order does not matter.
class MulticartPageTest : public GuiTest {
    Q_OBJECT

private slots:
    // Compares the page with a table of positions in dialog units, converted to pixels with the
    // page's own font. Controls fitted to their text cannot be held to exact pixels, so for them
    // only the row is checked, and that they stay inside the page. All controls of the table are
    // also tested in pairs for overlap.
    void everyControlStandsAtItsDialogUnitsWithItsTextAndTip() {
        TempDir dir;
        Window window(dir);
        MulticartPage& page = window.Page();
        const DialogUnits units(page.font());
        struct Expected {
            MulticartControl id;
            const char* text;
            int x, y, w, h;
            bool followsFont = false; ///< fitted to the font in use: only its row is the table's
        };
        const Expected controls[] = {
            {MulticartControl::TypeLabel, "Type", 3, 6, 19, 10, true},
            {MulticartControl::InfoLabel, "Multicart Info (*.mul)", 67, 6, 62, 9, true},
            {MulticartControl::InfoPath, "", 130, 4, 182, 12, true},
            {MulticartControl::ChooseInfo, "...", 313, 4, 13, 12},
            {MulticartControl::Delete, "", 327, 4, 13, 12},
            {MulticartControl::New, "", 341, 4, 13, 12},
            {MulticartControl::Save, "", 355, 4, 13, 12},
            {MulticartControl::Grid, "", 3, 17, 351, 96},
            {MulticartControl::Summary, "0 of 127 entries, 4 KiB", 3, 114, 351, 10},
            {MulticartControl::MoveUp, "", 355, 17, 13, 12},
            {MulticartControl::LoadFolder, "", 355, 59, 13, 14},
            {MulticartControl::MenuPreview, "TV", 355, 86, 13, 14},
            {MulticartControl::MoveDown, "", 355, 113, 13, 12},
            {MulticartControl::ImageLabel, "Create Multi-ROM:", 3, 131, 64, 11, true},
            {MulticartControl::ImagePath, "", 67, 130, 210, 12, true},
            {MulticartControl::ChooseImage, "...", 277, 130, 13, 12, true},
            {MulticartControl::Create, "Create", 292, 130, 24, 12, true},
            {MulticartControl::Pal, "PAL", 318, 129, 22, 13, true},
            {MulticartControl::Ntsc, "NTSC", 340, 129, 28, 13, true},
        };
        QList<QWidget*> placed;
        for (const Expected& expected : controls) {
            QWidget* control = window.Control(expected.id);
            QVERIFY2(control, qPrintable(QString::number(Id(expected.id))));
            // The pixel rectangle depends on the font, so the table holds for whichever font the
            // platform supplies, as long as the page converts its units with the same one.
            const QRect table = units.ToPixels(expected.x, expected.y, expected.w, expected.h);
            if (expected.followsFont) {
                QVERIFY(page.rect().contains(control->geometry()));
                // The middle of the control has to lie between the top and bottom of the table's
                // row. A control that grew or shrank with its text passes, one that slipped into
                // the next row does not.
                QVERIFY2(table.top() <= control->geometry().center().y() &&
                             control->geometry().center().y() <= table.bottom(),
                         qPrintable(QString::number(Id(expected.id))));
            } else {
                QCOMPARE(control->geometry(), table);
            }
            // Compares with the controls handled before this one, and the control joins the list
            // only afterwards. Each pair is thus tested once and no control is tested against
            // itself.
            for (QWidget* other : placed)
                QVERIFY2(!other->geometry().intersects(control->geometry()),
                         qPrintable(other->objectName() + " and " + control->objectName()));
            placed << control;
            // Stays empty for controls that are neither label nor button, such as the path boxes
            // and the grid, which matches the "" in their table rows. A null QString and an empty
            // one compare equal.
            QString text;
            if (auto* label = qobject_cast<QLabel*>(control))
                text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(control))
                text = button->text();
            QCOMPARE(text, QString(expected.text));
            // The three captions and the summary line are left out of the check for a fixed tip.
            // The summary's tool tip carries its own changing text, which another test reads.
            if (expected.id != MulticartControl::TypeLabel && expected.id != MulticartControl::InfoLabel &&
                expected.id != MulticartControl::ImageLabel && expected.id != MulticartControl::Summary) {
                QVERIFY(!page.ToolTips().TipOf(control).isEmpty());
                // The duration is in milliseconds, so a tip stays for 30 seconds.
                QCOMPARE(control->toolTipDuration(), 30000);
                // A button that shows only a picture has no text for a screen reader, so it needs
                // an accessible name instead. Either one is enough.
                QVERIFY(!control->accessibleName().isEmpty() || !text.isEmpty());
            }
        }
        QCOMPARE(page.ToolTips().TipOf(window.Control(MulticartControl::Create)),
                 QString("Create Multicart-ROM now !"));
        QCOMPARE(page.ToolTips().TipOf(window.Control(MulticartControl::LoadFolder)),
                 QString("Load all files from selected directory."));
        QCOMPARE(window.Control(MulticartControl::Delete)->accessibleName(),
                 QString("Delete current Info-File"));

        // The type list is not in the table above. Its indexes are used throughout these tests: 0
        // is 4K, 1 is F8, 2 is F6 and 3 is F4, with 127, 63, 31 and 15 entry rows.
        auto* types = window.Control<QComboBox>(MulticartControl::TypeList);
        QCOMPARE(types->count(), 4);
        QCOMPARE(types->itemText(3), QString("F4"));
        QCOMPARE(types->currentIndex(), 0); // no info file: type 4K
        QVERIFY(window.Control<QRadioButton>(MulticartControl::Pal)->isChecked());

        // No info file yet: Save shows its disabled picture, New shows its own in every state.
        auto* save = window.Control<BitmapButton>(MulticartControl::Save);
        QVERIFY(!save->isEnabled());
        QCOMPARE(save->CurrentImage(), ResourceIds::kBitmapSaveDisabled);
        // Typing sends the edit signals that setText would not, so a single character is enough to
        // show that Save follows the box as the user types.
        QTest::keyClicks(window.Control(MulticartControl::InfoPath), "x");
        QVERIFY(save->isEnabled());
        QCOMPARE(save->CurrentImage(), ResourceIds::kBitmapSave);
        QCOMPARE(window.Control<BitmapButton>(MulticartControl::New)->CurrentImage(),
                 ResourceIds::kBitmapNew);
    }

    void theGridShowsTheSelectionWithFixedColumnsAndButtonCells() {
        TempDir dir;
        Window window(dir);
        EntryGrid& grid = window.Grid();
        QCOMPARE(grid.model()->rowCount(), 127);
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QString("Pos."));
        QCOMPARE(grid.model()->headerData(3, Qt::Horizontal).toString(), QString("Filename"));
        // Columns 0 and 1 stay at the left in their own view; the main view scrolls the others.
        QVERIFY(grid.isColumnHidden(0) && grid.isColumnHidden(1) && !grid.isColumnHidden(2));
        QVERIFY(!grid.FixedView().isColumnHidden(1) && grid.FixedView().isColumnHidden(2));
        // Widths by column number. The first two are measured in the fixed view and the last two
        // in the main view, because each view hides the other's columns. The menu name and file
        // path are skipped here since their widths adapt, and are checked by range below.
        const int widths[] = {28, 40, 100, 450, 30, 30};
        for (int column = 0; column < 6; ++column)
            if (column != int(Column::MenuName) && column != int(Column::FilePath))
                QCOMPARE(column < 2 ? grid.FixedView().columnWidth(column) : grid.columnWidth(column),
                         widths[column]);
        // The menu name column is at least as wide as the table says, and wide enough for 13 capitals.
        QVERIFY(grid.columnWidth(2) >= widths[2]);
        QVERIFY(grid.columnWidth(2) > grid.fontMetrics().horizontalAdvance("ABCDEFGHIJKLM"));
        // The file path column gives up width so that the row buttons stay in view.
        QVERIFY(grid.columnWidth(3) <= widths[3] && grid.columnWidth(3) >= widths[3] / 3);
        // The right edge of the last column has to lie inside the viewport, otherwise the clear
        // button could be reached only by scrolling sideways.
        QVERIFY(grid.columnViewportPosition(5) + grid.columnWidth(5) <= grid.viewport()->width());
        QCOMPARE(grid.rowHeight(5), 17);
        QCOMPARE(grid.FixedView().rowHeight(5), 17);
        // The fixed view is as wide as its two columns together: 28 + 40 = 68.
        QCOMPARE(grid.FixedView().geometry().width(), 68);
        // Pos. is the place in the menu: a free row has none, the first row with a file is entry 1.
        QCOMPARE(window.Cell(9, Column::Position).data().toString(), QString());
        // Row 9 is the only row with a file, so its place in the menu is 1 although eight free
        // rows stand above it.
        window.Selection().AssignRom(9, window.Rom("nine.bin", 4096));
        QCOMPARE(window.Cell(9, Column::Position).data().toString(), QString("1"));
        QVERIFY(!(window.Cell(9, Column::Position).flags() & Qt::ItemIsEnabled));
        QVERIFY(window.Cell(9, Column::FilePath).flags() & Qt::ItemIsEditable);
        QVERIFY(!(window.Cell(9, Column::Choose).flags() & Qt::ItemIsEditable));

        // Scrolling down moves the fixed column's labels with the rows.
        grid.scrollTo(window.Cell(100, Column::MenuName), QAbstractItemView::PositionAtTop);
        // Equal scroll bar values alone would not prove that the rows line up, so the row found at
        // the top of each view is compared as well.
        QCOMPARE(grid.FixedView().verticalScrollBar()->value(), grid.verticalScrollBar()->value());
        QCOMPARE(grid.FixedView().rowAt(1), grid.rowAt(1));

        // The picture and the clear button are drawn, not left blank.
        const QImage fixed = grid.FixedView().viewport()->grab().toImage();
        const QRect picture = grid.FixedView().visualRect(window.Cell(100, Column::Picture));
        bool drawn = false;
        // Walks along the middle line of the cell, leaving out two pixels at either side so that a
        // cell border does not count. One pixel of another colour than (200, 200, 215) is enough
        // to call the cell drawn.
        for (int x = picture.left() + 2; x < picture.right() - 2; ++x)
            drawn |= fixed.pixelColor(x, picture.center().y()) != QColor(200, 200, 215);
        QVERIFY(drawn);

        // A header click sorts (the table's rule, not the view's) and selects no column.
        window.Selection().SetEntry(1, "B", "/b");
        window.Selection().SetEntry(2, "A", "/a");
        QHeaderView* header = grid.horizontalHeader();
        // The click lands 20 pixels into the section, because a header takes a press close to a
        // section's edge as the start of a resize and not as a sort.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(2) + 20, header->height() / 2));
        QCOMPARE(window.Selection().Entry(1).menuName, std::string("A"));
        QCOMPARE(window.Selection().Entry(127).positionLabel, 127); // empty names stay last
        QVERIFY(grid.selectionModel()->selectedIndexes().isEmpty());
    }

    // Follows the entries by their position labels, which travel with them in a sort: 1 is ZED, 2
    // has no name and 3 is ALF without a path. Each expected list gives the labels in rows 1 to 3
    // after a click.
    void sortsByEachColumnAndBackByPosition() {
        TempDir dir;
        Window window(dir);
        MulticartSelection& selection = window.Selection();
        selection.SetEntry(1, "ZED", window.dir.File("a.bin"));
        selection.SetEntry(2, "", window.dir.File("c.bin"));
        selection.SetEntry(3, "ALF", "");
        QHeaderView* header = window.Grid().horizontalHeader();
        QHeaderView* fixedHeader = window.Grid().FixedView().horizontalHeader();
        const auto click = [](QHeaderView* on, int column) {
            QTest::mouseClick(on->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(on->sectionViewportPosition(column) + 10, on->height() / 2));
        };
        const auto labels = [&selection] {
            return std::vector<int>{selection.Entry(1).positionLabel, selection.Entry(2).positionLabel,
                                    selection.Entry(3).positionLabel};
        };
        click(header, int(Column::MenuName));
        QCOMPARE(labels(), (std::vector<int>{3, 1, 2})); // ALF, ZED, then the empty name
        click(header, int(Column::MenuName));
        QCOMPARE(labels(), (std::vector<int>{1, 3, 2})); // descending, the empty name still last
        // A new column starts ascending again: a.bin, c.bin, then the entry without a path, which
        // gives the labels 1, 2, 3.
        click(header, int(Column::FilePath));
        QCOMPARE(labels(), (std::vector<int>{1, 2, 3}));
        // The first click sorts the labels upwards and the second downwards. Free rows carry
        // labels as well, so the highest one, 127, comes to row 1. The third click brings back the
        // original order.
        click(fixedHeader, int(Column::Position));
        click(fixedHeader, int(Column::Position));
        QCOMPARE(selection.Entry(1).positionLabel, 127);
        click(fixedHeader, int(Column::Position));
        QCOMPARE(labels(), (std::vector<int>{1, 2, 3}));
        QCOMPARE(selection.Entry(1).menuName, std::string("ZED"));
    }

    void dropsFillFreeRowsFromTheFocusCellAndSayWhatWasRefused() {
        TempDir dir;
        Window window(dir);
        // Rows 1 to 3 are taken and the focus cell is put in row 2, so the search for free rows
        // begins on a used one and has to step over it. The five files land in rows 4 to 8, which
        // are the indexes 3 to 7 of Paths().
        for (int row = 1; row <= 3; ++row)
            window.Selection().AssignRom(row, window.Rom("used" + std::to_string(row) + ".bin", 4096));
        std::vector<std::string> five;
        for (int i = 1; i <= 5; ++i)
            five.push_back(window.Rom("game" + std::to_string(i) + ".bin", 4096, char('a' + i)));
        window.ClickCell(2, Column::MenuName);
        window.Drop(five);
        const std::vector<std::string> paths = window.Paths();
        for (int i = 0; i < 5; ++i)
            QCOMPARE(paths[std::size_t(3 + i)], five[std::size_t(i)]);
        QCOMPARE(window.Selection().Entry(4).menuName, std::string("GAME1"));
        QCOMPARE(window.StatusText(), QString("All files were added without errors."));

        // An 8192-byte file does not fit a 4K multicart.
        window.Drop({window.Rom("big.bin", 8192)});
        QCOMPARE(window.StatusText(), QString("Could not add 1 File(s) with a wrong file size (big.bin)."));
        // Row 9 is the next free row after the five files, the one a wrongly accepted file would
        // have taken.
        QVERIFY(window.Selection().Entry(9).filePath.empty());

        // Only the last row free: the first file takes it, the second is named as finding no row.
        for (int row = 1; row < 127; ++row)
            if (window.Selection().Entry(row).filePath.empty())
                window.Selection().AssignRom(row, five[0]);
        // Without a focus cell the search starts from the drop point instead. The result does not
        // depend on that point, since a single row is free. Both files are 2048 bytes, so they fit
        // the 4K type and only the lack of a row can refuse one.
        window.Grid().selectionModel()->clearCurrentIndex();
        window.Drop({window.Rom("last.bin", 2048), window.Rom("more.bin", 2048)});
        QCOMPARE(window.Selection().Entry(127).filePath, window.dir.File("last.bin"));
        QCOMPARE(window.StatusText(), QString("No free row for 1 file: more.bin."));
    }

    void aDropWithoutFocusCellStartsAtTheRowUnderThePoint() {
        TempDir dir;
        Window window(dir);
        window.Grid().selectionModel()->clearCurrentIndex();
        const QRect row5 = window.Grid().visualRect(window.Cell(5, Column::MenuName));
        // The row's rectangle is in viewport coordinates, but Drop expects grid coordinates. The
        // two differ by the header and the fixed columns, so an unmapped point could name another
        // row.
        const QPoint point = window.Grid().viewport()->mapTo(&window.Grid(), row5.center());
        window.Drop({window.Rom("one.bin", 1024)}, point);
        QCOMPARE(window.Selection().Entry(5).filePath, window.dir.File("one.bin"));
        // Below the grid: the first free entry row.
        window.Drop({window.Rom("two.bin", 1024)}, QPoint(5, window.Grid().height() + 30));
        QCOMPARE(window.Selection().Entry(1).filePath, window.dir.File("two.bin"));
        // Without a type the drop is refused with the message.
        window.ChooseType(-1);
        window.ForgetMessages();
        window.Drop({window.Rom("three.bin", 1024)});
        QCOMPARE(window.NewMessages(), std::size_t(1));
        QCOMPARE(window.LastMessage().text, std::string("Please select a multicart type !"));
    }

    void bulkLoadFillsRowsFromAFolderAndCountsWrongSizes() {
        TempDir dir;
        Window window(dir);
        const std::string folder = window.dir.File("roms");
        // Also makes an empty subfolder, which must be neither loaded nor counted among the files
        // of a wrong size.
        std::filesystem::create_directories(folder + "/sub");
        WriteFile(folder + "/a.bin", std::string(4096, 'a'));
        WriteFile(folder + "/b.bin", std::string(2048, 'b'));
        WriteFile(folder + "/c.bin", std::string(1024, 'c'));
        WriteFile(folder + "/huge.bin", std::string(65536, 'h'));

        // Cancelled: nothing changes, nothing is asked.
        AnswerFolderChooser("");
        QTest::mouseClick(window.Control(MulticartControl::LoadFolder), Qt::LeftButton);
        QCOMPARE(window.Selection().UsedRowCount(), 0);
        QVERIFY(SettingsStore::ReadMultiFilePath(window.storage).empty());

        AnswerFolderChooser(folder);
        QTest::mouseClick(window.Control(MulticartControl::LoadFolder), Qt::LeftButton);
        // Files of 4096, 2048 and 1024 bytes all go into a 4K multicart. The 65536-byte file is
        // too large, so three rows are used and one file is named in the status text.
        QCOMPARE(window.Selection().UsedRowCount(), 3);
        QCOMPARE(window.StatusText(), QString("Could not load 1 File(s) with a wrong file size (huge.bin)."));
        QCOMPARE(SettingsStore::ReadMultiFilePath(window.storage), folder);
        QVERIFY(window.Control(MulticartControl::Create)->isEnabled() == false); // no image path yet
    }

    void theRomChooserListsOnlyFittingSizesAndRemembersTheFolder() {
        TempDir dir;
        Window window(dir);
        const std::string folder = window.dir.File("f6");
        std::filesystem::create_directories(folder);
        WriteFile(folder + "/two.bin", std::string(2048, '2'));
        WriteFile(folder + "/sixteen.bin", std::string(16384, 's'));
        WriteFile(folder + "/twentyfour.bin", std::string(24576, 't'));
        // Written before the chooser opens, because the stored folder is where the chooser starts.
        // The file listing below depends on it.
        SettingsStore::WriteMultiFilePath(window.storage, folder);
        window.ChooseType(2);
        QCOMPARE(window.Selection().LastEntryRow(), 31);
        // The type change rebuilt the table, and a click on a row button right after that would be
        // ignored.
        window.WaitOutClickGuard();

        QStringList listed;
        QString title;
        // The listing and the title are read while the chooser is open, since both are gone once
        // it closes. Capturing by reference is fine here: the click below returns only after the
        // chooser is closed, with all these variables still alive. The empty answer cancels it.
        AnswerFileChooser("", [&](QFileDialog* chooser) {
            listed = ListedNames(chooser, {"sixteen.bin", "two.bin"});
            title = chooser->windowTitle();
        });
        window.ClickCell(1, Column::Choose);
        QCOMPARE(title, QString("Select ROM Image"));
        QCOMPARE(listed, (QStringList{"sixteen.bin", "two.bin"}));
        QCOMPARE(SettingsStore::ReadMultiFilePath(window.storage), folder); // the folder offered

        // Chosen: the row takes the file; a second click at once is the tail of the first.
        window.WaitOutClickGuard();
        AnswerFileChooser(folder + "/sixteen.bin");
        window.ClickCell(3, Column::Choose);
        QCOMPARE(window.Selection().Entry(3).filePath, folder + "/sixteen.bin");
        QCOMPARE(window.Selection().Entry(3).menuName, std::string("SIXTEEN"));
        // Choosing a file stores its folder with a separator at the end, whereas the bulk load
        // stores the folder exactly as chosen.
        QCOMPARE(SettingsStore::ReadMultiFilePath(window.storage), folder + ProcessPaths::PathSeparator());
        // This click comes right after the chooser closed, inside the time in which row buttons
        // are ignored, so the file stays. The same click after the wait below does clear the row.
        window.ClickCell(3, Column::Clear);
        QCOMPARE(window.Selection().Entry(3).filePath, folder + "/sixteen.bin");
        window.WaitOutClickGuard();
        window.ClickCell(3, Column::Clear);
        QVERIFY(window.Selection().Entry(3).filePath.empty());

        // A file the chooser path refuses leaves the row as it was.
        window.WaitOutClickGuard();
        window.ForgetMessages();
        // The list hides this 24576-byte file, but its path can still be given to the chooser. The
        // page therefore has to check the size of the result again, and it does so with a message.
        AnswerFileChooser(folder + "/twentyfour.bin");
        window.ClickCell(4, Column::Choose);
        QCOMPARE(window.NewMessages(), std::size_t(1));
        QCOMPARE(window.LastMessage().text,
                 std::string("F6 multicarts can only hold 1K/2K/4K or 16K(F6) ROMs."));
        QVERIFY(window.Selection().Entry(4).filePath.empty());
    }

    void theImagePathIsNormalisedWhenTheBoxLosesTheFocus() {
        TempDir dir;
        Window window(dir);
        auto* box = window.Control<QLineEdit>(MulticartControl::ImagePath);
        box->setFocus();
        QTest::keyClicks(box, "abc");
        // Moving the focus to another box is what triggers the normalising; typing alone leaves
        // the text as it is.
        window.Control(MulticartControl::InfoPath)->setFocus();
        QCOMPARE(box->text().toStdString(), NormaliseFilePath("abc", ".BIN"));
        QCOMPARE(window.Selection().ImagePath(), NormaliseFilePath("abc", ".BIN"));
        // Spells the result out, so the test does not rest on NormaliseFilePath alone. With no
        // info file named, a bare name goes to the current directory: abc becomes that directory
        // plus /abc.BIN.
        QCOMPARE(box->text().toStdString(), ProcessPaths::CurrentDirectory() + "/abc.BIN");
    }

    void aTypeChangeAsksOnlyWhenThereAreEntriesAndNoKeepsThem() {
        TempDir dir;
        Window window(dir);
        auto* types = window.Control<QComboBox>(MulticartControl::TypeList);
        window.ForgetMessages();
        window.ChooseType(1); // empty table: no question
        QCOMPARE(window.NewMessages(), std::size_t(0));
        QCOMPARE(window.Grid().model()->rowCount(), 63);
        // Row 60 exists in the new table of 63 rows, so its height shows that the layout was
        // applied again after the rebuild.
        QCOMPARE(window.Grid().rowHeight(60), 17); // the rebuilt grid keeps its layout
        QVERIFY(window.Grid().isColumnHidden(0));

        window.Selection().AssignRom(2, window.Rom("keep.bin", 2048));
        // The answer is queued before the change, because the question is asked and answered while
        // ChooseType runs.
        window.messages.AnswerNext(MessageAnswer::No);
        window.ChooseType(2);
        QCOMPARE(window.NewMessages(), std::size_t(1));
        QCOMPARE(window.LastMessage().caption, std::string("Warning"));
        // ChooseType had already put the list on index 2. After No the page has to set it back to
        // 1, otherwise the list would name a type the table does not have.
        QCOMPARE(types->currentIndex(), 1);
        QCOMPARE(window.Grid().model()->rowCount(), 63);
        QCOMPARE(window.Selection().Entry(2).filePath, window.dir.File("keep.bin"));

        window.messages.AnswerNext(MessageAnswer::Yes);
        window.ChooseType(3);
        QCOMPARE(window.Grid().model()->rowCount(), 15);
        QVERIFY(!window.Selection().HasContent());
        QCOMPARE(window.StatusText(),
                 QString("Before you can create a multicart image, you have to select at least one ROM !"));
    }

    // Drives the grid by keys alone up to the last step, so each step starts from the focus cell
    // and the entries the previous one left. Moving a step means adjusting the names expected
    // after it.
    void theKeyboardEditsClearsAndMovesEntries() {
        TempDir dir;
        Window window(dir);
        EntryGrid& grid = window.Grid();
        window.Selection().AssignRom(1, window.Rom("first.bin", 1024));
        window.Selection().AssignRom(2, window.Rom("second.bin", 1024));
        grid.setFocus();
        grid.setCurrentIndex(window.Cell(1, Column::MenuName));

        // The entry changes places with the one below and the focus cell goes with it. That is why
        // Ctrl+Up straight afterwards moves the same entry back without a new selection.
        QTest::keyClick(&grid, Qt::Key_Down, Qt::ControlModifier); // first moves down
        QCOMPARE(window.Selection().Entry(2).menuName, std::string("FIRST"));
        QCOMPARE(grid.currentIndex(), window.Cell(2, Column::MenuName));
        QTest::keyClick(&grid, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(window.Selection().Entry(1).menuName, std::string("FIRST"));
        QCOMPARE(window.Selection().Entry(1).positionLabel, 1); // labels stay with their rows

        // F2 edits, Enter ends the edit; the name is normalised only when it changed.
        QTest::keyClick(&grid, Qt::Key_F2);
        // An open cell editor takes the focus, so the focus widget is the way to reach it. The
        // type check also covers the unchecked cast in the next step.
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit*>(editor));
        static_cast<QLineEdit*>(editor)->selectAll();
        QTest::keyClicks(editor, "Jump!");
        QTest::keyClick(editor, Qt::Key_Return); // the editor hands its text over once it has closed
        // The name is turned into capitals and the exclamation mark becomes a space: "Jump!" ends
        // as "JUMP ", still five characters. The check retries because the text arrives some time
        // after the key press.
        QTRY_COMPARE(window.Selection().Entry(1).menuName, std::string("JUMP "));

        // A typed path is taken like a chosen file; one naming nothing comes back with the message.
        QTest::keyClick(&grid, Qt::Key_Right);
        QCOMPARE(grid.currentIndex().column(), int(Column::FilePath));
        const std::string third = window.Rom("third.bin", 2048);
        QTest::keyClick(&grid, Qt::Key_F2);
        static_cast<QLineEdit*>(QApplication::focusWidget())->setText(QString::fromStdString(third));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // A typed path replaces the menu name too: the edited "JUMP " gives way to THIRD, taken
        // from the file name. Waiting for the name means that the path can be compared directly
        // afterwards.
        QTRY_COMPARE(window.Selection().Entry(1).menuName, std::string("THIRD"));
        QCOMPARE(window.Selection().Entry(1).filePath, third);
        window.ForgetMessages();
        QTest::keyClick(&grid, Qt::Key_F2);
        static_cast<QLineEdit*>(QApplication::focusWidget())->setText("/no/such/file.bin");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(window.NewMessages(), std::size_t(1));
        QCOMPARE(window.LastMessage().caption, std::string("File not found."));
        // The refused path is not stored, so the entry keeps the last one that was accepted.
        QCOMPARE(window.Selection().Entry(1).filePath, third);

        // Delete clears the row of the focus cell.
        QTest::keyClick(&grid, Qt::Key_Delete);
        QVERIFY(window.Selection().Entry(1).filePath.empty());
        QVERIFY(window.Selection().Entry(1).menuName.empty());
        // The move buttons act on a one-row selection only.
        grid.selectionModel()->select(
            QItemSelection(window.Cell(2, Column::MenuName), window.Cell(3, Column::MenuName)),
            QItemSelectionModel::ClearAndSelect);
        QTest::mouseClick(window.Control(MulticartControl::MoveUp), Qt::LeftButton);
        QCOMPARE(window.Selection().Entry(2).menuName, std::string("SECOND"));
    }

    void createBuildsRegistersAndHandsTheImageToTheRomPage() {
        TempDir dir;
        Window window(dir);
        window.ChooseType(1);
        const std::string folder = window.dir.File("f8");
        std::filesystem::create_directories(folder);
        WriteFile(folder + "/eight.bin", std::string(8192, '8'));
        WriteFile(folder + "/two.bin", std::string(2048, '2'));
        WriteFile(folder + "/four.bin", std::string(4096, '4'));
        window.Drop({folder + "/eight.bin", folder + "/two.bin", folder + "/four.bin"});
        QCOMPARE(window.Selection().UsedRowCount(), 3);
        // Three ROMs alone are not enough: Create also needs an image path, and stays disabled
        // until one is typed below.
        QVERIFY(!window.Control(MulticartControl::Create)->isEnabled());

        const std::string image = window.dir.File("multi.bin");
        auto* box = window.Control<QLineEdit>(MulticartControl::ImagePath);
        box->setFocus();
        QTest::keyClicks(box, QString::fromStdString(image));
        QCOMPARE(window.StatusText(), QString("Press 'Create' button to build your multicart image !"));
        QVERIFY(window.Control(MulticartControl::Create)->isEnabled());
        window.ForgetMessages();
        QTest::mouseClick(window.Control(MulticartControl::Create), Qt::LeftButton);

        QCOMPARE(window.NewMessages(), std::size_t(1));
        QCOMPARE(window.LastMessage().caption, std::string(":-)"));
        QCOMPARE(window.LastMessage().text,
                 std::string("The multicart image was created and registered in database !"));
        // The ROMs hold 8192 + 2048 + 4096 = 14336 bytes together, while the image made from them
        // is expected to be 32768 bytes.
        QCOMPARE(ReadFileBytes(image).size(), std::size_t(32768));
        // The row is found by the fingerprint of the image as it now stands on disk, not by its
        // name. A hit therefore shows that the registered data belongs to the file just written.
        const auto row =
            window.database.Lookup(FingerprintFile(image), std::array<RomColumn, 1>{RomColumn::Type});
        QVERIFY(row);
        QCOMPARE((*row)[0], std::string("MCF8"));
        auto* romPath = window.dialog->Rom().Control<QLineEdit>(Id(RomPageControl::RomPath));
        QCOMPARE(romPath->text().toStdString(), image);
        QCOMPARE(window.dialog->Rom().SelectedScheme(), 4); // "F8 Multicart   (16K-512K)"

        // The image Create wrote is built again without a question; once someone else has written
        // the file, Create asks before replacing it, and No keeps it.
        window.ForgetMessages();
        QTest::mouseClick(window.Control(MulticartControl::Create), Qt::LeftButton);
        QCOMPARE(window.NewMessages(), std::size_t(1));
        QCOMPARE(window.LastMessage().caption, std::string(":-)"));
        // This text is 14 bytes long. The size checks below use that number to show that Create
        // left the foreign file alone.
        WriteFile(image, std::string_view("someone else's"));
        window.ForgetMessages();
        window.messages.AnswerNext(MessageAnswer::No);
        QTest::mouseClick(window.Control(MulticartControl::Create), Qt::LeftButton);
        QCOMPARE(window.NewMessages(), std::size_t(1));
        QCOMPARE(window.LastMessage().text, "Replace the existing file " + image + "?");
        QCOMPARE(window.LastMessage().buttons, MessageButtons::YesNo);
        QCOMPARE(ReadFileBytes(image).size(), std::size_t(14));

        // A ROM gone since it was chosen: named, and No keeps the image as it is.
        std::filesystem::remove(folder + "/two.bin");
        window.ForgetMessages();
        window.messages.AnswerNext(MessageAnswer::No);
        QTest::mouseClick(window.Control(MulticartControl::Create), Qt::LeftButton);
        QCOMPARE(window.NewMessages(), std::size_t(1));
        QCOMPARE(window.LastMessage().text,
                 "Could not find Image " + folder +
                     "/two.bin\n1 ROMs could not be found. Build the image without them?");
        QCOMPARE(ReadFileBytes(image).size(), std::size_t(14));

        // The folder of the image must exist.
        box->setText(QString::fromStdString(window.dir.File("missing/multi.bin")));
        // setText does not send textEdited, which Qt keeps for edits by the user, so the signal is
        // sent by hand to make the page take the new path.
        emit box->textEdited(box->text());
        QTest::mouseClick(window.Control(MulticartControl::Create), Qt::LeftButton);
        QCOMPARE(window.LastMessage().caption, std::string("Invalid Path"));
    }

    void theInfoFileButtonsLoadNewAndDelete() {
        TempDir dir;
        Window window(dir);
        const std::string info = window.dir.File("set.mul");
        // Saved as the only entry of the info file. The later steps count used rows against it: 2
        // would mean that unsaved rows were kept, 0 that the file was not read.
        window.Selection().AssignRom(1, window.Rom("kept.bin", 1024));
        QTest::keyClicks(window.Control(MulticartControl::InfoPath), QString::fromStdString(info));
        QTest::mouseClick(window.Control(MulticartControl::Save), Qt::LeftButton);
        QVERIFY(std::filesystem::exists(info));

        // "..." cancelled reads the file again: what was not saved goes.
        window.Selection().AssignRom(2, window.Rom("unsaved.bin", 1024));
        AnswerFileChooser("");
        QTest::mouseClick(window.Control(MulticartControl::ChooseInfo), Qt::LeftButton);
        QCOMPARE(window.Selection().UsedRowCount(), 1);
        QCOMPARE(window.Selection().Entry(1).menuName, std::string("KEPT"));

        // New asks first; No keeps everything.
        window.ForgetMessages();
        window.messages.AnswerNext(MessageAnswer::No);
        QTest::mouseClick(window.Control(MulticartControl::New), Qt::LeftButton);
        QCOMPARE(window.NewMessages(), std::size_t(1));
        QCOMPARE(window.Selection().UsedRowCount(), 1);

        // Delete answered Yes: the file goes, the page is emptied and the path cut to its folder.
        window.messages.AnswerNext(MessageAnswer::Yes);
        QTest::mouseClick(window.Control(MulticartControl::Delete), Qt::LeftButton);
        // The question names the file without folder and extension: set.mul appears as "set".
        QCOMPARE(window.LastMessage().text,
                 std::string("Do you really want to delete Multicart Info File set ?"));
        QVERIFY(!std::filesystem::exists(info));
        QVERIFY(!window.Selection().HasContent());
        // What remains of the path is the folder with its closing slash, ready for the next file
        // name to be typed behind it.
        QCOMPARE(window.Control<QLineEdit>(MulticartControl::InfoPath)->text().toStdString(),
                 window.dir.Path().string() + "/");
    }

    void theMenuPreviewFollowsTheSelectionAndTheArrowKeys() {
        TempDir dir;
        Window window(dir);
        for (int row = 1; row <= 3; ++row)
            window.Selection().AssignRom(
                row, window.Rom("game" + std::to_string(row) + ".bin", 4096, char('0' + row)));
        QTest::mouseClick(window.Control(MulticartControl::MenuPreview), Qt::LeftButton);
        MenuPreviewWindow* preview = window.Page().PreviewWindow();
        QVERIFY(preview && preview->isVisible());
        // Fetches the pixmap anew at each call, so every comparison sees the preview as it is at
        // that moment. Images kept in variables are copies that later redraws do not change.
        const auto picture = [&] { return preview->Picture()->pixmap().toImage(); };
        QCOMPARE(picture().size(), QSize(320, 228)); // PAL: 228 visible lines, pixels two wide
        const QImage first = picture();

        // The arrow keys move the cursor as the joystick does; it stops at the last entry.
        QTest::keyClick(preview, Qt::Key_Down);
        QCOMPARE(preview->CursorEntry(), 2);
        QVERIFY(picture() != first);
        // The cursor is on entry 2 here. Five more steps would lead to 7, but there are three
        // entries, so it stays on 3. Two steps up then reach entry 1 and the very first picture
        // again.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(preview, Qt::Key_Down);
        QCOMPARE(preview->CursorEntry(), 3);
        QTest::keyClick(preview, Qt::Key_Up);
        QTest::keyClick(preview, Qt::Key_Up);
        QCOMPARE(picture(), first);

        // Names, order and TV standard redraw it.
        window.Selection().SetEntry(2, "RENAMED", window.Selection().Entry(2).filePath);
        const QImage renamed = picture();
        QVERIFY(renamed != first);
        // Row 2 is called RENAMED now, so sorting by name gives GAME1, GAME3, RENAMED. The last
        // two change places and the picture has to differ.
        window.Selection().SortEntries(int(Column::MenuName));
        QVERIFY(picture() != renamed);
        window.Control<QRadioButton>(MulticartControl::Ntsc)->click();
        // NTSC shows 192 lines where PAL shows 228, so the height alone proves that the picture
        // was redrawn for the other standard.
        QCOMPARE(picture().height(), 192);

        // "Try in Stella" waits for a built 4K image, and is there only when Stella is.
        QCOMPARE(preview->TryInStella()->isVisibleTo(preview), !MenuPreviewWindow::StellaProgram().isEmpty());
        QVERIFY(!preview->TryInStella()->isEnabled());
        if (!MenuPreviewWindow::StellaProgram().isEmpty()) {
            const std::string image = window.Rom("built.bin", 16384);
            window.Selection().SetImagePath(image);
            QVERIFY(preview->TryInStella()->isEnabled());
            window.ChooseType(1); // F8: Stella's MDM runs only the 4K type
            QVERIFY(!preview->TryInStella()->isEnabled());
        }
    }

    void theSummaryAndPositionsShowWhatTheMenuGets() {
        TempDir dir;
        Window window(dir);
        // Written with fill d, the same as "duel again.bin" below. Equal size and fill make them
        // one ROM under two names, while the other three files differ in their fill.
        const std::string duel = window.Rom("duel.bin", 4096, 'd');
        window.Selection().AssignRom(2, duel);
        window.Selection().AssignRom(5, window.Rom("zebra.bin", 4096, 'z'));
        window.Selection().SetEntry(7, "SPACE GAME PART 1", window.Rom("space1.bin", 4096, '1'));
        window.Selection().SetEntry(9, "SPACE GAME PART 2", window.Rom("space2.bin", 4096, '2'));
        window.Selection().AssignRom(11, window.Rom("duel again.bin", 4096, 'd'));
        auto* summary = window.Control<QLabel>(MulticartControl::Summary);
        // The numbers are entries, not rows: rows 2, 5, 7, 9 and 11 are entries 1 to 5. An empty
        // multicart already shows 4 KiB, and five ROMs of 4 KiB add 20, which makes 24 with the
        // repeated ROM counted in full. Menu names are cut to 13 characters, and there both SPACE
        // GAME names read "SPACE GAME PA".
        QCOMPARE(summary->toolTip(),
                 QString("5 of 127 entries, 24 KiB. The same ROM (duel.bin) is in entries 1 and 5. "
                         "The menu shows entries 3 and 4 alike: \"SPACE GAME PA\"."));
        // Only the start of the visible text is compared; the tool tip above is where the complete
        // text is checked.
        QVERIFY(summary->text().startsWith("5 of 127 entries, 24 KiB"));
        QCOMPARE(window.Cell(5, Column::Position).data().toString(), QString("2"));
        QCOMPARE(window.Cell(6, Column::Position).data().toString(), QString());

        // After a sort, Pos. still tells the place each entry takes: the rows from the top.
        QTest::mouseClick(window.Grid().horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(window.Grid().columnViewportPosition(int(Column::FilePath)) + 5, 5));
        // A space sorts before a dot, so "duel again.bin" comes ahead of "duel.bin". The sort also
        // closes the gaps between the used rows, so row and place agree for rows 1 to 5 and row 6
        // has none.
        QCOMPARE(window.Selection().Entry(1).filePath, window.dir.File("duel again.bin"));
        for (int row = 1; row <= 5; ++row)
            QCOMPARE(window.Cell(row, Column::Position).data().toString(), QString::number(row));
        QCOMPARE(window.Cell(6, Column::Position).data().toString(), QString());
    }

    // Plays with two info files: a holds ALPHA and b holds BETA. The steps build on each other,
    // since what is asked depends on the path in the box, on the file last loaded or saved, and on
    // whether the grid has changed since.
    void enterInTheInfoBoxLoadsItAndSaveAsksBeforeReplacingAnotherSelection() {
        TempDir dir;
        Window window(dir);
        auto* box = window.Control<QLineEdit>(MulticartControl::InfoPath);
        const auto type = [&](const std::string& path) {
            // Clearing the box sends no textEdited; the typed characters do, so the page sees the
            // new path as typed by the user.
            box->clear();
            QTest::keyClicks(box, QString::fromStdString(path));
        };
        const auto save = [&] { QTest::mouseClick(window.Control(MulticartControl::Save), Qt::LeftButton); };
        const std::string a = window.dir.File("a.mul"), b = window.dir.File("b.mul");
        window.Selection().AssignRom(1, window.Rom("alpha.bin", 4096, 'a'));
        type(a);
        save();
        QCOMPARE(window.StatusText(), QString::fromStdString("Saved " + a + "."));
        window.Selection().ClearEntry(1);
        window.Selection().AssignRom(1, window.Rom("beta.bin", 4096, 'b'));
        type(b);
        window.ForgetMessages();
        save(); // b is new: nothing to ask
        QCOMPARE(window.NewMessages(), std::size_t(0));

        // Enter loads the typed file; nothing unsaved, nothing asked.
        type(a);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(window.NewMessages(), std::size_t(0));
        QCOMPARE(window.Selection().Entry(1).menuName, std::string("ALPHA"));

        // With a change not saved it asks; No keeps the grid.
        window.Selection().AssignRom(2, window.Rom("gamma.bin", 4096, 'g'));
        type(b);
        window.messages.AnswerNext(MessageAnswer::No);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(window.NewMessages(), std::size_t(1));
        // Both rows, ALPHA and the unsaved one, are still there. The box now names b while the
        // grid holds something else, and that is the state the next step saves from.
        QCOMPARE(window.Selection().UsedRowCount(), 2);

        // Save over b, which holds another selection, asks; No leaves b as it was.
        const std::string bBefore = ReadFile(b);
        window.messages.AnswerNext(MessageAnswer::No);
        save();
        // Two, because the mark was last set before b was first saved: one question from Enter and
        // one from this save.
        QCOMPARE(window.NewMessages(), std::size_t(2));
        QVERIFY(window.LastMessage().text.find("holds another selection") != std::string::npos);
        QCOMPARE(ReadFile(b), bBefore);

        // Right after a type change, Save over the loaded file asks too.
        type(a);
        // Each answer is queued directly before the action that asks for it, first the loading and
        // then the type change. The mark is set only afterwards, so the single message counted
        // below is the one from Save.
        window.messages.AnswerNext(MessageAnswer::Yes); // loading drops the unsaved row
        QTest::keyClick(box, Qt::Key_Return);
        window.messages.AnswerNext(MessageAnswer::Yes); // the type change empties the grid
        window.ChooseType(1);
        window.ForgetMessages();
        window.messages.AnswerNext(MessageAnswer::No);
        save();
        QCOMPARE(window.NewMessages(), std::size_t(1));
        QVERIFY(window.LastMessage().text.find("type was changed to F8") != std::string::npos);
        // The file was saved as 4K, the type with list index 0. Finding that value still in it
        // shows that No kept the old file although the page is on F8 now.
        QVERIFY(ReadFile(a).find("TYPE=0") != std::string::npos);
    }

    void newAsksForUnsavedChangesAndDeleteNeedsAnExistingInfoFile() {
        TempDir dir;
        Window window(dir);
        auto* deleteButton = window.Control(MulticartControl::Delete);
        QTest::keyClicks(window.Control(MulticartControl::InfoPath),
                         QString::fromStdString(window.dir.File("x.mul")));
        QVERIFY(window.Control(MulticartControl::Save)->isEnabled());
        // Delete depends on the file being on disk, not on the text in the box. Saving creates the
        // file, and the button has to follow without another key press.
        QVERIFY(!deleteButton->isEnabled()); // no such file: nothing to delete
        QTest::mouseClick(window.Control(MulticartControl::Save), Qt::LeftButton);
        QVERIFY(deleteButton->isEnabled());

        // Only the TV standard changed: no entries, but a change New would lose.
        window.Control<QRadioButton>(MulticartControl::Ntsc)->click();
        window.ForgetMessages();
        window.messages.AnswerNext(MessageAnswer::No);
        QTest::mouseClick(window.Control(MulticartControl::New), Qt::LeftButton);
        QCOMPARE(window.NewMessages(), std::size_t(1));
        QCOMPARE(window.LastMessage().text,
                 std::string("Do you really want to create a new Multicart Info File ? "
                             "All current selections will be lost !"));
        QCOMPARE(window.Control<QLineEdit>(MulticartControl::InfoPath)->text().toStdString(),
                 window.dir.File("x.mul"));
    }

    void aBareImageNameGoesBesideTheInfoFile() {
        TempDir dir;
        Window window(dir);
        std::filesystem::create_directories(window.dir.File("sets"));
        QTest::keyClicks(window.Control(MulticartControl::InfoPath),
                         QString::fromStdString(window.dir.File("sets/g.mul")));
        auto* image = window.Control<QLineEdit>(MulticartControl::ImagePath);
        image->setFocus();
        QTest::keyClicks(image, "multi");
        window.Control(MulticartControl::InfoPath)->setFocus();
        // With an info file named, a bare image name goes into that file's folder and not into the
        // current directory. Only the folder exists here: g.mul was never saved, so its path alone
        // decides.
        QCOMPARE(image->text().toStdString(), window.dir.File("sets/multi.BIN"));
    }

    void theFolderChooserTakesATypedFolderAndOpensAtTheLastOne() {
        TempDir dir;
        Window window(dir);
        const std::string folder = window.dir.File("series");
        std::filesystem::create_directories(folder);
        // The sixth character of the name is the fill, so GAME-1 and GAME-10 both consist of the
        // digit 1 and are the same ROM. Both are still loaded, since equal content under another
        // path is no reason to refuse a file.
        for (const char* name : {"GAME-10.bin", "GAME-2.bin", "GAME-1.bin"})
            WriteFile(folder + "/" + name, std::string(4096, name[5]));
        // The path typed into "Selected folder:" is the answer, not the folder highlighted in the tree.
        WhenModalOpens([folder](QWidget* modal) {
            auto* chooser = dynamic_cast<FolderChooser*>(modal);
            QVERIFY(chooser);
            chooser->PathLine()->setText(QString::fromStdString(folder + "/nothing-here"));
            chooser->accept(); // no such folder: it says so and stays open
            QVERIFY(chooser->isVisible());
            chooser->PathLine()->setText(QString::fromStdString(folder));
            chooser->accept();
        });
        QTest::mouseClick(window.Control(MulticartControl::LoadFolder), Qt::LeftButton);
        // The files come in the order of their numbers: 1, 2, 10. Plain text order would put
        // GAME-10 before GAME-2.
        QCOMPARE(window.Paths()[0], folder + "/GAME-1.bin");
        QCOMPARE(window.Paths()[1], folder + "/GAME-2.bin");
        QCOMPARE(window.Paths()[2], folder + "/GAME-10.bin");

        // The next time it opens at that folder; loading it again adds nothing and says why.
        std::string openedAt;
        // The folder it opened at is read before accept closes the chooser. Accepting without a
        // change loads the same folder a second time.
        WhenModalOpens([&openedAt](QWidget* modal) {
            auto* chooser = dynamic_cast<FolderChooser*>(modal);
            QVERIFY(chooser);
            openedAt = chooser->SelectedPath();
            chooser->accept();
        });
        QTest::mouseClick(window.Control(MulticartControl::LoadFolder), Qt::LeftButton);
        QCOMPARE(openedAt, folder);
        QCOMPARE(window.Selection().UsedRowCount(), 3);
        QCOMPARE(window.StatusText(),
                 QString("Already in the grid: GAME-1.bin, GAME-2.bin and GAME-10.bin."));
    }

    void theInfoFileSurvivesARestartThroughLastMulti() {
        TempDir dir;
        const std::string info = dir.File("games.mul");
        {
            // The inner block destroys the first window, and with it its database and settings
            // objects, before the second one opens the same files.
            Window window(dir);
            window.ChooseType(1);
            window.Selection().AssignRom(1, window.Rom("duel.bin", 2048));
            window.Control<QRadioButton>(MulticartControl::Ntsc)->click();
            auto* box = window.Control<QLineEdit>(MulticartControl::InfoPath);
            QTest::keyClicks(box, QString::fromStdString(info));
            QTest::mouseClick(window.Control(MulticartControl::Save), Qt::LeftButton);
            QVERIFY(std::filesystem::exists(info));
            window.dialog->close(); // the close box saves the settings
        }
        // Built on the same folder, this window gets the path from the settings, and type, TV
        // standard and entries by reading the info file it names. The checks below cover each of
        // these, down to Delete being enabled because the file exists.
        Window again(dir);
        QCOMPARE(again.Control<QLineEdit>(MulticartControl::InfoPath)->text().toStdString(), info);
        QCOMPARE(again.Control<QComboBox>(MulticartControl::TypeList)->currentText(), QString("F8"));
        QVERIFY(again.Control<QRadioButton>(MulticartControl::Ntsc)->isChecked());
        QCOMPARE(again.Selection().Entry(1).menuName, std::string("DUEL"));
        QCOMPARE(again.Cell(1, Column::FilePath).data().toString().toStdString(), again.dir.File("duel.bin"));
        QVERIFY(again.Control(MulticartControl::Delete)->isEnabled());
    }
};

// The moc include behind this line is needed because the Q_OBJECT class is defined in a .cpp file:
// without it the code moc generates for the class would not be compiled in.
TESSALAND_GUI_TEST(MulticartPageTest);
#include "MulticartPageTest.moc"
