#include "ui/DialogBuilder.h"

#include "resources/Bitmaps.h"
#include "ui/AnchoredLayout.h"
#include "ui/BitmapButton.h"
#include "ui/DialogUnits.h"
#include "ui/EntryGrid.h"
#include "ui/FitToFont.h"
#include "ui/ImageLabel.h"
#include "ui/StatusProgressBar.h"
#include "ui/TabPageHost.h"
#include "ui/TextCodec.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace DialogBuilder {
namespace {

const char* const kSortedProperty = "sortedList";

QWidget* Create(const DialogControl& control, QWidget& parent) {
    const QString text = TextCodec::ToQt(control.text);
    switch (control.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(text, &parent);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    case ControlKind::CentredLabel: {
        auto* label = new QLabel(text, &parent);
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    case ControlKind::Picture: {
        auto* label = new QLabel(&parent);
        label->setPixmap(Bitmaps::Load(control.bitmap));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::Edit:
        return new QLineEdit(text, &parent);
    case ControlKind::ReadOnlyEdit: {
        auto* edit = new QLineEdit(text, &parent);
        edit->setReadOnly(true);
        return edit;
    }
    case ControlKind::MultiLineEdit: {
        auto* edit = new QPlainTextEdit(text, &parent);
        edit->setTabChangesFocus(true);
        return edit;
    }
    case ControlKind::ReadOnlyCentredEdit: {
        auto* edit = new QLineEdit(text, &parent);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignCenter);
        return edit;
    }
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
        auto* button = new QPushButton(text, &parent);
        button->setDefault(control.kind == ControlKind::DefaultPushButton);
        return button;
    }
    case ControlKind::BitmapButton:
        return new BitmapButton(&parent);
    case ControlKind::CheckBox:
        return new QCheckBox(text, &parent);
    case ControlKind::RadioButton:
        return new QRadioButton(text, &parent);
    case ControlKind::GroupBox:
        return new QGroupBox(text, &parent);
    case ControlKind::DropDownList: {
        auto* list = new QComboBox(&parent);
        list->setEditable(false);
        return list;
    }
    case ControlKind::ComboBox:
    case ControlKind::SortedComboBox: {
        auto* combo = new QComboBox(&parent);
        combo->setEditable(true);
        // What is typed stays as typed: no completion from the list, no new list items on Enter.
        combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setEditText(text);
        // Files dropped on a page go to the window, never as text into a field.
        combo->lineEdit()->setAcceptDrops(false);
        combo->setProperty(kSortedProperty, control.kind == ControlKind::SortedComboBox);
        return combo;
    }
    case ControlKind::TabHost:
        return new TabPageHost(&parent);
    case ControlKind::StatusBar:
        return new StatusProgressBar(&parent);
    case ControlKind::ImageLabel:
        return new ImageLabel(&parent);
    case ControlKind::Grid:
        return new EntryGrid(&parent);
    case ControlKind::ListBox:
        return new QListWidget(&parent);
    case ControlKind::TableView:
        return new QTableView(&parent);
    }
    return new QWidget(&parent);
}

} // namespace

QFont DialogFont(const DialogTemplate& dialog) {
    QFont font(TextCodec::ToQt(dialog.fontFamily));
    // Where the dialog's typeface is missing (Wine has no Microsoft Sans Serif), the system's own
    // dialog face (Tahoma), and failing that any sans-serif one: never the serif face a bare fallback gives.
    font.setFamilies({TextCodec::ToQt(dialog.fontFamily), QStringLiteral("Tahoma")});
    font.setStyleHint(QFont::SansSerif);
    // A user who chose a larger system font gets it here too; the dialog units grow with it.
    font.setPointSizeF(std::max<qreal>(dialog.pointSize, QApplication::font().pointSizeF()));
    return font;
}

void Build(QWidget& parent, const DialogTemplate& dialog) {
    const QFont font = DialogFont(dialog);
    parent.setFont(font);
    const DialogUnits units(font);
    parent.resize(units.X(dialog.width), units.Y(dialog.height));
    auto* anchors = new AnchoredLayout(parent);
    for (const DialogControl& control : dialog.controls) {
        QWidget* widget = Create(control, parent);
        if (control.id != -1)
            widget->setObjectName(ControlName(control.id));
        QRect geometry = units.ToPixels(control.x, control.y, control.width, control.height);
        // A drop-down list's height in the table is that of its open list; closed it is one line.
        if (control.kind == ControlKind::DropDownList || control.kind == ControlKind::ComboBox ||
            control.kind == ControlKind::SortedComboBox)
            geometry.setHeight(std::min(geometry.height(), widget->sizeHint().height()));
        widget->setGeometry(geometry);
        // Files are dropped on the main window, never into a control.
        widget->setAcceptDrops(false);
        // Group boxes are drawn under the controls they frame.
        if (control.kind == ControlKind::GroupBox)
            widget->lower();
        if (control.hidden)
            widget->setVisible(false);
        anchors->Add(*widget, control.anchor);
    }
    FitToFont::Apply(parent);
}

void FillList(QComboBox& list, const std::vector<std::string>& items) {
    const QString editText = list.isEditable() ? list.currentText() : QString();
    list.clear();
    for (const std::string& item : items)
        list.addItem(TextCodec::ToQt(item));
    if (list.property(kSortedProperty).toBool())
        list.model()->sort(0);
    // Filling the list of a combo box leaves what its edit part shows alone.
    if (list.isEditable())
        list.setEditText(editText);
}

QString ControlName(int id) {
    return QString::number(id);
}

} // namespace DialogBuilder
