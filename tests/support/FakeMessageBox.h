#pragma once
#include "ports/MessageBoxes.h"

#include <deque>
#include <vector>

/// Records every message box and answers questions from a list (Yes when the list is empty).
class FakeMessageBox : public MessageBoxes {
public:
    MessageAnswer Show(const UserMessage& message) override;

    /// Queues the answer to the next Yes/No question.
    void AnswerNext(MessageAnswer answer) { m_answers.push_back(answer); }
    const std::vector<UserMessage>& Shown() const { return m_shown; }

private:
    std::deque<MessageAnswer> m_answers;
    std::vector<UserMessage> m_shown;
};
