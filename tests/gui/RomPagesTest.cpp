// The ROM page and the ROM information page in the main window, joined to a real database file, on the
// offscreen platform; controls are found by their numbers.
#include "GuiTestMain.h"

#include "app/MainMenu.h"
#include "app/MainWindow.h"
#include "app/MainWindowServices.h"
#include "cart/CartridgeLink.h"
#include "catalogue/RomFingerprint.h"
#include "database/RomDatabase.h"
#include "pages/RomInfoPage.h"
#include "pages/RomPage.h"
#include "platform/IniSettingsStorage.h"
#include "resources/ControlIds.h"
#include "resources/MenuCommands.h"
#include "shell/ProgramLocation.h"
#include "shell/RecentFileList.h"
#include "support/FakeMessageBox.h"
#include "support/TempDir.h"
#include "ui/DialogUnits.h"
#include "ui/StatusProgressBar.h"
#include "ui/TabPageHost.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>

namespace {

// This must stay a fingerprint that the program treats as a bad dump, or the warning that
// badDumpWarnsOnceBeforeTheAutomaticDownloadAndAgainAfterACancel waits for is not raised and its
// list of warnings stays empty.
const std::string kBadDump = "00B7B4CBEC81570642283E7FC1EF17AF";

/// The application's services, but identification gives every file a bad dump's fingerprint: no file
/// can be made to carry one.
class BadDumpIdentification : public MainWindowServices {
public:
    using MainWindowServices::MainWindowServices;

    // Replaces the base class's identification completely: it opens no file and looks nothing up
    // in the database. It sets the path, overwrites the fingerprint in the current record and then
    // has both pages redraw from those values.
    void IdentifyRom(const std::string& path) override {
        // An empty path changes nothing, so the ROM chosen earlier keeps its path and its record.
        if (path.empty())
            return;
        window->Rom().SetRomPath(path);
        // CurrentRecord() gives access to the page's own record, so this assignment changes it in
        // place; the controls follow with the Refresh() below.
        window->RomInfo().CurrentRecord()[RomColumn::MD5] = kBadDump;
        window->RomInfo().Refresh();
        window->Rom().Refresh();
    }

    // Stays null until Window's constructor has built the main window, because the window itself
    // takes the services as a constructor argument. IdentifyRom must not run with a path before
    // then.
    MainWindow* window = nullptr;
};

/// The main window with its pages and its services, its settings in a folder of its own and the ROM
/// database beside it (missing, and so read-only, when asked for). No ports at all: every download ends
/// as not found.
struct Window {
    // The body runs in a fixed order: database file, opening, main window, Attach, signal spy,
    // Initialise. The tests start from a window that has been through all of these steps.
    explicit Window(bool databaseFile = true, bool badDumps = false)
        : databasePath(dir.File("vcsbase.mdb")),
          storage(ProgramLocation::SettingsFilePath(dir.Path().string()), "Zoroduruz"),
          recentStorage(ProgramLocation::RecentFileListPath(dir.Path().string()), "Recent File List"),
          recentFiles(recentStorage),
          services(
              state, database, messages, [] { return true; }, [] { return PortTable({}); }),
          badDumpIdentification(
              state, database, messages, [] { return true; }, [] { return PortTable({}); }) {
        // The file has to exist before Open runs; leaving it out is how a test gets the read-only
        // database.
        if (databaseFile)
            RomDatabase::Create(databasePath);
        database.Open(databasePath, messages); // a missing file: go on without it
        // Opening may already have shown a message, for instance about a missing file. Remembering
        // the count here lets NewMessages() report just what the test itself caused.
        openMessages = messages.Shown().size();
        // Both operands are lvalues and the derived one converts to the base class, so the
        // expression refers to one of the two members and makes no copy. The same choice must be
        // made for Attach below, or the window and the attached services would differ.
        dialog = std::make_unique<MainWindow>(state, storage, recentFiles,
                                              badDumps ? badDumpIdentification : services);
        // Set ahead of Attach and Initialise, so that identification has its window from the first
        // moment it could be called.
        badDumpIdentification.window = dialog.get();
        (badDumps ? badDumpIdentification : services).Attach(*dialog, recentFiles);
        // The spy listens before Initialise runs, so its count starts from zero requests and would
        // include one made during start-up.
        downloads = std::make_unique<QSignalSpy>(&dialog->Rom(), &RomPage::DownloadRequested);
        dialog->Initialise();
    }

