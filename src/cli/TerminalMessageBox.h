#pragma once
#include "ports/MessageBoxes.h"

#include <ostream>

/// Message boxes on the terminal: each goes to the stream as one message. Nobody is asked;
/// a Yes/No question is answered Yes (go on), which the stream shows.
class TerminalMessageBox : public MessageBoxes {
public:
    explicit TerminalMessageBox(std::ostream& stream) : m_stream(stream) {}
    MessageAnswer Show(const UserMessage& message) override;

private:
    std::ostream& m_stream;
};
