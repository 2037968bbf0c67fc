/*
 * Fills the dialog's name, caption and controls from a template table and closes it as accepted
 * when Ok is clicked.
 */
#include "app/AboutDialog.h"

#include "resources/ControlIds.h"
#include "resources/DialogTables.h"
#include "ui/DialogBuilder.h"
#include "ui/TextCodec.h"

#include <QPushButton>

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    const DialogTemplate& dialog = DialogTables::AboutDialog();
    setObjectName(DialogBuilder::ControlName(dialog.id));
    setWindowTitle(TextCodec::ToQt(dialog.caption));
    DialogBuilder::Build(*this, dialog);
    // Has to follow Build, as it freezes whatever size the dialog has by then.
    setFixedSize(size());
    if (auto* ok = DialogBuilder::Find<QPushButton>(*this, Id(AboutControl::Ok)))
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
