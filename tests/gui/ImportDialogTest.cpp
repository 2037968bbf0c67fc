// The import's conflict dialog in the whole application: buttons enabled only while the run waits, a
// click ends the wait, the close box stops the run, and the main window stays usable meanwhile.
#include "pages/ImportDialog.h"
#include "GuiTestMain.h"
#include "app/MainApp.h"
#include "app/MainMenu.h"
#include "app/MainWindow.h"
#include "app/MainWindowServices.h"
#include "database/RomRecord.h"
#include "resources/ControlIds.h"
#include "resources/MenuCommands.h"
#include "support/DatabaseFixture.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "ui/StatusProgressBar.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <QGroupBox>
#include <QLabel>
#include <QScreen>

#include <cstdlib>

namespace {

// Checks the import dialog on two levels. The first two tests build an ImportDialog on its own,
// fill it with two records and inspect its widgets. The last two run a whole MainApp on a
// temporary database and .pro file: a zero timer set before Run triggers the import from inside
// the event loop, and a 10 ms poll timer acts on the dialog while that trigger is still blocked.
// Stored names are read only after the application's scope has ended. Keys are 32 equal
// characters, the length of an MD5 in hex.
const std::string kA(32, 'A'), kB(32, 'B'), kC(32, 'C'), kD(32, 'D');

// Builds one record of the .pro text: two quoted key and value lines, then a line holding only ""
// that closes it, so records can be joined with +. Values go in unescaped and must hold no quote
// or line break.
std::string Entry(const std::string& md5, const std::string& name) {
    return "\"Cartridge.MD5\" \"" + md5 + "\"\r\n\"Cartridge.Name\" \"" + name + "\"\r\n\"\"\r\n";
}

// Must be called before the action that opens the chooser, because that action blocks until the
// chooser is answered. The path is captured by value since the lambda runs after this function has
// returned.
void AnswerChooser(const std::string& path) {
    WhenModalOpens([path](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        QVERIFY(chooser);
        // This is the object name inside Qt's own file dialog; a native chooser has no such child.
        chooser->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(path));
        // QFileDialog makes accept() protected, so it is called through the base class; being
        // virtual, it still runs the file dialog's version.
        static_cast<QDialog*>(chooser)->accept();
    });
}

// True only when all four buttons are enabled; one disabled button makes it false. Buttons are
// found by object name, the control's number in decimal, and each must exist because the pointer
// isn't checked.
bool ChoicesEnabled(const ImportDialog& dialog) {
    for (ImportControl control : {ImportControl::ChooseFound, ImportControl::AlwaysChooseFound,
                                  ImportControl::KeepExisting, ImportControl::AlwaysKeepExisting})
        if (!dialog.findChild<QPushButton*>(QString::number(Id(control)))->isEnabled())
            return false;
    return true;
}

QString FieldText(const ImportDialog& dialog, ImportControl control) {
    return dialog.findChild<QLineEdit*>(QString::number(Id(control)))->text();
}

} // namespace

// Qt Test runs each private slot as a test, then the inherited cleanup(), which fails a test that
// leaves an awaited dialog unopened.
class ImportDialogTest : public GuiTest {
    Q_OBJECT

private slots:

