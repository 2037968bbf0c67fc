#pragma once
#include <optional>
#include <span>

/// A rectangle on the desktop, in pixels.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ScreenRect&) const = default;
};

/// Where the main window opens: the place saved at the last close, kept on the screens there are now.
namespace WindowPlacement {

/// How much of the window's top edge (its title bar, where it is grabbed) must lie on a screen for
/// the saved place to be kept as it is.
inline constexpr int kGrabWidth = 120;
inline constexpr int kGrabHeight = 24;

/// The place to open at: nullopt when none was saved (a width or height of 0 or less), so the window
/// system places it; the saved size at least minimum, and no larger than its screen; a place whose
/// title bar lies on no screen (a screen that has gone, a changed arrangement) is moved onto the
/// screen it overlaps most, else the first, and kept wholly on it.
std::optional<ScreenRect> PlaceOnScreens(const ScreenRect& saved, int minimumWidth, int minimumHeight,
                                         std::span<const ScreenRect> screens);

} // namespace WindowPlacement
