// The Library page and the window that grows, the whole application against the simulated cartridge:
// a folder listed, filtered and opened from the keyboard, a record that shows at once, a download by
// Ctrl+D, and the window's place kept from one run to the next.
#include "pages/LibraryPage.h"
#include "AppInstallation.h"
#include "AppRun.h"
#include "GuiTestMain.h"
#include "app/MainMenu.h"
#include "catalogue/RomFingerprint.h"
#include "pages/LibraryTableModel.h"
#include "pages/MulticartPage.h"
#include "pages/RomInfoPage.h"
#include "pages/RomPage.h"
#include "resources/ControlIds.h"
#include "resources/MenuCommands.h"
#include "support/FakeMessageBox.h"
#include "ui/EntryGrid.h"
#include "ui/StatusProgressBar.h"
#include "ui/TabPageHost.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <filesystem>

namespace {

/// The application with a ROM folder in its Library and a database that knows one of its files.
struct LibraryInstallation {
    // Fills the folder before any application runs. The three images differ in size and two get a
    // first byte of their own, so the one record stored at the end belongs to kaboom.bin alone;
    // the test's count of two unknown files rests on that.
    explicit LibraryInstallation(const SimulatedCartridge& cartridge) : installation(cartridge) {
        // Keeps the run away from the user's own cache folder: a cache left by an earlier run
        // could otherwise take part in the scan.
        installation.environment.Set("XDG_CACHE_HOME", installation.dir.File("cache"));
        // Makes both levels at once, before the first file is written into the inner one.
        std::filesystem::create_directories(installation.dir.Path() / "roms" / "Activision");
        kaboom = installation.Rom(Image(4096), "roms/Activision/kaboom.bin");
        std::vector<std::uint8_t> other = Image(8192);
        other[0] = 1;
        combat = installation.Rom(other, "roms/combat.bin");
        std::vector<std::uint8_t> third = Image(2048);
        third[0] = 2;
        homebrew = installation.Rom(third, "roms/homebrew.a26");
        FakeMessageBox messages;
        RomDatabase database;
        // The database object is local, so it is destroyed when the constructor ends, before a Run
        // works with the same file.
        database.Open(installation.dir.File("vcsbase.mdb"), messages);
        database.Store(
            FingerprintFile(kaboom),
            std::vector<ColumnValue>{{RomColumn::Name, "Kaboom!"}, {RomColumn::Manufacturer, "Activision"}});
    }
    // The root of the ROM folders. kaboom.bin lies one level deeper, so its row in the list also
    // shows that the scan goes into subfolders.
    std::string Folder() const { return installation.dir.File("roms"); }