    // Writes a file of size copies of fill and returns its full path. Equal size and fill give
    // equal content and so the same fingerprint; tests that need two different records vary one of
    // them, such as 4096 bytes of 'a' against 4096 bytes of 'b'.
    std::string Rom(const std::string& name, std::size_t size, char fill = 'r') const {
        const std::string path = dir.File(name);
        WriteFile(path, std::string(size, fill));
        return path;
    }
    // Finds a control of the ROM page by its number. The default type is enough for geometry,
    // visibility and mouse events; name the concrete widget type to read its text or items.
    template <typename Widget = QWidget> Widget* RomControl(int id) const {
        return dialog->Rom().Control<Widget>(id);
    }
    template <typename Widget = QWidget> Widget* InfoControl(RomInfoControl id) const {
        return dialog->RomInfo().Control<Widget>(Id(id));
    }
    QComboBox* SchemeList() const { return RomControl<QComboBox>(Id(RomPageControl::SchemeList)); }
    QString StatusText() const { return dialog->Strip().Bar().WindowText(); }
    /// The user picks position with the keyboard, from the one above it.
    void ChooseScheme(int position) const {
        // Setting the index from code does not count as the user's choice; the key press that
        // follows does. ChooseScheme(3) sets 2 and presses Down to reach 3, so the last step is a
        // real change even when 3 was selected already.
        SchemeList()->setCurrentIndex(position - 1);
        QTest::keyClick(SchemeList(), Qt::Key_Down);
        QCOMPARE(SchemeList()->currentIndex(), position);
    }
    // Returns the stored fields in column order, so a RomColumn value serves as the index, or an
    // empty vector when there is no row for the fingerprint. Check for an empty result before
    // indexing unless the test has just proved or caused a write.
    std::vector<std::string> Row(const std::string& fingerprint) {
        const auto values = database.Lookup(fingerprint, AllRomColumns());
        return values ? *values : std::vector<std::string>{};
    }
    // Counts the messages shown since the database was opened.
    std::size_t NewMessages() const { return messages.Shown().size() - openMessages; }

    // The order of the members matters. The folder comes first because the paths and storages are
    // built from it, and the state, messages and database come before the services that are given
    // them. Destruction runs backwards, so the spy and the main window go before the services, the
    // database and the folder.
    TempDir dir;
    std::string databasePath;
    IniSettingsStorage storage;
    IniSettingsStorage recentStorage;
    RecentFileList recentFiles;
    AppState state;
    FakeMessageBox messages;
    std::size_t openMessages = 0;
    RomDatabase database;
    MainWindowServices services;
    // Built in every Window but attached only when badDumps is set; otherwise its window pointer
    // is filled in and not used.
    BadDumpIdentification badDumpIdentification;
    std::unique_ptr<MainWindow> dialog;
    std::unique_ptr<QSignalSpy> downloads;
};

// Sends the context menu event directly, since QTest::mouseClick on a widget delivers just the
// mouse events. sendEvent returns after the event has been handled, so a file chooser opened by it
// must have its answer prepared beforehand.
void RightClick(QWidget* control) {
    const QPoint centre = control->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, centre, control->mapToGlobal(centre));
    QApplication::sendEvent(control, &event);
}

} // namespace

