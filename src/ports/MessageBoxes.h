#pragma once
#include <string>

/// The icon a message box shows.
enum class MessageIcon { None, Information, Warning, Error, Question };
/// The buttons a message box offers.
enum class MessageButtons { Ok, YesNo, YesNoCancel };
/// The button the user pressed.
enum class MessageAnswer { Ok, Yes, No, Cancel };

/// One message box: caption, text (line breaks included), icon and buttons.
struct UserMessage {
    std::string caption;
    std::string text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

/// Shows a message box and waits for the answer; the GUI, the CLI and the tests implement it.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MessageAnswer Show(const UserMessage& message) = 0;
};
