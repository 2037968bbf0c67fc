/*
 * Puts an event filter on the whole application and then rejects the dialogs already visible,
 * sparing the one it was given.
 */
#include "ui/DialogCloser.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

DialogCloser::DialogCloser(QDialog& keep) : QObject(&keep), m_keep(keep) {}

void DialogCloser::Start() {
    m_started = true;
    qApp->installEventFilter(this);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog != &m_keep && dialog->isVisible())
            dialog->reject();
}

bool DialogCloser::eventFilter(QObject* watched, QEvent* event) {
    // Rejecting is queued, so it runs from the event loop once the show event has been handled,
    // not inside it.
    if (m_started && event->type() == QEvent::Show) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog != &m_keep && dialog->isWindow())
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