// Each test function builds its own Window, with its own folder, settings and database, so no test
// depends on what another stored or on the order in which they run.
class RomPagesTest : public GuiTest {
    Q_OBJECT

private slots:
    // Edits on the Database page are asked about before identification replaces them (another ROM
    // dropped, a typed path sent, the window closed): Yes writes them back, No drops them, Cancel keeps
    // the record, the ROM and the window as they were.
    void editedRecordIsAskedAboutBeforeItIsReplaced_data() {
        // Three ways of replacing the record times three answers make nine rows, named for example
        // "drop, Yes" or "close, Cancel".
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        for (const char* how : {"drop", "typed path and Download", "close"})
            for (const int answer : {int(QMessageBox::Yes), int(QMessageBox::No), int(QMessageBox::Cancel)})
                QTest::addRow("%s, %s", how,
                              answer == QMessageBox::Yes  ? "Yes"
                              : answer == QMessageBox::No ? "No"
                                                          : "Cancel")
                    << QString(how) << answer;
    }
    void editedRecordIsAskedAboutBeforeItIsReplaced() {
        QFETCH(QString, how);
        QFETCH(int, answer);
        Window window;
        const std::string first = window.Rom("first.bin", 4096, 'a');
        const std::string second = window.Rom("second.bin", 4096, 'b');
        window.dialog->DropFiles({first}, {});
        auto* name = window.InfoControl<QLineEdit>(RomInfoControl::Name);
        name->setText("My Game");

        QString question;
        // The handler must be in place before the action, because the message box blocks in its
        // own event loop until a button is pressed. If no box opens, question stays empty and the
        // comparison after the action fails.
        WhenModalOpens([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            question = box->text();
            box->button(QMessageBox::StandardButton(answer))->click();
        });
        if (how == "drop") {
            window.dialog->DropFiles({second}, {});
        } else if (how == "close") {
            // The window has to be visible first; otherwise the later check that Cancel keeps it
            // open, or that the other answers close it, would say nothing.
            window.dialog->show();
            window.dialog->close();
        } else {
            window.RomControl<QLineEdit>(Id(RomPageControl::RomPath))
                ->setText(QString::fromStdString(second));
            // Clears earlier requests, so that the count checked after Cancel covers this Download
            // alone.
            window.downloads->clear();
            window.dialog->Rom().OnDownload();
        }
        // The name in the question is the edited text from the page, which at this point is not
        // yet in the database.
        QCOMPARE(question, QString("Save the changes to the record of My Game?"));

        // A missing row and a row without a name both count as an empty string here.
        // Identification alone stores nothing, so "My Game" can only have come from answering Yes.
        const std::string stored = window.Row(FingerprintFile(first)).empty()
                                       ? std::string()
                                       : window.Row(FingerprintFile(first))[std::size_t(RomColumn::Name)];
        QCOMPARE(stored, std::string(answer == QMessageBox::Yes ? "My Game" : ""));
        if (answer == QMessageBox::Cancel) {
            QCOMPARE(name->text(), QString("My Game"));
            // The fingerprint shows that the whole record still belongs to the first file, not
            // just that the name field kept its text.
            QCOMPARE(window.dialog->RomInfo().CurrentRecord()[RomColumn::MD5], FingerprintFile(first));
            if (how == "close")
                QVERIFY(window.dialog->isVisible());
            if (how == "typed path and Download")
                QCOMPARE(window.downloads->count(), 0); // nothing went out for the kept ROM
            // Settled: the window closes without asking again once the edits are gone.
            name->setText("");
            // The first file had no stored name, so an empty field matches what identification
            // loaded and is no longer an edit.
            window.dialog->close();
        } else if (how != "close") {
            // Yes and No both go on to the second file; they differ only in what was stored for
            // the first.
            QCOMPARE(window.dialog->RomInfo().CurrentRecord()[RomColumn::MD5], FingerprintFile(second));
        } else {
            QVERIFY(!window.dialog->isVisible());
        }
    }

