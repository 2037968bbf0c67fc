#pragma once
#include "cart/ConnectionView.h"

#include <cstdint>
#include <string>

class ImageLabel;
class MessageBoxes;
class QWidget;
class StatusProgressBar;

/// The foot of the main window: the status strip and, at its right, the two connection indicators
/// (1057 found, 1058 not found), one of them visible. The cartridge link shows the connection here;
/// the jobs drive the strip as their progress.
class ConnectionStrip : public ConnectionView {
public:
    /// window: repainted with the indicators; messages: where a permission problem is shown.
    ConnectionStrip(StatusProgressBar& bar, ImageLabel& connected, ImageLabel& notConnected, QWidget& window,
                    MessageBoxes& messages);

    /// The indicators' pictures and names; before the window is shown.
    void LoadIndicatorImages();

    void ShowIndicator(ConnectionIndicator indicator) override;
    void RepaintWindow() override;
    /// Position 0, the blue gradient, white over black text, and the message.
    void ShowConnectionStatus(const std::string& message) override;
    /// Once per run in a message box; the strip shows it through the connection status.
    void ReportPermissionProblem(const std::string& text) override;

    /// An unattended run (the command line's download): a permission problem goes to stderr, no box.
    void SetUnattended(bool unattended) { m_unattended = unattended; }
    /// Neither found nor not found (another port was chosen): the dimmed indicator until the next probe.
    void ShowConnectionUnknown();
    /// The text on the strip is an error (a verify error), with a note after it.
    void MarkError(const std::string& note);

    void SetProgressPosition(std::int32_t position, bool repaintNow);
    /// The text (painted at the next repaint).
    void ShowText(const std::string& text);

    StatusProgressBar& Bar() const { return m_bar; }
    ImageLabel& Indicator(bool connected) const { return connected ? m_connected : m_notConnected; }

private:
    StatusProgressBar& m_bar;
    ImageLabel& m_connected;
    ImageLabel& m_notConnected;
    QWidget& m_window;
    MessageBoxes& m_messages;
    bool m_permissionProblemShown = false;
    bool m_unattended = false;
};
