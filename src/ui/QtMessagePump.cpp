/*
 * Processes pending events on demand and notes a quit event sent to the application object, which
 * must exist before the pump is constructed.
 */
#include "ui/QtMessagePump.h"

#include <QCoreApplication>
#include <QEvent>

QtMessagePump::QtMessagePump() {
    QCoreApplication::instance()->installEventFilter(this);
}

QtMessagePump::~QtMessagePump() {
    // The application object may already be gone.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool QtMessagePump::Pump() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !m_quitRequested;
}

bool QtMessagePump::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
        m_quitRequested = true;
    // The quit event still takes its normal course.
    return false;
}