    // A new ROM, however it comes, takes the last job's result off the strip.
    void aNewRomClearsTheLastResultFromTheStrip() {
        Window window;
        const std::string rom = window.Rom("next.bin", 4096);
        window.dialog->Strip().ShowText("4096 Bytes read. Verify OK.");
        window.dialog->DropFiles({rom}, {});
        QCOMPARE(window.StatusText(), QString::fromStdString(window.services.ConnectionMessage()));
        // The old result is put back first, so the second comparison proves that the menu command
        // clears the strip too, even though it chooses the same file again.
        window.dialog->Strip().ShowText("4096 Bytes read. Verify OK.");
        AnswerFileChooser(rom);
        window.dialog->RunCommand(MainCommand::SelectRom);
        QCOMPARE(window.StatusText(), QString::fromStdString(window.services.ConnectionMessage()));
    }
    void controlsStandAtTheirDialogUnits() {
        Window window;
        RomPage& rom = window.dialog->Rom();
        // Dialog units scale with the font, so the expected pixels are worked out from the page's
        // own font and hold whatever font the platform supplies. The information page gets its own
        // units below for the same reason.
        const DialogUnits units(rom.font());
        // Quick pick 3 is the fourth button of the first row, quick pick 4 the third.
        QCOMPARE(window.RomControl(1076)->geometry(), units.ToPixels(279, 96, 82, 12));
        QCOMPARE(window.RomControl(1077)->geometry(), units.ToPixels(190, 96, 82, 12));
        QCOMPARE(window.RomControl(1085)->geometry(), units.ToPixels(190, 122, 82, 12));
        QCOMPARE(window.RomControl(Id(RomPageControl::Download))->geometry(),
                 units.ToPixels(315, 69, 51, 14));
        QCOMPARE(rom.ToolTips().TipOf(window.RomControl(1080)),
                 QString("Right Click to select ROM-Image. Left Click to Download the chosen ROM.\n"
                         "From the keyboard: Shift+F10 or the Menu key selects the ROM-Image."));
        QCOMPARE(window.RomControl(1080)->toolTipDuration(), 5000);

        RomInfoPage& info = window.dialog->RomInfo();
        const DialogUnits infoUnits(info.font());
        QCOMPARE(window.InfoControl(RomInfoControl::Note)->geometry(), infoUnits.ToPixels(28, 37, 219, 53));
        QCOMPARE(window.InfoControl(RomInfoControl::Manufacturer)->geometry(),
                 infoUnits.ToPixels(273, 7, 96, 12));
        QCOMPARE(window.InfoControl(RomInfoControl::Save)->geometry(), infoUnits.ToPixels(355, 91, 13, 12));
        QCOMPARE(info.ToolTips().TipOf(window.InfoControl(RomInfoControl::Save)),
                 QString("Write Info to Database."));
        QCOMPARE(window.InfoControl(RomInfoControl::Save)->toolTipDuration(), 30000);
        QVERIFY(window.InfoControl<QLineEdit>(RomInfoControl::Md5)->isReadOnly());

        // isVisible() is true only when the window is shown and the page is the current tab.
        // Without these two lines the check for hidden controls below would pass for every
        // control.
        window.dialog->show();
        window.dialog->Tabs().SetCurrentIndex(1);
        QVERIFY(window.InfoControl(RomInfoControl::Name)->isVisible());
        QVERIFY(window.InfoControl(RomInfoControl::Type)->isVisible());
        for (RomInfoControl hidden :
             {RomInfoControl::LeftDifficulty, RomInfoControl::RightDifficulty, RomInfoControl::Cpu,
              RomInfoControl::HmoveBlanks, RomInfoControl::XStart, RomInfoControl::YStart,
              RomInfoControl::Width, RomInfoControl::Height, RomInfoControl::FrameRate})
            QVERIFY(!window.InfoControl(hidden)->isVisible());

        auto* type = window.InfoControl<QComboBox>(RomInfoControl::Type);
        QCOMPARE(type->count(), 22);
        QCOMPARE(type->itemText(3), QString("F8SC"));
        QCOMPARE(type->itemText(21), QString("AR"));
        auto* hmove = window.InfoControl<QComboBox>(RomInfoControl::HmoveBlanks);
        QCOMPARE(hmove->itemText(0), QString("No")); // a sorted list
        QCOMPARE(window.InfoControl<QComboBox>(RomInfoControl::Rarity)->itemText(8),
                 QString("New Release (Video Format Conversion)"));
    }

    void identificationShowsPathSizeSchemeAndRecordAndStoresNothing() {
        Window window;
        const std::string rom = window.Rom("game.bin", 8192);
        window.dialog->DropFiles({rom}, {});
        QCOMPARE(window.RomControl<QLineEdit>(Id(RomPageControl::RomPath))->text(),
                 QString::fromStdString(rom));
        QCOMPARE(window.RomControl<QLabel>(Id(RomPageControl::RomSize))->text(), QString("8192 Bytes."));
        // A file of one repeated byte offers no scheme to detect, so the size decides: 8192 bytes
        // gives position 2.
        QCOMPARE(window.SchemeList()->currentIndex(), 2);
        QCOMPARE(window.InfoControl<QLineEdit>(RomInfoControl::Md5)->text(),
                 QString::fromStdString(FingerprintFile(rom)));
        // The system's own selection is not the user's choice: nothing is written.
        QVERIFY(window.Row(FingerprintFile(rom)).empty());
        QCOMPARE(window.NewMessages(), std::size_t(0));
    }

