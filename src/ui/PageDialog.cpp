/*
 * Builds a page's controls and tooltips from a dialog template and routes plain Enter and Escape
 * to the virtual OnOK and OnCancel.
 */
#include "ui/PageDialog.h"

#include "ui/DialogBuilder.h"

#include <QKeyEvent>

PageDialog::PageDialog(const DialogTemplate& dialog, int visibleMilliseconds, QWidget* parent)
    : QWidget(parent) {
    DialogBuilder::Build(*this, dialog);
    m_toolTips = new PageToolTips(*this, visibleMilliseconds);
}

void PageDialog::keyPressEvent(QKeyEvent* event) {
    // The Enter key of the number pad arrives with KeypadModifier.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            OnOK();
            // An accepted key event does not travel on to the parent widget.
            event->accept();
            return;
        case Qt::Key_Escape:
            OnCancel();
            event->accept();
            return;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}
