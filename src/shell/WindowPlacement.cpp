/*
 * Checks a saved window rectangle against the present screens and moves it only when its top edge
 * can't be grabbed on one of them. The size is raised to the minimum first, so each later test
 * uses the size the window will have.
 */
#include "shell/WindowPlacement.h"

#include <algorithm>

namespace WindowPlacement {
namespace {

long long Overlap(const ScreenRect& a, const ScreenRect& b) {
    // Rectangles apart in both directions give two negative numbers, whose product would be
    // positive; hence both are tested before multiplying.
    const long long w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long long h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

bool TitleBarOnScreen(const ScreenRect& window, const ScreenRect& screen) {
    const ScreenRect grab{window.x, window.y, std::min(window.width, kGrabWidth), kGrabHeight};
    // Equal areas mean the whole grab area lies on this one screen. One split between two
    // neighbouring screens passes on neither.
    return Overlap(grab, screen) == static_cast<long long>(grab.width) * grab.height;
}

} // namespace

std::optional<ScreenRect> PlaceOnScreens(const ScreenRect& saved, int minimumWidth, int minimumHeight,
                                         std::span<const ScreenRect> screens) {
    if (saved.width <= 0 || saved.height <= 0)
        return std::nullopt;
    ScreenRect place = saved;
    place.width = std::max(place.width, minimumWidth);
    place.height = std::max(place.height, minimumHeight);
    if (screens.empty())
        return place;
    for (const ScreenRect& screen : screens)
        if (TitleBarOnScreen(place, screen))
            return place;

    const ScreenRect* target = &screens.front();
    // Only a larger overlap replaces the target, so the first screen wins a tie, also when nothing
    // overlaps.
    for (const ScreenRect& screen : screens)
        if (Overlap(place, screen) > Overlap(place, *target))
            target = &screen;
    place.width = std::max(std::min(place.width, target->width), minimumWidth);
    place.height = std::max(std::min(place.height, target->height), minimumHeight);
    // On a screen 1920 wide starting at 0, an 800-wide window saved at 3000 moves to 1120. If the
    // minimum exceeds the screen, the inner max keeps clamp's bounds in order and the window
    // starts at the screen's left edge.
    place.x = std::clamp(place.x, target->x, std::max(target->x, target->x + target->width - place.width));
    place.y = std::clamp(place.y, target->y, std::max(target->y, target->y + target->height - place.height));
    return place;
}

} // namespace WindowPlacement
