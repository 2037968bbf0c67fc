// The window as a user meets it, the whole application against the simulated cartridge: a typed ROM
// path, a download that starts with an empty path, a last ROM that has gone, long quick-pick names.
#include "AppInstallation.h"
#include "AppRun.h"
#include "GuiTestMain.h"
#include "app/MainApp.h"
#include "app/MainMenu.h"
#include "app/MainWindow.h"
#include "catalogue/SchemeCatalogue.h"
#include "pages/RomPage.h"
#include "resources/ControlIds.h"
#include "resources/MenuCommands.h"
#include "ui/FileChooser.h"
#include "ui/StatusProgressBar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

QLineEdit* RomPath(MainWindow& window) {
    return window.Rom().Control<QLineEdit>(Id(RomPageControl::RomPath));
}
QString RomSize(MainWindow& window) {
    return window.Rom().Control<QLabel>(Id(RomPageControl::RomSize))->text();
}
int Scheme(MainWindow& window) {
    return window.Rom().Control<QComboBox>(Id(RomPageControl::SchemeList))->currentIndex();
}

/// Replaces the field's text as a user does: select all, type.
void Type(QLineEdit* field, const std::string& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QString::fromStdString(text));
}

std::vector<int> WrittenDeviceCodes(const SimulatedCartridge& cartridge) {
    std::vector<int> codes;
    for (const LoggedFrame& frame : cartridge.Frames())
        if (frame.operation == "write")
            codes.push_back(frame.deviceCode);
    return codes;
}

} // namespace

class WindowUseTest : public GuiTest {
    Q_OBJECT

private slots:
    // A typed path is identified when the edit ends, and at Download when the edit has not ended yet:
    // the 8 KiB ROM goes out as F8, not with device code 0 under the last ROM's size.
    void typedPathIsIdentifiedWhenTheEditEndsAndAgainAtDownload() {
        SimulatedCartridge cartridge;
        Installation installation(cartridge);
        const std::string last = installation.Rom(Image(4096), "last.bin");
        const std::string large = installation.Rom(Image(16384), "large.bin");
        const std::string typed = installation.Rom(Image(8192), "typed.bin");
        installation.WriteSettings("[Zoroduruz]\nLastBin=" + last + "\n");

        QString sizeAfterEnter, sizeAtEnd, status;
        int schemeAfterEnter = -1, schemeAtEnd = -1;
        Run run(installation, [&](MainWindow& window) {
            Type(RomPath(window), large);
            QTest::keyClick(RomPath(window), Qt::Key_Return);
            sizeAfterEnter = RomSize(window);
            schemeAfterEnter = Scheme(window);

            Type(RomPath(window), typed); // still being edited when the menu's Download comes
            window.Menu().Action(MainCommand::DownloadRom)->trigger();
            sizeAtEnd = RomSize(window);
            schemeAtEnd = Scheme(window);
            status = window.Strip().Bar().WindowText();
        });

        QVERIFY(run.boxes.empty());
        QCOMPARE(sizeAfterEnter, QString("16384 Bytes."));
        QCOMPARE(schemeAfterEnter, 5); // F6 by its size
        QCOMPARE(sizeAtEnd, QString("8192 Bytes."));
        QCOMPARE(schemeAtEnd, 2); // F8
        QCOMPARE(status, QString("Download complete. 8192 Bytes sent."));
        QCOMPARE(WrittenDeviceCodes(cartridge), std::vector<int>(32, SchemeCatalogue::DeviceCodeFor(2)));
        const std::vector<std::uint8_t> flash = cartridge.Flash();
        const std::vector<std::uint8_t> image = Image(8192);
        QVERIFY(std::equal(image.begin(), image.end(), flash.begin()));
        // The typed path is the ROM the next start shows.
        QVERIFY(installation.SettingsText().find("LastBin=" + typed + "\n") != std::string::npos);
    }

