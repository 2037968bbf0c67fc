/*
 * Logs each box, then answers it from the script.
 */
#include "support/FakeMessageBox.h"

MessageAnswer FakeMessageBox::Show(const UserMessage& message) {
    m_shown.push_back(message);
    if (onShow)
        onShow(message);
    // Returns before the queue is touched, so an Ok box uses up no scripted answer.
    if (message.buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    if (m_answers.empty())
        return MessageAnswer::Yes;
    const MessageAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
