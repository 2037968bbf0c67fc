// Windows ends a program in two ways the window must hear of. A console it is attached to being
// closed, or the session ending, calls a console handler on a thread of its own; the process is ended
// as soon as the handler returns, so the handler waits (within the few seconds Windows allows) until
// the window has closed. The end of the session reaches the window itself as WM_QUERYENDSESSION
// (Qt's commitDataRequest): a running job is told to end, and the session waits until it has.
#include "app/TerminationSignals.h"

#include <QApplication>
#include <QMetaObject>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <windows.h>

namespace {

// Made once: a console handler still waiting on it when the window goes must find it there.
const HANDLE g_windowClosed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
std::atomic<std::function<void()>*> g_closeWindow = nullptr;
QMetaObject::Connection g_endOfSession;

// Windows ends the process 5 s after a close event; the rest is for the process's own exit.
constexpr DWORD kCloseWaitMs = 4000;

BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_CLOSE_EVENT && event != CTRL_LOGOFF_EVENT && event != CTRL_SHUTDOWN_EVENT)
        return FALSE;
    if (g_closeWindow == nullptr)
        return FALSE;
    QMetaObject::invokeMethod(
        qApp,
        [] {
            if (std::function<void()>* closeWindow = g_closeWindow)
                (*closeWindow)();
        },
        Qt::QueuedConnection);
    WaitForSingleObject(g_windowClosed, kCloseWaitMs);
    return TRUE;
}

bool AnyWindowOpen() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::ranges::any_of(windows, [](const QWidget* window) { return window->isVisible(); });
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> closeWindow)
    : m_closeWindow(std::move(closeWindow)) {
    ResetEvent(g_windowClosed);
    g_closeWindow = &m_closeWindow;
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    g_endOfSession =
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager& session) {
            if (std::function<void()>* closeWindow = g_closeWindow)
                (*closeWindow)();
            // A job ends at its next sector and the window closes after it: until then, not yet.
            if (AnyWindowOpen())
                session.cancel();
        });
}

TerminationSignals::~TerminationSignals() {
    QObject::disconnect(g_endOfSession);
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    g_closeWindow = nullptr;
    // The console handler may be waiting for this: the window is gone.
    SetEvent(g_windowClosed);
}
