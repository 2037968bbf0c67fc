/*
 * Restores the window's rectangle through PlaceOnScreens, which gets the available area of each
 * present screen, and stores it back from the window; when no place results, the window keeps the
 * geometry it has.
 */
#include "ui/WindowPlace.h"

#include "shell/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <optional>
#include <vector>

void WindowPlace::Restore(QWidget& window, const AppSettings& settings) {
    std::vector<ScreenRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        screens.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    const QSize minimum = window.minimumSizeHint().expandedTo(window.minimumSize());
    const std::optional<ScreenRect> place = WindowPlacement::PlaceOnScreens(
        {settings.windowLeft, settings.windowTop, settings.windowWidth, settings.windowHeight},
        minimum.width(), minimum.height(), screens);
    if (place)
        window.setGeometry(place->x, place->y, place->width, place->height);
    // Maximising comes after setGeometry, so the placed rectangle is what the window returns to.
    if (settings.windowMaximised == 1)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void WindowPlace::Store(const QWidget& window, AppSettings& settings) {
    const bool maximised = window.isMaximized();
    // While maximised, geometry() is the maximised rectangle, and storing it would lose the size
    // to go back to.
    const QRect place =
        maximised && window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    settings.windowLeft = place.x();
    settings.windowTop = place.y();
    settings.windowWidth = place.width();
    settings.windowHeight = place.height();
    settings.windowMaximised = maximised ? 1 : 0;
}
