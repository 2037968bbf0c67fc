/*
 * Drives the status strip and the pair of connection indicators on behalf of the cartridge link
 * and the jobs. The widgets, the window and the message boxes are held by reference, so they must
 * outlive this object. Texts arrive as std::string and are converted for Qt on their way to the
 * strip. Some changes are painted at once with repaint, others wait for the event loop through
 * update.
 */
#include "ui/ConnectionStrip.h"

#include "ports/MessageBoxes.h"
#include "resources/Bitmaps.h"
#include "resources/ResourceIds.h"
#include "ui/Accessibility.h"
#include "ui/ImageLabel.h"
#include "ui/StatusProgressBar.h"
#include "ui/TextCodec.h"

#include <iostream>

namespace {

constexpr int kIndicatorFrameWidth = 24;

Rgb ToRgb(StripColour colour) {
    return {colour.red, colour.green, colour.blue};
}

QColor ToQColor(StripColour colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

} // namespace

ConnectionStrip::ConnectionStrip(StatusProgressBar& bar, ImageLabel& connected, ImageLabel& notConnected,
                                 QWidget& window, MessageBoxes& messages)
    : m_bar(bar), m_connected(connected), m_notConnected(notConnected), m_window(window),
      m_messages(messages) {
    // Only one indicator shows at a time; a screen reader reads its state.
    m_connected.setAccessibleName(QStringLiteral("Cartridge found"));
    m_notConnected.setAccessibleName(QStringLiteral("Cartridge not found"));
}

// Both indicators start in state 1; the connected one is later switched to state 0 when the
// connection is unknown.
void ConnectionStrip::LoadIndicatorImages() {
    m_connected.SetImage(Bitmaps::Load(ResourceIds::kBitmapConnected), kIndicatorFrameWidth);
    m_notConnected.SetImage(Bitmaps::Load(ResourceIds::kBitmapNotConnected), kIndicatorFrameWidth);
    m_connected.SetState(1);
    m_notConnected.SetState(1);
}

void ConnectionStrip::ShowIndicator(ConnectionIndicator indicator) {
    const bool found = indicator == ConnectionIndicator::Connected;
    // ShowConnectionUnknown uses this same widget with another state and name. Both are set back
    // here, or a found cartridge would still look and read as unknown.
    m_connected.SetState(1);
    m_connected.setAccessibleName(QStringLiteral("Cartridge found"));
    m_connected.setVisible(found);
    m_notConnected.setVisible(!found);
    m_window.update();
}

void ConnectionStrip::ShowConnectionUnknown() {
    m_notConnected.hide();
    m_connected.SetState(0);
    m_connected.setAccessibleName(QStringLiteral("Cartridge unknown"));
    m_connected.show();
    // The indicator may have been visible already, with only its name changing, so an active
    // screen reader is told explicitly.
    Accessibility::NameChanged(m_connected);
    m_window.update();
}

void ConnectionStrip::MarkError(const std::string& note) {
    m_bar.MarkError(TextCodec::ToQt(note));
    // Paints immediately, so the mark appears even if the caller keeps the thread busy and does
    // not return to the event loop.
    m_bar.repaint();
}

void ConnectionStrip::RepaintWindow() {
    m_window.update();
}

void ConnectionStrip::ShowConnectionStatus(const std::string& message) {
    m_bar.SetPos(0);
    // Paints the strip at position 0 before the colours and text change; the second repaint then
    // shows the new message.
    m_bar.repaint();
    m_bar.SetGradient({ToRgb(kConnectionFillFrom), ToRgb(kConnectionFillTo)});
    m_bar.SetTextColours(ToQColor(kConnectionTextOverFill), ToQColor(kConnectionTextOverEmpty));
    m_bar.SetStatusText(TextCodec::ToQt(message));
    m_bar.repaint();
}

void ConnectionStrip::ReportPermissionProblem(const std::string& text) {
    if (m_permissionProblemShown)
        return;
    // Set before anything is shown, so a further report that arrives while Show is running is
    // dropped. The flag covers both ways of reporting: after a line on the terminal, no box
    // follows in the same run, even if SetUnattended is switched off.
    m_permissionProblemShown = true;
    // An unattended run says it on the terminal (and the strip); a box would hold the run up.
    if (m_unattended) {
        std::cerr << "tessaland: " << text << std::endl;
        return;
    }
    m_messages.Show({"Warning", text, MessageIcon::Warning, MessageButtons::Ok});
}

void ConnectionStrip::SetProgressPosition(std::int32_t position, bool repaintNow) {
    m_bar.SetPos(position);
    // A caller that steps through a long job on this thread passes true to have the new position
    // painted before it goes on.
    if (repaintNow)
        m_bar.repaint();
}

void ConnectionStrip::ShowText(const std::string& text) {
    m_bar.SetStatusText(TextCodec::ToQt(text));
}
