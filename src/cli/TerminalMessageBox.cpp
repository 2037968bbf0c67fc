#include "cli/TerminalMessageBox.h"

#include "cli/CliCommand.h"

MessageAnswer TerminalMessageBox::Show(const UserMessage& message) {
    if (message.caption == "Error.")
        m_lastError = message.text;
    m_stream << kCliName << ": ";
    if (!message.caption.empty())
        m_stream << message.caption << ": ";
    m_stream << message.text;
    if (message.buttons == MessageButtons::YesNo) {
        // Going on is what lets identify still choose a scheme by size; writers then refuse,
        // because a database that is not available is read-only.
        m_stream << " -> Yes\n";
        return MessageAnswer::Yes;
    }
    if (message.buttons == MessageButtons::YesNoCancel) {
        // Nobody to ask: nothing is given up.
        m_stream << " -> Cancel\n";
        return MessageAnswer::Cancel;
    }
    m_stream << '\n';
    return MessageAnswer::Ok;
}
