#pragma once
#include <cstdint>
#include <string>

/// The two indicator buttons of the main window, by control number; one is visible at a time.
enum class ConnectionIndicator { Connected = 1057, NotConnected = 1058 };

/// A colour of the status strip.
struct StripColour {
    std::uint8_t red, green, blue;
};

/// The connection status on the status strip: a gradient fill and a text colour over each part.
inline constexpr StripColour kConnectionFillFrom{100, 100, 200};
inline constexpr StripColour kConnectionFillTo{0, 0, 200};
inline constexpr StripColour kConnectionTextOverFill{255, 255, 255};
inline constexpr StripColour kConnectionTextOverEmpty{0, 0, 0};

/// What the cartridge link shows in the main window; the window implements it, tests fake it.
class ConnectionView {
public:
    virtual ~ConnectionView() = default;

    /// Makes this indicator visible and hides the other.
    virtual void ShowIndicator(ConnectionIndicator indicator) = 0;
    /// Invalidates the main window's client area, without erasing.
    virtual void RepaintWindow() = 0;
    /// On the status strip: position 0, repaint, the connection colours above, the message as custom
    /// text, repaint (both repaints with erasing).
    virtual void ShowConnectionStatus(const std::string& message) = 0;
    /// A scan found nothing, and a port that exists could not be opened for lack of rights: text says
    /// which and what to do. The strip shows it as well (CartridgeLink::StatusText).
    virtual void ReportPermissionProblem(const std::string& /*text*/) {}
};
