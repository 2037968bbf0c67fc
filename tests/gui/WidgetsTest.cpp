// The shared widgets: status strip, tab host, indicators, bitmap buttons, tooltips, choosers, boxes.
#include "GuiTestMain.h"

#include "pages/MulticartPage.h"
#include "pages/RomPage.h"
#include "platform/IniSettingsStorage.h"
#include "resources/ControlIds.h"
#include "resources/ResourceIds.h"
#include "support/TempDir.h"
#include "ui/BitmapButton.h"
#include "ui/FileChooser.h"
#include "ui/FolderChooser.h"
#include "ui/ImageLabel.h"
#include "ui/QtMessageBoxes.h"
#include "ui/QtMessagePump.h"
#include "ui/StatusProgressBar.h"
#include "ui/TabPageHost.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <filesystem>

// Checks the shared widgets by calling them directly and comparing what they answer, the geometry
// they compute and the pixels they paint. Qt Test runs the private slots one after another, and
// the tests share no fields: what a test needs it builds locally. Tests of modal choosers and
// boxes follow a fixed order: WhenModalOpens is given the answer first, then the blocking call
// opens the window, and only after it returns are the results compared. Painted widgets are
// rendered to an image without being shown on screen.
class WidgetsTest : public GuiTest {
    Q_OBJECT

private slots:
    // The setters answer the value they replace, so each comparison checks the previous step as
    // well. SetRange32 packs the old limits into one number, upper limit in the high 16 bits and
    // lower limit in the low 16: after the range 10..20 it answers (20 << 16) | 10. GetRange(true)
    // reads the lower limit. The steps build on each other, so their order matters: position 100
    // becomes 20 in the range 10..20, then 5 in -5..5.
    void statusBarRequestsClampSwapAndAnswerTheOldValues() {
        StatusProgressBar bar;
        QCOMPARE(bar.GetRange(true), 0);
        QCOMPARE(bar.GetRange(false), 100);
        QCOMPARE(bar.SetPos(150), 0);
        QCOMPARE(bar.Position(), 100);
        QCOMPARE(bar.SetRange32(20, 10), std::uint32_t(100) << 16); // swapped; old range 0..100
        QCOMPARE(bar.GetRange(true), 10);
        QCOMPARE(bar.GetRange(false), 20);
        QCOMPARE(bar.Position(), 20); // clamped into the new range
        QCOMPARE(bar.SetRange32(-5, 5), (std::uint32_t(20) << 16) | 10);
        QCOMPARE(bar.Position(), 5);
        QCOMPARE(bar.SetPos(-100), 5);
        QCOMPARE(bar.Position(), -5);
    }

    void statusBarPaintsTheGradientUnderTheBarAndSplitsTheText() {
        StatusProgressBar bar;
        bar.resize(400, 20);
        const QColor background = QApplication::palette().color(QPalette::Button);
        // Two colours 100 apart in red and green make the band readable from the pixel. Band 49
        // covers x = 196 at 4 pixels a band on a width of 400, and 100 - 49 = 51.
        bar.SetGradient({{100, 100, 200}, {0, 0, 200}});
        bar.SetTextColours(Qt::white, Qt::black);
        bar.SetRange32(0, 1000);
        // Half of the range 0..1000 puts the end of the bar at x = 200, the border used by the
        // checks below: x = 300 must show the plain background although the gradient is computed
        // for the whole width.
        bar.SetPos(500);
        // Sixty wide letters make sure that the text reaches both sides of x = 200.
        bar.SetStatusText(QString(60, QChar('W')));
        const QImage image = bar.Render();
        // The gradient is laid over the whole width: at x = 0 the first colour, at x = 196 band 49.
        QCOMPARE(QColor(image.pixel(0, 1)), QColor(100, 100, 200));
        QCOMPARE(QColor(image.pixel(196, 1)), QColor(51, 51, 200));
        QCOMPARE(QColor(image.pixel(300, 1)), background);
        bool whiteLeft = false, blackLeft = false, whiteRight = false, blackRight = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Only pure white and pure black count, so the blended pixels at the edges of the
                // letters do not matter. The gradient keeps blue at 200 and therefore adds neither
                // colour itself.
                const QColor c(image.pixel(x, y));
                (x < 200 ? whiteLeft : whiteRight) |= c == Qt::white;
                (x < 200 ? blackLeft : blackRight) |= c == Qt::black;
            }
        QVERIFY(whiteLeft && blackRight);
        QVERIFY(!blackLeft && !whiteRight);

