// Every text fits its box with the fonts this machine puts in place of the dialog font: labels,
// check boxes, button captions, the multicart entry table's rows; labels stand centred beside their
// controls; the quick picks keep a gap to their frame. ctest runs it at 1x and at QT_FONT_DPI=144;
// LabelFitLargeFontTest with a larger system font.
#include "AppInstallation.h"
#include "GuiTestMain.h"
#include "app/MainApp.h"
#include "app/MainWindow.h"
#include "multicart/MulticartSelection.h"
#include "pages/MulticartPage.h"
#include "pages/RomInfoPage.h"
#include "pages/RomPage.h"
#include "ui/EntryGrid.h"
#include "ui/FitToFont.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

namespace {

QString Describe(const QWidget& widget, const QString& text) {
    return QString("'%1' on %2").arg(text, widget.parentWidget()->metaObject()->className());
}

/// The texts of the window's pages that do not fit their boxes, or stand off their controls' line.
QStringList Misfits(MainWindow& window) {
    QStringList misfits;
    for (QWidget* page :
         std::initializer_list<QWidget*>{&window.Rom(), &window.RomInfo(), &window.Multicart()}) {
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(page) || label->text().isEmpty())
                continue;
            const QRect box = label->contentsRect();
            const bool fits = label->wordWrap()
                                  ? label->heightForWidth(box.width()) <= box.height()
                                  : label->fontMetrics().horizontalAdvance(label->text()) <= box.width();
            if (!fits)
                misfits << "too wide: " + Describe(*label, label->text());
            // An elided label keeps its whole text as its tooltip.
            if (!label->toolTip().isEmpty() && label->toolTip() != label->text())
                misfits << "cut: " + Describe(*label, label->toolTip());
            if (QWidget* control = FitToFont::ControlBeside(*label);
                control && !qobject_cast<QPlainTextEdit*>(control) &&
                std::abs(label->geometry().center().y() - control->geometry().center().y()) > 1)
                misfits << "off its control's line: " + Describe(*label, label->text());
        }
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(page) || button->text().isEmpty())
                continue;
            const bool choice = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
            int room = button->width();
            if (!choice) {
                QStyleOptionButton option;
                option.initFrom(button);
                room =
                    button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
            }
            const int needed =
                choice ? button->sizeHint().width() : button->fontMetrics().horizontalAdvance(button->text());
            if (needed > room)
                misfits << "too wide: " + Describe(*button, button->text());
        }
    }
    // The entry table: its rows hold a line of text, the menu name column a name of 13 capitals.
    const EntryGrid& grid = window.Multicart().Grid();
    if (grid.rowHeight(0) < grid.fontMetrics().height())
        misfits << QString("grid rows of %1 pixels").arg(grid.rowHeight(0));
    const int textMargin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    const int nameRoom = grid.columnWidth(int(MulticartColumn::MenuName)) - 2 * textMargin;
    if (grid.fontMetrics().horizontalAdvance("GARDEN MAZE R") > nameRoom)
        misfits << QString("menu name column of %1 pixels").arg(nameRoom);
    return misfits;
}

} // namespace

class LabelFitTest : public GuiTest {
    Q_OBJECT

private slots:
    void everyTextFitsItsBoxAndStandsOnItsControlsLine() {
        SimulatedCartridge cartridge;
        Installation installation(cartridge);
        // A quick pick of twenty wide letters, as a collection may name a game.
        installation.WriteSettings(
            "[Zoroduruz]\nQuickPick4=" + installation.Rom(Image(4096), "WWWWWWWWWWWWWWWWWWWW.bin") + "\n");
        QStringList misfits;
        int topGap = 0, sideGap = 0;
        MainApp app(installation.executable, installation.configFolder);
        QTimer::singleShot(0, [&] {
            MainWindow& window = *app.Window();
            misfits = Misfits(window);
            // The quick picks' frame: the gap above the first row is no smaller than half the side gap.
            RomPage& rom = window.Rom();
            auto* group = rom.findChild<QGroupBox*>();
            QWidget* first = rom.Control(1074);
            const QRect inside = group->contentsRect().translated(group->pos());
            topGap = first->y() - inside.top();
            sideGap = first->x() - inside.left();
            window.reject();
        });
        app.Run("");
        QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join("\n")));
        QVERIFY2(topGap * 2 >= sideGap, qPrintable(QString("top %1, side %2").arg(topGap).arg(sideGap)));
    }
};

/// The same with a larger system font.
class LabelFitLargeFontTest : public LabelFitTest {
    Q_OBJECT

private slots:
    void initTestCase() {
        QFont font = QApplication::font();
        font.setPointSize(14);
        QApplication::setFont(font);
    }
};

TESSALAND_GUI_TEST(LabelFitTest);
TESSALAND_GUI_TEST(LabelFitLargeFontTest);
#include "LabelFitTest.moc"
