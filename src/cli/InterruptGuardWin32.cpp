// Ctrl+C and Ctrl+Break on the console end the job as an abort. The console calls the handler on a
// thread of its own, hence the atomic flag. A console closed under the job ends the process when the
// handler returns, so that case keeps the system's handling.
#include "cli/InterruptGuard.h"

#include <atomic>
#include <windows.h>

namespace {

std::atomic<bool> g_interrupted{false};

BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    g_interrupted = true;
    return TRUE;
}

} // namespace

InterruptGuard::InterruptGuard() {
    g_interrupted = false;
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

InterruptGuard::~InterruptGuard() {
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
}

bool InterruptGuard::Interrupted() {
    return g_interrupted;
}
