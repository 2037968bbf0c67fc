#pragma once
#include "resources/DialogLayout.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class QComboBox;

/// Creates the controls of a dialog table inside a widget; each control's objectName is its number.
namespace DialogBuilder {

/// The dialog's font: the family and point size of its table, or the application's size when larger.
QFont DialogFont(const DialogTemplate& dialog);

/// Creates every control of the table as a child of parent, sizes parent to the dialog, sets its font.
/// Controls with an anchor follow parent when it grows beyond the dialog's size.
void Build(QWidget& parent, const DialogTemplate& dialog);

/// Replaces the items of a list; a list built as sorted keeps them in alphabetical order.
void FillList(QComboBox& list, const std::vector<std::string>& items);

/// The objectName a control with that number carries.
QString ControlName(int id);

/// The control with that number inside root, or nullptr.
template <typename Widget = QWidget> Widget* Find(const QWidget& root, int id) {
    return root.findChild<Widget*>(ControlName(id));
}

} // namespace DialogBuilder