    void detectedSchemeIsSelectedNamedOnTheStatusStripAndNotStored() {
        Window window;
        // 8 KiB with accesses to two of Parker Brothers' slice hotspots and none to F8's.
        std::vector<std::uint8_t> image(8192, 0xEA);
        // The rest of the image is uniform filler. The accesses go in at offsets 0x100 to 0x106,
        // inside the first 4096 bytes.
        image[0] = image[4096] = 0x78;
        const std::vector<std::uint8_t> accesses{0xAD, 0xE0, 0x1F, 0xEA, 0xAD, 0xF2, 0x1F};
        std::copy(accesses.begin(), accesses.end(), image.begin() + 0x100);
        const std::string rom = window.dir.File("e0.bin");
        WriteFile(rom, image);
        const std::string md5 = FingerprintFile(rom);

        window.dialog->DropFiles({rom}, {});
        // By size alone these 8192 bytes would give position 2, so 18 shows that the content was
        // examined.
        QCOMPARE(window.SchemeList()->currentIndex(), 18);
        QCOMPARE(window.StatusText(), QString("Bankswitching detected: E0"));
        QVERIFY(window.Row(md5).empty());

        // The user's choice is stored and wins over the content from then on.
        window.ChooseScheme(3);
        // Indexing the row is possible because ChooseScheme has just made the program write it;
        // the check above found none.
        QCOMPARE(window.Row(md5)[std::size_t(RomColumn::Type)], std::string("F8SC"));
        window.dialog->DropFiles({rom}, {});
        QCOMPARE(window.SchemeList()->currentIndex(), 3);
        QCOMPARE(window.StatusText(), QString("Morravine Cartridge Not Found.")); // no word of detection

        // Off: the size decides, and the status strip says nothing.
        window.dialog->Menu().Action(MainCommand::DetectScheme)->trigger();
        // One changed byte gives the file a new fingerprint and so no stored row. With the same
        // content the stored F8SC would win and select position 3, and the test would say nothing
        // about detection being off.
        image[0] = 0xD8;
        const std::string other = window.dir.File("e0-other.bin");
        WriteFile(other, image);
        window.dialog->DropFiles({other}, {});
        // The accesses to the hotspots are still in the image, yet the position is the one for the
        // size.
        QCOMPARE(window.SchemeList()->currentIndex(), 2);
        QCOMPARE(window.StatusText(), QString("Morravine Cartridge Not Found."));
    }

    void unreadableFileNamesFileAndCauseAndLeavesThePageAsItWas() {
        Window window;
        const std::string rom = window.Rom("game.bin", 16384);
        window.dialog->DropFiles({rom}, {});
        // Covers two failures: a path that exists but is a folder, and a file that does not exist.
        for (const std::string& bad : {window.dir.Path().string(), window.dir.File("vanished.bin")}) {
            // Counted anew in each round, so each bad path must produce exactly one message of its
            // own.
            const std::size_t before = window.messages.Shown().size();
            window.dialog->DropFiles({bad}, {});
            QCOMPARE(window.messages.Shown().size(), before + 1);
            const UserMessage& box = window.messages.Shown().back();
            QCOMPARE(box.caption, std::string("Error."));
            QVERIFY2(box.text.find(bad) != std::string::npos, box.text.c_str());
            QCOMPARE(window.RomControl<QLineEdit>(Id(RomPageControl::RomPath))->text(),
                     QString::fromStdString(rom));
            QCOMPARE(window.RomControl<QLabel>(Id(RomPageControl::RomSize))->text(), QString("16384 Bytes."));
            // The path is also held in the settings, apart from the text on the page, and must not
            // take the bad one either.
            QCOMPARE(window.state.settings.romFileText, rom);
            QCOMPARE(window.dialog->RomInfo().CurrentRecord()[RomColumn::MD5], FingerprintFile(rom));
        }
        window.dialog->OpenFileAndDownload(window.dir.File("vanished.bin")); // no download after it
        // The spy has been counting since the window was built, so this also shows that none of
        // the drops above asked for a download.
        QCOMPARE(window.downloads->count(), 0);
    }

    void rightClickAssignsAQuickPickWithoutIdentifying() {
        Window window;
        const std::string rom = window.Rom("Abcdefghijklmnopqrstuvwxyz.bin", 4096); // 26 characters
        AnswerFileChooser(rom);
        RightClick(window.RomControl(1076));
        // The caption is cut after 20 characters, at "t", while the setting checked next keeps the
        // full path.
        QCOMPARE(window.RomControl<QPushButton>(1076)->text(), QString("Abcdefghijklmnopqrst"));
        // The array counts from zero, so quick pick 3 is element 2.
        QCOMPARE(window.state.settings.quickPicks[2], rom);
        // An empty fingerprint means that no ROM has been identified in this window yet.
        QCOMPARE(window.dialog->RomInfo().CurrentRecord()[RomColumn::MD5], std::string());
        QCOMPARE(window.RomControl<QLineEdit>(Id(RomPageControl::RomPath))->text(), QString());
        QCOMPARE(window.downloads->count(), 0);

        // A right click beside the buttons opens no chooser (a chooser would wait for an answer).
        RightClick(window.RomControl(Id(RomPageControl::RomSize)));
        QCOMPARE(window.state.settings.quickPicks[2], rom);

        // The left click identifies the quick pick's ROM and downloads it.
        QTest::mouseClick(window.RomControl(1076), Qt::LeftButton);
        QCOMPARE(window.downloads->count(), 1);
        QCOMPARE(window.RomControl<QLineEdit>(Id(RomPageControl::RomPath))->text(),
                 QString::fromStdString(rom));
        QCOMPARE(window.dialog->RomInfo().CurrentRecord()[RomColumn::MD5], FingerprintFile(rom));
    }

