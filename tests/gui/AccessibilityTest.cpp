// What a screen reader gets of the window, read through the accessibility interface: every control a
// name, every tooltip as a description, the status strip's text and progress, the indicator's state.
#include "AppInstallation.h"
#include "GuiTestMain.h"
#include "app/MainApp.h"
#include "app/MainMenu.h"
#include "app/MainWindow.h"
#include "pages/MulticartPage.h"
#include "pages/RomInfoPage.h"
#include "pages/RomPage.h"
#include "resources/ControlIds.h"
#include "resources/MenuCommands.h"
#include "ui/EntryGrid.h"
#include "ui/ImageLabel.h"
#include "ui/StatusProgressBar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

QString Read(QObject* object, QAccessible::Text text) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(text) : QString();
}

/// A control the user works with, as opposed to a label, a frame or a part of another control (a
/// combo box's edit part and list, a table's headers, the toolkit's own helpers).
bool IsControl(QWidget* widget) {
    if (widget->objectName().startsWith("qt_"))
        return false;
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractItemView*>(up))
            return false;
    return qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
           qobject_cast<QComboBox*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
           qobject_cast<QAbstractItemView*>(widget) || dynamic_cast<StatusProgressBar*>(widget) ||
           dynamic_cast<ImageLabel*>(widget);
}

/// Runs the application with the sample-sized ROM last chosen; use runs on the window, which then closes.
void RunWindow(Installation& installation, const std::function<void(MainWindow&)>& use) {
    MainApp app(installation.executable, installation.configFolder);
    QTimer::singleShot(0, [&] {
        use(*app.Window());
        app.Window()->reject();
    });
    app.Run("");
}

} // namespace

class AccessibilityTest : public GuiTest {
    Q_OBJECT

private slots:

    // A screen reader hears a drop-down list's label as its name and its item as its value, the main
    // window as a frame, the Database fields' descriptions, and the quick picks row by row.
    void listsByLabelWindowAsFrameFieldsDescribedQuickPicksInOrder() {
        SimulatedCartridge cartridge;
        Installation installation(cartridge);
        QString schemeName, typeName, typeValue, nameDescription;
        QAccessible::Role windowRole = QAccessible::NoRole;
        std::vector<int> readOrder;
        RunWindow(installation, [&](MainWindow& window) {
            QWidget* schemes = window.Rom().Control(Id(RomPageControl::SchemeList));
            schemeName = Read(schemes, QAccessible::Name);
            auto* type = window.RomInfo().Control<QComboBox>(Id(RomInfoControl::Type));
            type->setEditText("F8");
            typeName = Read(type, QAccessible::Name);
            typeValue = Read(type, QAccessible::Value);
            type->setEditText(""); // no edit left for the close to ask about
            nameDescription =
                Read(window.RomInfo().Control(Id(RomInfoControl::Name)), QAccessible::Description);
            windowRole = QAccessible::queryAccessibleInterface(&window)->role();
            QAccessibleInterface* page = QAccessible::queryAccessibleInterface(&window.Rom());
            std::vector<std::pair<int, int>> children; // (index among the page's children, control)
            for (int id = 1074; id <= 1085; ++id)
                children.emplace_back(
                    page->indexOfChild(QAccessible::queryAccessibleInterface(window.Rom().Control(id))), id);
            std::sort(children.begin(), children.end());
            for (const auto& [index, id] : children)
                readOrder.push_back(id);
        });
        QCOMPARE(schemeName, QString("Bankswitching"));
        QCOMPARE(typeName, QString("Cartridge Type"));
        QCOMPARE(typeValue, QString("F8"));
        QVERIFY(!nameDescription.isEmpty());
        QCOMPARE(windowRole, QAccessible::Window); // read as a frame
        QCOMPARE(readOrder,
                 (std::vector<int>{1074, 1075, 1077, 1076, 1078, 1079, 1081, 1080, 1082, 1083, 1085, 1084}));
    }
    void everyControlHasANameAndEveryTipIsItsDescription() {
        SimulatedCartridge cartridge;
        Installation installation(cartridge);
        QStringList unnamed, undescribed;
        QString browseName, saveName, emptyQuickPickName, pathName;
        RunWindow(installation, [&](MainWindow& window) {
            for (QWidget* widget : window.findChildren<QWidget*>()) {
                if (!IsControl(widget))
                    continue;
                if (Read(widget, QAccessible::Name).trimmed().isEmpty())
                    unnamed << QString("%1 %2").arg(widget->metaObject()->className(), widget->objectName());
            }
            for (PageDialog* page :
                 std::initializer_list<PageDialog*>{&window.Rom(), &window.RomInfo(), &window.Multicart()})
                for (QWidget* widget : page->findChildren<QWidget*>()) {
                    const QString tip = page->ToolTips().TipOf(widget);
                    if (!tip.isEmpty() && Read(widget, QAccessible::Description) != tip)
                        undescribed << widget->objectName();
                }
            RomPage& rom = window.Rom();
            browseName = Read(rom.Control(Id(RomPageControl::Browse)), QAccessible::Name);
            pathName = Read(rom.Control(Id(RomPageControl::RomPath)), QAccessible::Name);
            emptyQuickPickName = Read(rom.Control(1085), QAccessible::Name);
            saveName = Read(window.RomInfo().Control(Id(RomInfoControl::Save)), QAccessible::Name);
        });
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        QVERIFY2(undescribed.isEmpty(), qPrintable(undescribed.join(", ")));
        QCOMPARE(browseName, QString("Select ROM-Image")); // "..." names nothing: the tip's words
        QCOMPARE(pathName, QString("ROM File"));           // the label beside it
        QCOMPARE(emptyQuickPickName, QString("Quick Pick 12"));
        QCOMPARE(saveName, QString("Write Info to Database"));
    }

