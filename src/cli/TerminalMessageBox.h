#pragma once
#include "ports/MessageBoxes.h"

#include <ostream>
#include <string>

/// Message boxes on the terminal: each goes to the stream as one message. Nobody is asked;
/// a Yes/No question is answered Yes (go on), which the stream shows.
class TerminalMessageBox : public MessageBoxes {
public:
    explicit TerminalMessageBox(std::ostream& stream) : m_stream(stream) {}
    MessageAnswer Show(const UserMessage& message) override;

    /// The text of the last error shown ("Error." caption); empty when there was none.
    const std::string& LastError() const { return m_lastError; }

private:
    std::ostream& m_stream;
    std::string m_lastError;
};