    Installation installation;
    std::string kaboom, combat, homebrew;
};

/// Waits for the scan the page started (at start-up or after a change of folders).
bool ScanEnded(LibraryPage& page) {
    // A scan that has already ended sends no further signal; waiting for one would use up the
    // whole 30 seconds and report a failure.
    if (!page.Scanning())
        return true;
    // The wait runs the event loop, so the window goes on working meanwhile. It gives false only
    // when 30000 ms pass without the signal.
    QSignalSpy finished(&page, &LibraryPage::ScanFinished);
    return finished.wait(30000);
}

// The widget's rectangle in its window's coordinates, so widgets nested at different depths can be
// compared and moving the window changes nothing. It is current only once the pending layout
// events have been handled.
QRect Place(const QWidget& widget) {
    return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

} // namespace

// The tests gather values inside the callback given to Run and compare them after it returns. A
// failing QCOMPARE only returns from the function it stands in, which inside the callback would be
// the lambda and not the test.
class LibraryPageTest : public GuiTest {
    Q_OBJECT

private slots:
    // One run through the whole page, each step building on the one before: the file opened with
    // Enter is the one whose name is saved, and the row numbers used later count on the filters
    // being off again.
    void theFoldersFilesAreListedFilteredAndOpenedFromTheKeyboard() {
        SimulatedCartridge cartridge;
        LibraryInstallation library(cartridge);
        // Written before the Run, because the folders are to be scanned as the application starts.
        library.installation.WriteSettings("[Zoroduruz]\nLibraryFolders=" + library.Folder() + "\n");

        std::vector<QString> names, afterFilter, afterStore;
        QString tab, romPath, status, accessibleName;
        int shownUnknown = -1, currentTab = -1;
        bool scanEnded = false;
        Run run(library.installation, [&](MainWindow& window) {
            LibraryPage& page = window.Library();
            tab = window.Tabs().TabBar()->tabText(3);
            window.Tabs().SetCurrentIndex(3);
            scanEnded = ScanEnded(page);
            LibraryTableModel& model = page.Model();
            // Column 0 shows the database's name for a known file and the file name for the
            // others.
            for (int row = 0; row < model.rowCount(); ++row)
                names.push_back(model.index(row, 0).data().toString());
            accessibleName = page.List().accessibleName();

            // Ctrl+F goes to the filter; what is typed filters at once.
            page.List().setFocus();
            QTest::keyClick(&page.List(), Qt::Key_F, Qt::ControlModifier);
            auto* filter = page.Control<QLineEdit>(Id(LibraryControl::Filter));
            // The keys go to whatever has the focus, not to the filter directly, so the text
            // arrives only if Ctrl+F moved the focus. "activ" is not in the name Kaboom!, but in
            // its manufacturer and its folder, and in another case.
            QTest::keyClicks(QApplication::focusWidget(), "activ");
            for (int row = 0; row < model.rowCount(); ++row)
                afterFilter.push_back(model.index(row, 0).data().toString());
            // With the text gone, "unknown only" is the sole condition left: combat.bin and
            // homebrew.a26 remain, which makes 2.
            filter->clear();
            page.SetUnknownOnly(true);
            shownUnknown = model.rowCount();
            // Brings back all three rows; the row numbers selected below count in the full list.
            page.SetUnknownOnly(false);

            // Enter on a row: the ROM page with that file identified.
            page.List().setFocus();
            page.List().selectRow(0); // combat.bin
            QTest::keyClick(&page.List(), Qt::Key_Return);
            romPath = window.Rom().Control<QLineEdit>(Id(RomPageControl::RomPath))->text();
            currentTab = window.Tabs().CurrentIndex();

            // A name saved on the Database page shows in the list at once.
            window.RomInfo().Control<QLineEdit>(Id(RomInfoControl::Name))->setText("Combat");
            // The name goes to combat.bin's record because Enter has just identified that file.
            // The model is read straight after the trigger, with no wait in between.
            window.Menu().Action(MainCommand::WriteInfo)->trigger();
            for (int row = 0; row < model.rowCount(); ++row)
                afterStore.push_back(model.index(row, 0).data().toString());

            // Ctrl+D sends the current row to the cartridge.
            window.Tabs().SetCurrentIndex(3);
            page.List().setFocus();
            // The new name Combat sorts where combat.bin stood, so homebrew.a26 is still row 1.
            // Its 2048 bytes are the number in the status text.
            page.List().selectRow(1); // homebrew.a26
            QTest::keyClick(&page.List(), Qt::Key_D, Qt::ControlModifier);
            status = window.Strip().Bar().WindowText();
        });

        QVERIFY(run.boxes.empty());
        QVERIFY(scanEnded);
        QCOMPARE(tab, QString("Library"));
        QCOMPARE(accessibleName, QString("ROM library"));
        // The order ignores case: by character code the capital K of Kaboom! would come before the
        // small c of combat.bin.
        QCOMPARE(names, (std::vector<QString>{"combat.bin", "homebrew.a26", "Kaboom!"}));
        QCOMPARE(afterFilter, std::vector<QString>{"Kaboom!"});
        QCOMPARE(shownUnknown, 2);
        QCOMPARE(romPath, QString::fromStdString(library.combat));
        QCOMPARE(currentTab, 0);
        QCOMPARE(afterStore, (std::vector<QString>{"Combat", "homebrew.a26", "Kaboom!"}));
        QCOMPARE(status, QString("Download complete. 2048 Bytes sent."));
        // The folders are kept for the next run.
        QVERIFY(library.installation.SettingsText().find("LibraryFolders=" + library.Folder() + "\n") !=
                std::string::npos);
    }

