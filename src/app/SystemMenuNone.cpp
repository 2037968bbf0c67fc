/*
 * Answers false to both calls, so callers need no platform check.
 */
#include "app/SystemMenu.h"

namespace SystemMenu {

bool AppendItem(QWidget&, int, const QString&) {
    return false;
}

bool IsCommand(const QByteArray&, void*, int) {
    return false;
}

} // namespace SystemMenu
