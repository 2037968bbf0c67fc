#pragma once
#include "shell/AppSettings.h"

class QWidget;

/// The main window's size, place and maximised state, kept in the settings between runs.
namespace WindowPlace {

/// Puts the window where the settings say, pulled onto the screens there are now.
void Restore(QWidget& window, const AppSettings& settings);
/// Keeps the window's place in the settings (a maximised window: the place it goes back to).
void Store(const QWidget& window, AppSettings& settings);

} // namespace WindowPlace