    void badDumpWarnsOnceBeforeTheAutomaticDownloadAndAgainAfterACancel() {
        // The second argument selects BadDumpIdentification; the content of the file written below
        // has no influence on the fingerprint.
        Window window(true, true);
        window.dialog->Menu().Action(MainCommand::AutoDownload)->trigger();
        QCOMPARE(window.state.settings.autoDownload, 1);
        const std::string rom = window.Rom("bad.bin", 4096);

        std::vector<int> downloadsAtWarning;
        // Runs while the warning is being shown and notes how many downloads had gone out by then.
        // That proves the order, which the final counts alone could not.
        window.messages.onShow = [&](const UserMessage& box) {
            QCOMPARE(box.caption, std::string("Warning"));
            QCOMPARE(box.text,
                     std::string("You selected a bad dump which will either not run at all or not run "
                                 "reliably on the Morravine Cartridge."));
            downloadsAtWarning.push_back(int(window.downloads->count()));
        };
        AnswerFileChooser(rom);
        QTest::mouseClick(window.RomControl(Id(RomPageControl::Browse)), Qt::LeftButton);
        // One entry with the value 0 means a single warning, shown before the download was
        // requested.
        QCOMPARE(downloadsAtWarning, std::vector<int>{0});
        QCOMPARE(window.downloads->count(), 1);
        QCOMPARE(window.recentFiles.Entries(), std::vector<std::string>{rom});

        // An empty answer stands for a cancelled chooser. The earlier ROM stays selected and, with
        // automatic download on, is warned about and downloaded again.
        AnswerFileChooser("");
        window.dialog->RunCommand(MainCommand::SelectRom);
        // The second warning came after the first download and before the second, hence 1.
        QCOMPARE(downloadsAtWarning, (std::vector<int>{0, 1}));
        QCOMPARE(window.downloads->count(), 2); // the earlier ROM
        QCOMPARE(window.state.settings.romFileText, rom);
        // The cancelled choice adds nothing to the list of recent files.
        QCOMPARE(window.recentFiles.Entries().size(), std::size_t(1));
    }

    void userSchemeChangeStoresTheTypeAndShowsDataStored() {
        Window window;
        const std::string rom = window.Rom("game.bin", 8192);
        const std::string md5 = FingerprintFile(rom);
        window.dialog->DropFiles({rom}, {});
        window.ChooseScheme(3);
        QCOMPARE(window.InfoControl<QComboBox>(RomInfoControl::Type)->currentText(), QString("F8SC"));
        QCOMPARE(window.StatusText(), QString("Data stored."));
        QCOMPARE(window.Row(md5)[std::size_t(RomColumn::Type)], std::string("F8SC"));
        QCOMPARE(window.state.settings.currentSchemePosition, 3);

        // Position 17 leaves Type; the row is written all the same, with what the page shows, an
        // unsaved edit of the information page included.
        window.dialog->Strip().ShowText("");
        window.InfoControl<QLineEdit>(RomInfoControl::Name)->setText("Edited name");
        window.ChooseScheme(17);
        QCOMPARE(window.InfoControl<QComboBox>(RomInfoControl::Type)->currentText(), QString("F8SC"));
        // The strip was emptied before the choice, so this text can only come from the second
        // write.
        QCOMPARE(window.StatusText(), QString("Data stored."));
        QCOMPARE(window.Row(md5)[std::size_t(RomColumn::Type)], std::string("F8SC"));
        QCOMPARE(window.Row(md5)[std::size_t(RomColumn::Name)], std::string("Edited name"));
        // The settings remember the chosen position even when it has no matching type, while the
        // stored type remains F8SC.
        QCOMPARE(window.state.settings.currentSchemePosition, 17);
        QCOMPARE(window.NewMessages(), std::size_t(0));

        // Identification offers the stored type again.
        window.SchemeList()->setCurrentIndex(0);
        window.dialog->DropFiles({rom}, {});
        // Position 3 comes from the stored F8SC: the size would give 2, and the last position
        // chosen by the user was 17.
        QCOMPARE(window.SchemeList()->currentIndex(), 3);
    }