    // Three runs over one installation: the first resizes the window and closes it, the second
    // must open at that size, the third starts from a saved place far off the screen.
    void theWindowGrowsAroundItsControlsAndOpensWhereItWasClosed() {
        SimulatedCartridge cartridge;
        Installation installation(cartridge);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

        QSize minimum, opened;
        QRect gridBefore, gridAfter, downloadBefore, downloadAfter, pathBefore, pathAfter, stripBefore,
            stripAfter;
        int windowWidthBefore = 0;
        // Nearly the whole screen, but at least 1000 by 700. With 800 by 800 pixels free this
        // gives 1000 by 760, wider than the screen, so that the window grows in any case.
        const QSize grown(std::max(screen.width() - 40, 1000), std::max(screen.height() - 40, 700));
        Run first(installation, [&](MainWindow& window) {
            minimum = window.minimumSize();
            opened = window.size();
            windowWidthBefore = window.width();
            window.Tabs().SetCurrentIndex(2);
            EntryGrid& grid = window.Multicart().Grid();
            gridBefore = Place(grid);
            auto* download = window.Rom().Control<QPushButton>(Id(RomPageControl::Download));
            auto* path = window.Rom().Control<QLineEdit>(Id(RomPageControl::RomPath));
            stripBefore = Place(window.Strip().Bar());
            window.resize(grown);
            // A resize reaches the nested widgets through posted events; without this the old
            // rectangles would be read.
            QCoreApplication::processEvents();
            gridAfter = Place(grid);
            stripAfter = Place(window.Strip().Bar());
            window.Tabs().SetCurrentIndex(0);
            QCoreApplication::processEvents();
            downloadAfter = Place(*download);
            pathAfter = Place(*path);
            // The ROM page is measured large first and then small, as it only came to the front
            // after the window had grown.
            window.resize(opened);
            QCoreApplication::processEvents();
            downloadBefore = Place(*download);
            pathBefore = Place(*path);
            // Large again, since the size at the close is the one the second run must find.
            window.resize(grown);
            window.move(screen.topLeft() + QPoint(10, 10));
        });
        QVERIFY(first.boxes.empty());
        // The first run opens at the smallest size, which is the table's.
        QCOMPARE(opened, minimum);
        const int dx = grown.width() - windowWidthBefore;
        QVERIFY(dx > 0);
        QVERIFY2(gridAfter.height() > gridBefore.height() + 100, "the grid takes the height");
        // Width is compared exactly, as the grid, the strip and the path box take all of the added
        // width. The Download button keeps its size and moves right by the same amount.
        QCOMPARE(gridAfter.width(), gridBefore.width() + dx);
        QCOMPARE(stripAfter.width(), stripBefore.width() + dx);
        QCOMPARE(pathAfter.width(), pathBefore.width() + dx);
        QCOMPARE(downloadAfter.size(), downloadBefore.size());
        QCOMPARE(downloadAfter.left(), downloadBefore.left() + dx);
        const std::string settings = installation.SettingsText();
        QVERIFY(settings.find("WindowWidth=" + std::to_string(grown.width()) + "\n") != std::string::npos);
        QVERIFY(settings.find("WindowMaximised=False\n") != std::string::npos);

        QSize reopened;
        Run second(installation, [&](MainWindow& window) { reopened = window.size(); });
        QCOMPARE(reopened, grown);

        // A place on a screen that is not there any more: back on the screen there is.
        std::string moved = installation.SettingsText();
        // Replaces the line up to its line break, so "WindowLeft=10" becomes "WindowLeft=30000"
        // and the next key stays intact. If the key were absent, replace would throw and the test
        // fail.
        const std::size_t left = moved.find("WindowLeft=");
        moved.replace(left, moved.find('\n', left) - left, "WindowLeft=30000");
        installation.WriteSettings(moved);
        QRect placed;
        Run third(installation, [&](MainWindow& window) { placed = window.geometry(); });
        QVERIFY2(screen.intersects(placed), "pulled back onto the screen");
        QVERIFY(placed.left() < screen.right());
    }
};

// The .moc include after this line has to stay: a class with Q_OBJECT defined in a .cpp file needs
// its generated code in the same file.
TESSALAND_GUI_TEST(LibraryPageTest);
#include "LibraryPageTest.moc"
