#pragma once
#include "ports/MessageBoxes.h"

#include <deque>
#include <functional>
#include <vector>

/// Records every message box and answers questions from a list (Yes when the list is empty).
class FakeMessageBox : public MessageBoxes {
public:
    MessageAnswer Show(const UserMessage& message) override;

    /// Queues the answer to the next Yes/No question.
    void AnswerNext(MessageAnswer answer) { m_answers.push_back(answer); }
    const std::vector<UserMessage>& Shown() const { return m_shown; }

    /// Called with each message as it is shown, before it is answered.
    std::function<void(const UserMessage&)> onShow;

private:
    std::deque<MessageAnswer> m_answers;
    std::vector<UserMessage> m_shown;
};