    void readOnlyDatabaseAndASchemeChangeWriteAndShowNothing() {
        Window window(false);
        QVERIFY(window.database.DatabaseReadOnly());
        const std::string rom = window.Rom("game.bin", 8192);
        window.dialog->DropFiles({rom}, {});
        window.dialog->Strip().ShowText("before");
        // The choice still changes Type on the page to F6; what must not happen is a write, a
        // message or a new text on the strip.
        window.ChooseScheme(5);
        QCOMPARE(window.InfoControl<QComboBox>(RomInfoControl::Type)->currentText(), QString("F6"));
        QCOMPARE(window.StatusText(), QString("before"));
        QCOMPARE(window.NewMessages(), std::size_t(0));
        // Neither opening the missing database nor the attempted change may create the file.
        QVERIFY(!std::filesystem::exists(window.databasePath));

        // Without the database the record keeps its fields: a second file offers the chosen scheme.
        const std::string other = window.Rom("other.bin", 4096);
        window.dialog->DropFiles({other}, {});
        QCOMPARE(window.SchemeList()->currentIndex(), 5);

        // The Download command skips the write silently; Save and menu 136 say why they cannot write.
        QTest::mouseClick(window.RomControl(Id(RomPageControl::Download)), Qt::LeftButton);
        QCOMPARE(window.downloads->count(), 1);
        QCOMPARE(window.NewMessages(), std::size_t(0));
        QCOMPARE(window.StatusText(), QString("Morravine Cartridge Not Found."));
        window.dialog->Strip().ShowText("before");
        qobject_cast<QPushButton*>(window.InfoControl(RomInfoControl::Save))->click();
        window.dialog->RunCommand(MainCommand::WriteInfo);
        // One message comes from the Save button and one from the menu command.
        QCOMPARE(window.NewMessages(), std::size_t(2));
        QCOMPARE(window.messages.Shown().back().text,
                 std::string("The Morravine Database is in Read Only Mode. Writing is not possible"));
        QCOMPARE(window.StatusText(), QString("before"));
    }

    // Texts the toolkit cannot hold as they are (bytes invalid in the locale's encoding, CR LF in Note)
    // go back to the database unchanged unless the user edits them.
    void aWriteBackKeepsTheBytesOfFieldsLeftAlone() {
        Window window;
        const std::string rom = window.Rom("game.bin", 8192);
        const std::string md5 = FingerprintFile(rom);
        // In UTF-8, 0xE9 opens a three-byte sequence that a space cannot continue, and 0xFF never
        // occurs at all. Converting this name to a QString and back would therefore change its
        // bytes.
        const std::string name = "Caf\xE9 \xFF";
        // QPlainTextEdit gives its lines back separated by a plain LF, so writing back the
        // control's text would lose the CR.
        const std::string note = "first line\r\nsecond line";
        // Stored before the file is dropped, because identification is what loads the row into the
        // page.
        window.database.Store(md5,
                              std::vector<ColumnValue>{{RomColumn::Name, name}, {RomColumn::Note, note}});
        window.dialog->DropFiles({rom}, {});

        // Editing one other field gives Save something to write, so the untouched fields take part
        // in a real write.
        window.InfoControl<QLineEdit>(RomInfoControl::Manufacturer)->setText("Zoroduruz");
        qobject_cast<QPushButton*>(window.InfoControl(RomInfoControl::Save))->click();

        const std::vector<std::string> row = window.Row(md5);
        QCOMPARE(row[std::size_t(RomColumn::Name)], name);
        QCOMPARE(row[std::size_t(RomColumn::Note)], note);
        QCOMPARE(row[std::size_t(RomColumn::Manufacturer)], std::string("Zoroduruz"));
    }

    void saveWithEveryFieldEmptyButMd5EmptiesTheRow() {
        Window window;
        const std::string rom = window.Rom("game.bin", 8192);
        const std::string md5 = FingerprintFile(rom);
        std::vector<ColumnValue> full;
        // The text names its own column, so a value that lands in the wrong field is noticed. MD5
        // is left out because it is the key of the row.
        for (RomColumn column : RomColumnsWithoutMd5())
            full.emplace_back(column, "stored " + std::string(ColumnName(column)));
        window.database.Store(md5, full);
        window.dialog->DropFiles({rom}, {});
        // Every field is on the page, the hidden ones too.
        QCOMPARE(window.InfoControl<QLineEdit>(RomInfoControl::FrameRate)->text(),
                 QString("stored FrameRate"));
        QCOMPARE(window.InfoControl<QComboBox>(RomInfoControl::Cpu)->currentText(), QString("stored CPU"));
        QCOMPARE(window.InfoControl<QPlainTextEdit>(RomInfoControl::Note)->toPlainText(),
                 QString("stored Note"));

        // findChildren searches all levels, so it also finds the line edits inside editable combo
        // boxes and clears those fields too. The read-only field is skipped, as it holds the
        // fingerprint; Note is no QLineEdit and is cleared separately.
        for (QLineEdit* line : window.dialog->RomInfo().findChildren<QLineEdit*>())
            if (!line->isReadOnly())
                line->clear();
        window.InfoControl<QPlainTextEdit>(RomInfoControl::Note)->clear();
        qobject_cast<QPushButton*>(window.InfoControl(RomInfoControl::Save))->click();

        // Every element starts as an empty string, and column 0 is MD5, the one field that must
        // survive.
        std::vector<std::string> expected(kRomColumnCount);
        expected[0] = md5;
        QCOMPARE(window.Row(md5), expected);
        QCOMPARE(window.StatusText(), QString("Data stored."));
        // Saving must update the existing row, neither adding a second one nor deleting the
        // emptied one.
        QCOMPARE(window.database.OpenRowsOf(md5).Count(), 1);
    }