        // With the text gone no letters cross the middle of the strip, so row 10 can be compared
        // with the background over the whole width.
        bar.SetStatusText(QString());
        QVERIFY(!bar.TextShown());
        bar.SetRange32(7, 7); // an empty range: no bar
        const QImage empty = bar.Render();
        for (int x = 0; x < empty.width(); ++x)
            QCOMPARE(QColor(empty.pixel(x, 10)), background);
    }

    void statusBarCutsALongTextAtItsEndNotAtBothSides() {
        StatusProgressBar bar;
        bar.resize(300, 20);
        const QString shortText = QStringLiteral("Saved.");
        const QString longText =
            QStringLiteral("Could not load 1 File(s) with a wrong file size (BAD-SIZE.bin). ") +
            QStringLiteral("No free row for 18 files: GAME-123.bin, GAME-124.bin and 16 more.");
        // A text that fits is shown as it is, without an ellipsis; this is the case to compare the
        // long one with.
        bar.SetStatusText(shortText);
        QCOMPARE(bar.ShownText(), shortText);
        bar.SetStatusText(longText);
        // Its beginning is what the user reads first; the whole text is in the tip.
        const QString shown = bar.ShownText();
        QVERIFY(shown.startsWith(QStringLiteral("Could not load")));
        QVERIFY(shown.endsWith(QChar(0x2026)));
        // The ellipsis counts towards the width too: what is shown, mark included, has to fit the
        // 300 pixels.
        QVERIFY(QFontMetrics(bar.font()).horizontalAdvance(shown) <= bar.width());
        QCOMPARE(bar.toolTip(), longText);
        QCOMPARE(bar.WindowText(), longText);
        // The error text goes to the end of the tip; the check leaves open what stands before it.
        bar.MarkError(QStringLiteral("Incremental Download switched off."));
        QVERIFY(bar.toolTip().endsWith(QStringLiteral("Incremental Download switched off.")));
    }

    void tabHostPlacesPagesBelowEveryRowOfTabs() {
        using Edge = TabPageHost::TabEdge;
        // The arguments are the edge, the width and height of the host, the thickness of one row
        // of tabs and the number of rows. The page loses rows times thickness on the side of the
        // tabs and a margin of 4 on all sides: two rows of 20 at the top give y = 2 * 20 + 4 = 44
        // and height 300 - 40 - 8 = 252. At the bottom or right the origin stays at 4 and only the
        // size shrinks.
        QCOMPARE(TabPageHost::PageRect(Edge::Top, 600, 300, 20, 1), QRect(4, 24, 592, 272));
        QCOMPARE(TabPageHost::PageRect(Edge::Top, 600, 300, 20, 2), QRect(4, 44, 592, 252));
        QCOMPARE(TabPageHost::PageRect(Edge::Bottom, 600, 300, 20, 2), QRect(4, 4, 592, 252));
        QCOMPARE(TabPageHost::PageRect(Edge::Left, 600, 300, 30, 2), QRect(64, 4, 532, 292));
        QCOMPARE(TabPageHost::PageRect(Edge::Right, 600, 300, 30, 1), QRect(4, 4, 562, 292));

        TabPageHost host;
        host.resize(500, 300);
        auto* first = new QWidget;
        auto* second = new QWidget;
        QCOMPARE(host.AddPage("ROM", 7, first, true), 0);
        // A null page is refused with -1 and leaves no tab behind, so the next page still gets
        // index 1.
        QCOMPARE(host.AddPage("none", 0, nullptr, true), -1);
        QCOMPARE(host.TabBar()->count(), 1);
        QCOMPARE(host.AddPage("Database", 8, second, true), 1);
        QCOMPARE(host.PageData(1), 8);
        // The host is never shown, so isVisible() would be false for both pages; isHidden() reads
        // the page's own flag. Adding the second page must not take the place of the first.
        QVERIFY(!first->isHidden());
        QVERIFY(second->isHidden());
        QCOMPARE(first->geometry().top(), host.TabBar()->sizeHint().height() + 4);
        host.SetCurrentIndex(1);
        QVERIFY(first->isHidden());
        QVERIFY(!second->isHidden());
    }

    void indicatorShowsTheFrameOfItsState() {
        ImageLabel label;
        label.resize(60, 30);
        QPixmap strip(48, 24);
        strip.fill(Qt::red);
        {
            // The painter lives in a block of its own so that painting on the strip has ended
            // before the label receives it. The result is two frames of 24 pixels, red for state 0
            // and green for state 1.
            QPainter painter(&strip);
            painter.fillRect(24, 0, 24, 24, Qt::green);
        }
        label.SetImage(strip, 24);
        QCOMPARE(label.TextAreaStart(), 29);
        label.SetImage(strip, 10);
        // The text start is not the frame width plus a fixed gap: a width of 24 answers 29, a
        // width of 10 answers 20.
        QCOMPARE(label.TextAreaStart(), 20);
        // Back to frames of 24 pixels before painting, so that state 1 falls on the green half of
        // the strip.
        label.SetImage(strip, 24);
        label.SetState(1);
        const QImage image = label.grab().toImage();
        QCOMPARE(QColor(image.pixel(5, 15)), QColor(Qt::green));
        label.SetState(0);
        QCOMPARE(QColor(label.grab().toImage().pixel(5, 15)), QColor(Qt::red));
    }

    void bitmapButtonPicksItsImageByState() {
        BitmapButton button;
        button.SetImages(ResourceIds::kBitmapSave, ResourceIds::kBitmapSave,
                         ResourceIds::kBitmapSaveDisabled);
        QCOMPARE(button.CurrentImage(), ResourceIds::kBitmapSave);
        // The third image answers while the button is disabled, and enabling it brings the first
        // one back without another SetImages.
        button.setEnabled(false);
        QCOMPARE(button.CurrentImage(), ResourceIds::kBitmapSaveDisabled);
        button.setEnabled(true);
        button.setDown(true);
        QCOMPARE(button.CurrentImage(), ResourceIds::kBitmapSave);
        BitmapButton plain;
        plain.SetImages(ResourceIds::kBitmapNew, 0, 0); // 0 stands for the normal image
        plain.setEnabled(false);
        QCOMPARE(plain.CurrentImage(), ResourceIds::kBitmapNew);
    }

    void pageTooltipsWrapAndStayTheirTime() {
        AppState state;
        RomPage rom(state);
        QWidget* download = rom.Control(Id(RomPageControl::Download));
        QCOMPARE(rom.ToolTips().TipOf(download), QString("Download ROM-File to the Morravine Cart."));
        // Durations are in milliseconds: 5 seconds on this page, 30 on the multicart page below.
        QCOMPARE(download->toolTipDuration(), 5000);
        QVERIFY(download->testAttribute(Qt::WA_AlwaysShowToolTips));
        // Folder, storage and page are declared in this order because they are destroyed in
        // reverse: the page goes before the storage it was given, and the storage before the
        // folder with its file.
        TempDir dir;
        IniSettingsStorage storage(dir.File("settings.ini"), "Zoroduruz");
        MulticartPage multi(state.settings, storage);
        QCOMPARE(multi.Control(Id(MulticartControl::Save))->toolTipDuration(), 30000);

        const QFontMetrics metrics(QApplication::font());
        const QString tip = "Right Click to select ROM-Image. Left Click to Download the chosen ROM.";
        const QString wrapped = PageToolTips::Wrap(tip, metrics, PageToolTips::kMaxTipWidth);
        QVERIFY(wrapped.contains('\n'));
        for (const QString& line : wrapped.split('\n'))
            QVERIFY(metrics.horizontalAdvance(line) <= PageToolTips::kMaxTipWidth);
        // Turning the breaks back into spaces must give the original text, so wrapping replaces
        // spaces and neither drops nor splits a word. The replacement works on a copy, as it
        // changes the string it is called on.
        QCOMPARE(QString(wrapped).replace('\n', ' '), tip);
    }

    void fileChooserFilterAndBufferRules() {
        const auto entries = FileChooser::SplitFilter("PRO File (*.pro)|*.pro|All Files (*.*)|*.*");
        QCOMPARE(entries.size(), std::size_t(2));
        QCOMPARE(entries[1].pattern, std::string("*.*"));
        // A label without a pattern after it still makes an entry, with an empty pattern.
        const auto lone = FileChooser::SplitFilter("PRO File");
        QCOMPARE(lone.size(), std::size_t(1));
        QCOMPARE(lone[0].pattern, std::string());
        // A label that already ends in its pattern is kept; "Images" has none and gets it
        // appended, with the semicolons turned into the spaces Qt expects between patterns.
        QCOMPARE(FileChooser::QtNameFilters("Atari VCS 2600 ROM-Image (*.bin)|*.bin|Images|*.bin;*.a26"),
                 (QStringList{"Atari VCS 2600 ROM-Image (*.bin)", "Images (*.bin *.a26)"}));
        // "*.*" is every file, names without a dot included.
        QCOMPARE(FileChooser::QtNameFilters("ROM (*.bin)|*.bin|All Files (*.*)|*.*"),
                 (QStringList{"ROM (*.bin)", "All Files (*)"}));

        TempDir dir;
        const std::string rom = dir.File("game.bin");
        WriteFile(rom, "rom");
        // A cancelled chooser must leave the caller's path as it was, so the buffer starts with a
        // value that can be recognised.
        std::string buffer = "/keep/this.bin";
        WhenModalOpens([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        QVERIFY(
            !FileChooser::ChooseFile("ROM (*.bin)|*.bin", buffer, "Select ROM Image", dir.Path().string()));
        QCOMPARE(buffer, std::string("/keep/this.bin"));

        QString title;
        WhenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            title = dialog->windowTitle();
            // As the user does it: the full path typed into the name line, then Open.
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(rom));
            // accept() is protected in QFileDialog but public in QDialog, hence the cast; being
            // virtual, the call still runs the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        });
        QVERIFY(
            FileChooser::ChooseFile("ROM (*.bin)|*.bin", buffer, "Select ROM Image", dir.Path().string()));
        QCOMPARE(buffer, rom);
        QCOMPARE(title, QString("Select ROM Image"));
    }

    void folderChooserPreselectsIgnoringCaseAndReturnsTheTreesFolder() {
        TempDir dir;
        std::filesystem::create_directories(dir.Path() / "Roms" / "Atari");
        const std::string base = dir.Path().string();
        {
            // The start path differs in case and ends in a space; the chooser must answer the
            // folder's name as it is on disk.
            FolderChooser chooser("Select Multi ROM Bulk Load Path", base + "/ROMS/atari ");
            QCOMPARE(chooser.SelectedPath(), base + "/Roms/Atari");
            QCOMPARE(chooser.PathLine()->text(), QString::fromStdString(base + "/Roms/Atari"));
        }
        std::string result = "unchanged";
        WhenModalOpens([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        QVERIFY(!FolderChooser::ChooseFolder(result, "Select", base));
        QCOMPARE(result, std::string("unchanged"));

        WhenModalOpens([&](QWidget* modal) {
            auto* chooser = static_cast<FolderChooser*>(modal);
            // The typed path is there to lose: the result has to be the folder selected in the
            // tree, neither this text nor the preselected Atari folder.
            chooser->PathLine()->setText("/typed/elsewhere");
            chooser->SelectFolder(QString::fromStdString(base + "/Roms"));
            chooser->accept();
        });
        QVERIFY(FolderChooser::ChooseFolder(result, "Select", base + "/roms/atari"));
        QCOMPARE(result, base + "/Roms");
    }

    void messageBoxesReturnTheUsersAnswer() {
        QtMessageBoxes boxes;
        for (const auto& [button, answer] : {std::pair{QMessageBox::Yes, MessageAnswer::Yes},
                                             std::pair{QMessageBox::No, MessageAnswer::No}}) {
            QString caption, text;
            // The button is copied into the capture by name because a structured binding cannot be
            // captured by reference in every C++ standard. The strings are captured by reference
            // and read after Show has returned.
            WhenModalOpens([&, button = button](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                caption = box->windowTitle();
                text = box->text();
                QTest::mouseClick(box->button(button), Qt::LeftButton);
            });
            const UserMessage question{"Error.", "Continue without the database ?", MessageIcon::Warning,
                                       MessageButtons::YesNo};
            QVERIFY(boxes.Show(question) == answer);
            QCOMPARE(caption, QString("Error."));
            QCOMPARE(text, QString("Continue without the database ?"));
        }
        // Here the box is accepted without a click on a button, and the answer must still be Ok.
        WhenModalOpens([](QWidget* modal) { qobject_cast<QMessageBox*>(modal)->accept(); });
        QVERIFY(boxes.Show({"Info.", "Data stored.", MessageIcon::Information, MessageButtons::Ok}) ==
                MessageAnswer::Ok);
    }

    void messagePumpDispatchesAndRemembersAQuitRequest() {
        QtMessagePump pump;
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        QVERIFY(pump.Pump());
        QVERIFY(ran);
        // The queue takes ownership of a posted event, so it has to be allocated with new. The
        // pump that meets it answers false, and QuitRequested keeps the fact for callers that ask
        // later.
        QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
        QVERIFY(!pump.Pump());
        QVERIFY(pump.QuitRequested());
    }
};

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included after
// it.
TESSALAND_GUI_TEST(WidgetsTest);
#include "WidgetsTest.moc"
