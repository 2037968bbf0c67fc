#pragma once
#include <QByteArray>
#include <QString>

class QWidget;

/// The window's system menu, where the platform has one (Windows); elsewhere these do nothing.
namespace SystemMenu {

/// Appends a separator and an item with the command number; false when there is no system menu.
bool AppendItem(QWidget& window, int command, const QString& text);

/// Whether a native event is the choice of a system-menu command in command .. command + 15.
bool IsCommand(const QByteArray& eventType, void* message, int command);

} // namespace SystemMenu
