/*
 * Adds a command to the window's Win32 system menu and recognises its choice among the native
 * messages.
 */
#include "app/SystemMenu.h"

#include <QWidget>
#include <windows.h>

namespace SystemMenu {

bool AppendItem(QWidget& window, int command, const QString& text) {
    // FALSE asks for the window's own modifiable copy of the menu; TRUE would reset it to the
    // default.
    HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(window.winId()), FALSE);
    if (!menu)
        return false;
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, UINT_PTR(command), reinterpret_cast<LPCWSTR>(text.utf16()));
    return true;
}

// The low four bits of command must be 0, or nothing matches: 0x0010 matches a wParam of 0x0013.
// The event type is tested first because the cast holds only for a MSG.
bool IsCommand(const QByteArray& eventType, void* message, int command) {
    if (eventType != "windows_generic_MSG")
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    // The system keeps the low four bits of the command for itself.
    return msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == WPARAM(command);
}

} // namespace SystemMenu