    void downloadWritesTheRecordBackFirst() {
        Window window;
        const std::string rom = window.Rom("game.bin", 8192);
        window.dialog->DropFiles({rom}, {});
        window.InfoControl<QComboBox>(RomInfoControl::Rarity)->setEditText("Seen once"); // not in the list
        window.dialog->RunCommand(MainCommand::DownloadRom);
        QCOMPARE(window.downloads->count(), 1);
        const std::vector<std::string> row = window.Row(FingerprintFile(rom));
        // The write back stores a complete row, although just one field was edited.
        QCOMPARE(row.size(), std::size_t(kRomColumnCount));
        QCOMPARE(row[std::size_t(RomColumn::Rarity)], std::string("Seen once"));
        // Stored first, then the download looked for the cartridge.
        QCOMPARE(window.StatusText(), QString("Morravine Cartridge Not Found."));
    }

    void typingStopsAtTheLimitButLongerStoredTextsShowWhole() {
        Window window;
        window.dialog->show();
        window.dialog->Tabs().SetCurrentIndex(1);
        auto* manufacturer = window.InfoControl<QLineEdit>(RomInfoControl::Manufacturer);
        manufacturer->setFocus();
        QTest::keyClicks(manufacturer, QString(300, 'm'));
        // Of the 300 characters typed, the field accepts 50.
        QCOMPARE(manufacturer->text().size(), 50);

        auto* format = window.InfoControl<QComboBox>(RomInfoControl::Format);
        // Seven characters are typed and the limit of five leaves "SECAM". The keys go to the line
        // edit inside the combo box, which is where the limit applies.
        QTest::keyClicks(format->lineEdit(), "SECAM-X");
        QCOMPARE(format->currentText(), QString("SECAM"));

        auto* note = window.InfoControl<QPlainTextEdit>(RomInfoControl::Note);
        note->setFocus();
        QTest::keyClicks(note, QString(300, 'n'));
        // QPlainTextEdit has no maximum length of its own, so this limit depends on the page's own
        // handling.
        QCOMPARE(note->toPlainText().size(), 255);

        // A reference to the page's own record: the values set here reach the controls through
        // Refresh(), and ControlsToValues() further down writes back into the same object.
        RomRecord& record = window.dialog->RomInfo().CurrentRecord();
        record[RomColumn::Manufacturer] = std::string(80, 'x');
        record[RomColumn::Type] = "XYZ";
        window.dialog->RomInfo().Refresh();
        // A QLineEdit cuts its text to its maximum length, so the limit of 50 must give way when a
        // longer value is loaded.
        QCOMPARE(manufacturer->text().size(), 80);
        // Moves the cursor to the end without selecting, so Backspace below removes one character,
        // not the whole text.
        manufacturer->end(false);
        QTest::keyClick(manufacturer, Qt::Key_A);
        QCOMPARE(manufacturer->text().size(), 80); // no longer than it was
        QTest::keyClick(manufacturer, Qt::Key_Backspace);
        QCOMPARE(manufacturer->text().size(), 79);
        // Copies the controls into the record; the 79 characters and the unchanged Type show that
        // neither the typing limit nor the combo box altered the loaded values on the way back.
        window.dialog->RomInfo().ControlsToValues();
        QCOMPARE(record[RomColumn::Manufacturer], std::string(79, 'x'));
        QCOMPARE(record[RomColumn::Type], std::string("XYZ"));
    }
};

TESSALAND_GUI_TEST(RomPagesTest);
#include "RomPagesTest.moc"
