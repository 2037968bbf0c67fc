#pragma once
#include <QString>

class QWidget;

/// What a screen reader reads of the window's own widgets: the status strip as a progress bar named by
/// its status text, with the progress as its value; the connection indicators by their state.
namespace Accessibility {

/// The status strip's name when it shows no text.
inline constexpr const char* kStatusStripName = "Status";

/// What the strip's description says while its text is an error.
inline constexpr const char* kErrorDescription = "Error";

/// A top-level widget with this property set reads as a frame (the application's main window).
inline constexpr const char* kFrameProperty = "accessibleFrame";

/// Makes the accessible interfaces of the window's own widgets known; once per process is enough.
void Install();

/// A tooltip's first sentence, without its full stop: the name of a control that has no text.
QString FirstWords(const QString& tip);

/// Whether a text names anything: "..." does not.
bool Names(const QString& text);

/// Tells an active screen reader that the widget's name or value changed.
void NameChanged(QWidget& widget);
void ValueChanged(QWidget& widget, int value);

} // namespace Accessibility