    // The dialog opens beside the main window within the screen, marks the fields whose sides
    // differ, labels the notes, and keeps every field inside its group's frame.
    void dialogStandsBesideTheWindowAndMarksWhatDiffers() {
        QWidget owner;
        owner.setGeometry(20, 40, 200, 150);
        owner.show();
        ImportRunState state;
        ImportDialog dialog(state, {}, &owner);
        RomRecord found, existing;
        found[RomColumn::MD5] = existing[RomColumn::MD5] = kA;
        found[RomColumn::Name] = "Found Name";
        existing[RomColumn::Name] = "Existing Name";
        found[RomColumn::Manufacturer] = existing[RomColumn::Manufacturer] = "Activision";
        found[RomColumn::Note] = "only here";
        dialog.ShowEntries(found, existing);
        dialog.Refresh();
        dialog.show();

        const QRect screen = owner.screen()->availableGeometry();
        // Within the screen as far as its size allows (the test platform's screen is narrower than it).
        const QRect placed = dialog.frameGeometry();
        // The top left corner must always be on the screen. The right or bottom edge may pass it
        // only when the dialog is larger than the screen in that direction: a 900 pixel wide
        // dialog on an 800 pixel screen may run over on the right, but not start left of it.
        QVERIFY(placed.left() >= screen.left() && placed.top() >= screen.top());
        QVERIFY(placed.right() <= screen.right() || placed.width() > screen.width());
        QVERIFY(placed.bottom() <= screen.bottom() || placed.height() > screen.height());
        // Checked only where both fit side by side with an 8 pixel gap. QRect::right() is left +
        // width - 1, so a frameless owner at 20 with width 200 ends at 219.
        if (screen.width() >= owner.frameGeometry().right() + 8 + dialog.frameGeometry().width())
            QVERIFY(!dialog.frameGeometry().intersects(owner.frameGeometry()));
        auto field = [&](ImportControl control) {
            return dialog.findChild<QWidget*>(QString::number(Id(control)));
        };
        QVERIFY(field(ImportControl::FoundName)->font().bold());
        QVERIFY(field(ImportControl::ExistingName)->font().bold());
        QVERIFY(!field(ImportControl::FoundManufacturer)->font().bold());
        QVERIFY(!field(ImportControl::FoundNote)->font().bold()); // empty on one side: no conflict
        int noteLabels = 0;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            noteLabels += label->text() == "Note" ? 1 : 0;
        QCOMPARE(noteLabels, 2);
        // Geometry is relative to the parent, so only direct children of the dialog are compared
        // with the groups. A widget that touches a group must lie at least one pixel inside it: a
        // group from 10 to 109 allows 11 to 108.
        for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
            for (QWidget* inside : dialog.findChildren<QWidget*>()) {
                if (inside->parentWidget() != &dialog || qobject_cast<QGroupBox*>(inside) ||
                    !group->geometry().intersects(inside->geometry()))
                    continue;
                QVERIFY2(group->geometry().adjusted(1, 1, -1, -1).contains(inside->geometry()),
                         qPrintable(inside->objectName()));
            }
    }
    // A value wider than its field shows its beginning ("Extremely Ra", not "xtremely Rare"); the whole
    // value is in the field's tip.
    void aLongValueShowsItsBeginningAndTheWholeInItsTip() {
        ImportRunState state;
        ImportDialog dialog(state, {}, nullptr);
        RomRecord found, existing;
        found[RomColumn::MD5] = existing[RomColumn::MD5] = kA;
        found[RomColumn::Rarity] = "Extremely Rare";
        existing[RomColumn::Name] = "2 Pak Special - Dolphin, Pigs 'N' Wolf (1990) (HES) (PAL) [!]";
        existing[RomColumn::Rarity] = "Rare";
        dialog.ShowEntries(found, existing);
        dialog.Refresh();
        dialog.show();
        for (const auto& [control, value] :
             {std::pair{ImportControl::FoundRarity, found[RomColumn::Rarity]},
              std::pair{ImportControl::ExistingName, existing[RomColumn::Name]},
              std::pair{ImportControl::ExistingRarity, existing[RomColumn::Rarity]}}) {
            auto* line = dialog.findChild<QLineEdit*>(QString::number(Id(control)));
            QCOMPARE(line->text(), QString::fromStdString(value));
            // setText() leaves the cursor at the end and scrolls a long value there; position 0
            // brings its beginning into view.
            QCOMPARE(line->cursorPosition(), 0);
            QCOMPARE(line->toolTip(), QString::fromStdString(value));
        }
    }