    // Download with an empty ROM File opens the chooser; the 8 KiB ROM chosen there goes out with the
    // F8 its identification selected, not refused for want of a scheme.
    void downloadWithAnEmptyPathSendsTheChosenRomWithItsScheme() {
        SimulatedCartridge cartridge;
        Installation installation(cartridge);
        const std::string rom = installation.Rom(Image(8192), "chosen.bin");

        QString status;
        Run run(installation, [&](MainWindow& window) {
            QTimer chooserWatch;
            chooserWatch.setInterval(10);
            QObject::connect(&chooserWatch, &QTimer::timeout, [&] {
                if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    chooserWatch.stop();
                    chooser->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(rom));
                    static_cast<QDialog*>(chooser)->accept();
                }
            });
            chooserWatch.start();
            QTest::mouseClick(window.Rom().Control(Id(RomPageControl::Download)), Qt::LeftButton);
            status = window.Strip().Bar().WindowText();
        });

        QVERIFY2(run.boxes.empty(), run.boxes.empty() ? "" : run.boxes.front().c_str());
        QCOMPARE(status, QString("Download complete. 8192 Bytes sent."));
        QCOMPARE(WrittenDeviceCodes(cartridge), std::vector<int>(32, SchemeCatalogue::DeviceCodeFor(2)));
    }

    // A last ROM that has gone since the last run: no box before the window, a note on the status strip,
    // the field cleared, and the next start says nothing more.
    void vanishedLastRomIsClearedWithOneNoteOnTheStatusStrip() {
        SimulatedCartridge cartridge;
        Installation installation(cartridge);
        const std::string gone = installation.dir.File("gone.bin");
        installation.WriteSettings("[Zoroduruz]\nLastBin=" + gone + "\n");

        QString status, path, size;
        Run first(installation, [&](MainWindow& window) {
            status = window.Strip().Bar().WindowText();
            path = RomPath(window)->text();
            size = RomSize(window);
        });
        QVERIFY(first.boxes.empty());
        QCOMPARE(status, QString::fromStdString("Last ROM not found: " + gone));
        QCOMPARE(path, QString());
        QCOMPARE(size, QString());
        QVERIFY(installation.SettingsText().find(gone) == std::string::npos);

        Run second(installation, [&](MainWindow& window) { status = window.Strip().Bar().WindowText(); });
        QVERIFY(second.boxes.empty());
        QVERIFY2(status.startsWith("Morravine Cartridge"), qPrintable(status));
    }

    // Twenty wide characters do not fit a quick pick: the middle goes, both ends stay, and the tip keeps
    // its text and names the whole path. A short name shows whole.
    void longQuickPickCaptionsAreElidedInTheMiddleWithThePathInTheTip() {
        SimulatedCartridge cartridge;
        Installation installation(cartridge);
        const std::string wide = installation.Rom(Image(4096), "WWWWWWWWWWWWWWWWWWWWide.bin");
        const std::string narrow = installation.Rom(Image(4096), "Pitfall.bin");
        installation.WriteSettings("[Zoroduruz]\nQuickPick1=" + wide + "\nQuickPick2=" + narrow + "\n");

        QString wideText, narrowText, wideTip, emptyTip;
        int wideTextWidth = 0, room = 0;
        Run run(installation, [&](MainWindow& window) {
            auto* button = window.Rom().Control<QPushButton>(1074);
            wideText = button->text();
            wideTextWidth = button->fontMetrics().horizontalAdvance(wideText);
            QStyleOptionButton option;
            option.initFrom(button);
            room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
            wideTip = window.Rom().ToolTips().TipOf(button);
            narrowText = window.Rom().Control<QPushButton>(1075)->text();
            emptyTip = window.Rom().ToolTips().TipOf(window.Rom().Control(1076));
        });

        const QString tip = "Right Click to select ROM-Image. Left Click to Download the chosen ROM.\n"
                            "From the keyboard: Shift+F10 or the Menu key selects the ROM-Image.";
        QVERIFY2(wideText.startsWith("WW") && wideText.endsWith("WW") && wideText.contains(QChar(0x2026)),
                 qPrintable(wideText));
        QVERIFY2(wideTextWidth <= room, qPrintable(QString("%1 > %2").arg(wideTextWidth).arg(room)));
        QCOMPARE(wideTip, tip + "\n" + QString::fromStdString(wide));
        QCOMPARE(narrowText, QString("Pitfall"));
        QCOMPARE(emptyTip, tip);
    }

    // The chooser lists a 512 KiB file's size and its date whole, also with a larger system font.
    void chooserShowsSizeAndDateWhole() {
        const QFont systemFont = QApplication::font();
        QFont larger = systemFont;
        larger.setPointSize(15);
        QApplication::setFont(larger);
        TempDir dir;
        WriteFile(dir.File("flash.bin"), std::vector<std::uint8_t>(524288));
        int sizeWidth = 0, sizeNeeded = 0, dateWidth = 0, dateNeeded = 0;
        WhenModalOpens([&](QWidget* modal) {
            auto* files = modal->findChild<QTreeView*>("treeView");
            QVERIFY(files);
            const QFontMetrics metrics(files->header()->font());
            sizeWidth = files->header()->sectionSize(FileChooser::kSizeColumn);
            sizeNeeded = metrics.horizontalAdvance("512 KiB");
            dateWidth = files->header()->sectionSize(FileChooser::kDateColumn);
            dateNeeded = metrics.horizontalAdvance(
                QLocale().toString(QFileInfo(QString::fromStdString(dir.File("flash.bin"))).lastModified(),
                                   QLocale::ShortFormat));
            static_cast<QDialog*>(modal)->reject();
        });
        std::string path;
        FileChooser::ChooseFile("Atari VCS 2600 ROM-Image (*.bin)|*.bin", path, "Select ROM Image",
                                dir.Path().string());
        QApplication::setFont(systemFont);
        QVERIFY2(sizeWidth > sizeNeeded, qPrintable(QString("%1 <= %2").arg(sizeWidth).arg(sizeNeeded)));
        QVERIFY2(dateWidth > dateNeeded, qPrintable(QString("%1 <= %2").arg(dateWidth).arg(dateNeeded)));
    }
};

TESSALAND_GUI_TEST(WindowUseTest);
#include "WindowUseTest.moc"
