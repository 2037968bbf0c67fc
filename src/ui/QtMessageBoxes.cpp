/*
 * Turns the core's messages into Qt message boxes and Qt's answers back into the core's. Show
 * either runs a modal box and waits for the user or, once a log is set, hands over to
 * ShowWithoutWaiting, which writes the message to the log, leaves a box on screen and answers at
 * once. Those boxes are remembered in m_shownBoxes until CloseUnattendedBoxes, which the
 * destructor also calls.
 */
#include "ui/QtMessageBoxes.h"

#include "ui/TextCodec.h"

#include <QMessageBox>

#include <ostream>

namespace {

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

MessageAnswer AnswerOf(int button) {
    switch (button) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        return MessageAnswer::Ok;
    }
}

} // namespace

QtMessageBoxes::QtMessageBoxes(QWidget* owner) : m_owner(owner) {}

QtMessageBoxes::~QtMessageBoxes() {
    CloseUnattendedBoxes();
}

MessageAnswer QtMessageBoxes::Show(const UserMessage& message) {
    if (m_log)
        return ShowWithoutWaiting(message);
    QMessageBox box(IconOf(message.icon), TextCodec::ToQt(message.caption), TextCodec::ToQt(message.text),
                    ButtonsOf(message.buttons), m_owner);
    // Without this Qt guesses the format, and a message that contains something like markup would
    // lose its literal form.
    box.setTextFormat(Qt::PlainText);
    if (message.buttons == MessageButtons::Ok) {
        box.exec();
        return MessageAnswer::Ok;
    }
    // Enter answers Yes for both kinds of question.
    box.setDefaultButton(QMessageBox::Yes);
    if (message.buttons == MessageButtons::YesNoCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    // A box closed without a button (the close box, the session ending) gives up nothing.
    if (message.buttons == MessageButtons::YesNoCancel && answer != QMessageBox::Yes &&
        answer != QMessageBox::No)
        return MessageAnswer::Cancel;
    return AnswerOf(answer);
}

// The answer is fixed by the buttons: YesNo gives Yes, YesNoCancel gives Cancel and a plain
// message gives Ok. A question's answer is also appended to the log line.
MessageAnswer QtMessageBoxes::ShowWithoutWaiting(const UserMessage& message) {
    MessageAnswer answer = MessageAnswer::Ok;
    const char* said = "";
    if (message.buttons == MessageButtons::YesNo) {
        answer = MessageAnswer::Yes;
        said = " -> Yes";
    } else if (message.buttons == MessageButtons::YesNoCancel) {
        answer = MessageAnswer::Cancel;
        said = " -> Cancel";
    }
    *m_log << "tessaland: ";
    if (!message.caption.empty())
        *m_log << message.caption << ": ";
    *m_log << message.text << said << std::endl;

    // The box offers only OK even for a question, since the answer has already been given and a
    // click could no longer change it.
    auto* box = new QMessageBox(IconOf(message.icon), TextCodec::ToQt(message.caption),
                                TextCodec::ToQt(message.text), QMessageBox::Ok, m_owner);
    box->setTextFormat(Qt::PlainText);
    // The box deletes itself when closed, which is why m_shownBoxes holds QPointers: the entry
    // becomes null instead of dangling.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
    m_shownBoxes.emplace_back(box);
    return answer;
}

void QtMessageBoxes::CloseUnattendedBoxes() {
    for (const QPointer<QMessageBox>& box : m_shownBoxes)
        if (box)
            box->close();
    m_shownBoxes.clear();
}