    // The multicart page's controls are named like the other pages' ones: the picture buttons, "..."
    // and the grid (its fixed columns too) by their tips' first words, the boxes by their labels.
    void multicartControlsAreNamedByTheirLabelsOrTips() {
        SimulatedCartridge cartridge;
        Installation installation(cartridge);
        const std::pair<MulticartControl, QString> expected[] = {
            {MulticartControl::TypeList, "Type"},
            {MulticartControl::InfoPath, "Multicart Info (*.mul)"},
            {MulticartControl::ChooseInfo, "Select Info-File"},
            {MulticartControl::Delete, "Delete current Info-File"},
            {MulticartControl::New, "Create new Info-File"},
            {MulticartControl::Save, "Save Info-File"},
            {MulticartControl::Grid, "Select the ROM-Files for your Multicart here"},
            {MulticartControl::MoveUp, "Move selected Entry one Position up"},
            {MulticartControl::LoadFolder, "Load all files from selected directory"},
            {MulticartControl::MoveDown, "Move selected Entry one Position down"},
            {MulticartControl::ImagePath, "Create Multi-ROM"},
            {MulticartControl::ChooseImage, "Select Path for Multicart ROM"},
            {MulticartControl::Create, "Create"},
            {MulticartControl::Pal, "PAL"},
            {MulticartControl::Ntsc, "NTSC"},
        };
        QStringList wrong;
        QString fixedColumnsName, fixedColumnsDescription;
        RunWindow(installation, [&](MainWindow& window) {
            MulticartPage& page = window.Multicart();
            for (const auto& [id, name] : expected) {
                QWidget* control = page.Control(Id(id));
                // Qt on Linux reads a drop-down list by its current item (its label is a relation);
                // its own name is what other platforms read.
                const QString read = qobject_cast<QComboBox*>(control) ? control->accessibleName()
                                                                       : Read(control, QAccessible::Name);
                if (read != name)
                    wrong << QString("%1: '%2'").arg(Id(id)).arg(read);
                if (Read(control, QAccessible::Description) != page.ToolTips().TipOf(control))
                    wrong << QString("%1 described as '%2'")
                                 .arg(Id(id))
                                 .arg(Read(control, QAccessible::Description));
            }
            fixedColumnsName = Read(&page.Grid().FixedView(), QAccessible::Name);
            fixedColumnsDescription = Read(&page.Grid().FixedView(), QAccessible::Description);
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
        QCOMPARE(fixedColumnsName, QString("Select the ROM-Files for your Multicart here"));
        QCOMPARE(fixedColumnsDescription, QString("Select the ROM-Files for your Multicart here."));
    }

    // After a download with its verify the strip reads the result, and its value is the progress
    // within the image; the indicator says whether the cartridge is there.
    void stripAndIndicatorReadTheirState() {
        SimulatedCartridge cartridge;
        Installation installation(cartridge);
        const std::string rom = installation.Rom(Image(8192));
        installation.WriteSettings("[Zoroduruz]\nAutoVerify=True\n");
        QString stripName, shownStatus, found, notFound;
        QVariant value, maximum;
        RunWindow(installation, [&](MainWindow& window) {
            window.OpenFileAndDownload(rom);
            StatusProgressBar& strip = window.Strip().Bar();
            stripName = Read(&strip, QAccessible::Name);
            shownStatus = strip.WindowText();
            QAccessibleValueInterface* progress =
                QAccessible::queryAccessibleInterface(&strip)->valueInterface();
            QVERIFY(progress);
            value = progress->currentValue();
            maximum = progress->maximumValue();
            found = Read(&window.Strip().Indicator(true), QAccessible::Name);
            QVERIFY(window.Strip().Indicator(true).isVisible());

            cartridge.Kill();
            window.Menu().Action(MainCommand::Connect)->trigger();
            QVERIFY(window.Strip().Indicator(false).isVisible());
            notFound = Read(&window.Strip().Indicator(false), QAccessible::Name);
        });
        QCOMPARE(shownStatus, QString("8192 Bytes read. Verify OK."));
        QCOMPARE(stripName, shownStatus);
        QCOMPARE(maximum.toLongLong(), 8192);
        QVERIFY2(value.toLongLong() > 8000 && value.toLongLong() <= 8192, qPrintable(value.toString()));
        QCOMPARE(found, QString("Cartridge found"));
        QCOMPARE(notFound, QString("Cartridge not found"));
    }
};

TESSALAND_GUI_TEST(AccessibilityTest);
#include "AccessibilityTest.moc"