    void waitsForAChoiceWhileTheWindowStaysUsableAndTheCloseBoxStops() {
        TempDir dir;
        const std::string database = dir.File("vcsbase.mdb");
        // A and C exist under other names, B and D are new. The file thus gives a conflict, a
        // plain insert, a second conflict, and an entry that must not be reached after the stop.
        CreateDatabaseWithNames(database, {{kA, "a"}, {kC, "c"}});
        const std::string file = dir.File("games.pro");
        WriteFile(file, Entry(kA, "A") + Entry(kB, "B") + Entry(kC, "C") + Entry(kD, "D"));
        ScopedEnvironment environment;
        for (const char* name :
             {"TESSALAND_COM1", "TESSALAND_COM2", "TESSALAND_COM3", "TESSALAND_COM4", "TESSALAND_COM5"})
            environment.Set(name, "");

        std::vector<std::string> seen;
        bool enabledOutsideTheWaits = false;
        QString finalText;
        {
            MainApp app(dir.File("tessaland"), dir.File("config"));
            QTimer::singleShot(0, [&] {
                MainWindow& window = *app.Window();
                // Captured by reference in the poll below. It stays alive because the import's
                // trigger() returns only when the run has ended, and step 1 has stopped the poll
                // by then.
                int step = 0;
                auto* poll = new QTimer(&window);
                poll->setInterval(10);
                QObject::connect(poll, &QTimer::timeout, [&, poll] {
                    ImportDialog* dialog = app.Services()->RunningImport();
                    // The main window itself runs modally, so it is the active modal widget only
                    // while no chooser or message box lies above it. Ticks during those are
                    // skipped.
                    if (!dialog || QApplication::activeModalWidget() != &window)
                        return;
                    if (!dialog->Waiting()) {
                        // Collected in a flag and checked at the end, so one tick with enabled
                        // buttons outside a wait is enough to fail.
                        enabledOutsideTheWaits = enabledOutsideTheWaits || ChoicesEnabled(*dialog);
                        return;
                    }
                    if (step == 0) {
                        // Advanced first, since the message box below runs its own event loop and
                        // this step must not start twice.
                        step = 1;
                        seen.push_back("wait 1 " +
                                       FieldText(*dialog, ImportControl::FoundName).toStdString() + " / " +
                                       FieldText(*dialog, ImportControl::ExistingName).toStdString() + " " +
                                       (ChoicesEnabled(*dialog) ? "enabled" : "disabled"));
                        // The main window's menu opens during the wait.
                        auto* databaseMenu =
                            qobject_cast<QMenu*>(window.Menu().Action(MainCommand::ImportPro)->parent());
                        // On failure this leaves only the lambda. The step is already 1, so a
                        // later tick closes the dialog and the run can still end.
                        QVERIFY(databaseMenu);
                        // popup() returns at once, unlike exec(), so the visibility can be read on
                        // the next line.
                        databaseMenu->popup(window.mapToGlobal(QPoint(10, 10)));
                        seen.push_back(databaseMenu->isVisible() ? "menu open" : "menu closed");
                        databaseMenu->hide();
                        // A second import is refused and leaves the run as it was.
                        WhenModalOpens([&](QWidget* modal) {
                            auto* box = qobject_cast<QMessageBox*>(modal);
                            // Another kind of dialog is recorded and still dismissed, so the
                            // mismatch shows in the final comparison instead of blocking the test.
                            seen.push_back(box ? box->text().toStdString() : "no message box");
                            qobject_cast<QDialog*>(modal)->accept();
                        });
                        // Returns after the box has been accepted; only then does the click answer
                        // the first wait, taking the found name "A".
                        window.Menu().Action(MainCommand::ImportPro)->trigger();
                        QTest::mouseClick(
                            dialog->findChild<QPushButton*>(QString::number(Id(ImportControl::ChooseFound))),
                            Qt::LeftButton);
                    } else if (step == 1) {
                        step = 2;
                        // The existing name "c" shows that B went in without a wait.
                        seen.push_back("wait 2 " +
                                       FieldText(*dialog, ImportControl::ExistingName).toStdString() + " " +
                                       FieldText(*dialog, ImportControl::StatusLine).toStdString());
                        dialog->close(); // the close box
                        poll->stop();
                    }
                });
                poll->start();
                AnswerChooser(file);
                window.Menu().Action(MainCommand::ImportPro)->trigger();
                // The import is over here, so the strip holds its closing text.
                finalText = window.Strip().Bar().WindowText();
                window.reject();
            });
            QCOMPARE(app.Run(""), 0);
        } // the application lets go of the database

        QCOMPARE(
            seen,
            (std::vector<std::string>{
                "wait 1 A / a enabled", "menu open",
                "A .PRO File is being imported. Import of .PRO Files is possible again when it has ended.",
                "wait 2 c Existing Entry is Different from Found Entry. See Details above."}));
        QVERIFY(!enabledOutsideTheWaits);
        // The count is 3 although only A and B change in the database: C, where the run was
        // stopped, keeps "c", and D has no row.
        QCOMPARE(finalText, QString("3 Entries Imported."));
        QCOMPARE(StoredName(database, kA), std::string("A"));
        QCOMPARE(StoredName(database, kB), std::string("B"));
        QCOMPARE(StoredName(database, kC), std::string("c"));
        QCOMPARE(StoredName(database, kD), std::string("<no single row>"));
    }

    // Closing the main window during the wait stops the run as Cancel does; the window closes after it.
    void closingTheMainWindowDuringAWaitStopsTheRunThenCloses() {
        TempDir dir;
        const std::string database = dir.File("vcsbase.mdb");
        CreateDatabaseWithNames(database, {{kA, "a"}});
        const std::string file = dir.File("games.pro");
        WriteFile(file, Entry(kA, "A") + Entry(kB, "B"));
        ScopedEnvironment environment; // no cartridge on any port
        for (const char* name :
             {"TESSALAND_COM1", "TESSALAND_COM2", "TESSALAND_COM3", "TESSALAND_COM4", "TESSALAND_COM5"})
            environment.Set(name, "");
        {
            MainApp app(dir.File("tessaland"), dir.File("config"));
            QTimer::singleShot(0, [&] {
                MainWindow& window = *app.Window();
                auto* poll = new QTimer(&window);
                poll->setInterval(10);
                QObject::connect(poll, &QTimer::timeout, [&, poll] {
                    ImportDialog* dialog = app.Services()->RunningImport();
                    if (dialog && dialog->Waiting() && QApplication::activeModalWidget() == &window) {
                        // Stopped before closing, so that no later tick closes the window a second
                        // time.
                        poll->stop();
                        window.close();
                    }
                });
                poll->start();
                AnswerChooser(file);
                // Nothing after this asks the window to close, unlike the reject() in the test
                // above; Run returns because of the close() made during the wait.
                window.Menu().Action(MainCommand::ImportPro)->trigger();
            });
            QCOMPARE(app.Run(""), 0); // returns once the window has closed
        }
        // The unanswered conflict leaves A as it was, and B, which follows it, is never stored.
        QCOMPARE(StoredName(database, kA), std::string("a"));
        QCOMPARE(StoredName(database, kB), std::string("<no single row>"));
    }
};

// A static object adds the class to the list before main() runs; the class name as text is what
// the command line must give.
TESSALAND_GUI_TEST(ImportDialogTest);

#include "ImportDialogTest.moc"
