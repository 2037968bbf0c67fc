/*
 * Supplies Qt's accessibility layer with interfaces for widgets whose default reading does not
 * fit, and sends it change events. Install registers the factory Create, which Qt calls with an
 * object when it needs an interface for it; the interface then reads the live widget at each query
 * and stores no copy of its state. The text helpers derive a name from a tooltip and judge whether
 * a text can serve as one.
 */
#include "ui/Accessibility.h"

#include "ui/ImageLabel.h"
#include "ui/StatusProgressBar.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QComboBox>

namespace Accessibility {
namespace {

/// The status strip: a progress bar whose name is the status text.
class StatusStripInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit StatusStripInterface(StatusProgressBar* strip)
        : QAccessibleWidget(strip, QAccessible::ProgressBar) {}

    QString text(QAccessible::Text t) const override {
        // A status text that is set but not shown counts as empty, so the name falls back to
        // kStatusStripName and the value is empty.
        const QString status = Strip().TextShown() ? Strip().WindowText() : QString();
        switch (t) {
        case QAccessible::Name:
            // A name set on the widget itself wins over the status text; the status can then still
            // be read as the value.
            if (!widget()->accessibleName().isEmpty())
                return widget()->accessibleName();
            return status.isEmpty() ? QString::fromLatin1(kStatusStripName) : status;
        case QAccessible::Value:
            return status;
        case QAccessible::Description:
            return Strip().ShowsError() ? QString::fromLatin1(kErrorDescription) : QAccessibleWidget::text(t);
        default:
            return QAccessibleWidget::text(t);
        }
    }
    // Qt finds the value methods only through this call. The cast is needed because the value
    // interface is the second base: its address differs from that of the object, and a void
    // pointer can't correct that later.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The progress counted from 0 to the end of the range.
    QVariant currentValue() const override { return qint64(Strip().Position()) - Lower(); }
    void setCurrentValue(const QVariant&) override {} // shown, not set by the user
    // With a range of 10 to 110 and position 35, a reader gets 25 of 100. The subtraction is done
    // in 64 bits, so a range spanning most of the int values does not overflow.
    QVariant maximumValue() const override { return qint64(Strip().GetRange(false)) - Lower(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    // The cast is unchecked. It holds because the constructor takes nothing but a
    // StatusProgressBar.
    const StatusProgressBar& Strip() const { return *static_cast<const StatusProgressBar*>(widget()); }
    qint64 Lower() const { return Strip().GetRange(true); }
};

/// A drop-down list named by its label, its item as its value. Qt's own reads the item as the name on
/// Linux and leaves the label to a relation, which many screen readers do not follow.
class NamedComboBoxInterface : public QAccessibleWidget {
public:
    explicit NamedComboBoxInterface(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && !widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        // Without an accessible name, the current item serves as both name and value.
        if (t == QAccessible::Name || t == QAccessible::Value)
            return Combo().currentText();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        // Offers opening the list as an action besides the inherited ones. An action named here
        // must also be handled in doAction, which passes the rest to the base class.
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction())
            Combo().showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox& Combo() const { return *static_cast<QComboBox*>(widget()); }
};

/// The main window: a frame, as the desktop's top-level windows are, not a dialog box.
class FrameInterface : public QAccessibleWidget {
public:
    explicit FrameInterface(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
};

// The first match decides, so a combo box is taken as one even if it carries the frame property.
// The new interface passes to Qt, which keeps and deletes it; nullptr leaves the object to Qt's
// other factories.
QAccessibleInterface* Create(const QString&, QObject* object) {
    if (auto* combo = qobject_cast<QComboBox*>(object))
        return new NamedComboBoxInterface(combo);
    if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->property(kFrameProperty).toBool())
        return new FrameInterface(widget);
    if (auto* strip = dynamic_cast<StatusProgressBar*>(object))
        return new StatusStripInterface(strip);
    if (auto* indicator = dynamic_cast<ImageLabel*>(object))
        return new QAccessibleWidget(indicator, QAccessible::StaticText);
    return nullptr;
}

} // namespace

void Install() {
    // The static's initialiser runs once, so later calls change nothing.
    static const bool installed = [] {
        QAccessible::installFactory(Create);
        return true;
    }();
    (void)installed;
}

// Takes the first line and cuts it at the first full stop followed by a space: "Open a file.
// Ctrl+O" gives "Open a file". A stop inside "1.5" does not cut, as no space follows it.
QString FirstWords(const QString& tip) {
    QString words = tip.section(QLatin1Char('\n'), 0, 0).trimmed();
    const qsizetype stop = words.indexOf(QLatin1String(". "));
    if (stop >= 0)
        words.truncate(stop);
    if (words.endsWith(QLatin1Char('.')))
        words.chop(1);
    return words;
}

// One letter or digit is enough; an empty text gives false.
bool Names(const QString& text) {
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

void NameChanged(QWidget& widget) {
    if (!QAccessible::isActive())
        return;
    // The event may live on the stack because updateAccessibility is done with it on return.
    QAccessibleEvent event(&widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void ValueChanged(QWidget& widget, int value) {
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(&widget, value);
    QAccessible::updateAccessibility(&event);
}

} // namespace Accessibility
