#include "ui/QtMessageBoxes.h"

#include "ui/TextCodec.h"

#include <QMessageBox>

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

} // namespace

QtMessageBoxes::QtMessageBoxes(QWidget* owner) : m_owner(owner) {}

MessageAnswer QtMessageBoxes::Show(const UserMessage& message) {
    const bool yesNo = message.buttons == MessageButtons::YesNo;
    QMessageBox box(IconOf(message.icon), TextCodec::ToQt(message.caption), TextCodec::ToQt(message.text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, m_owner);
    box.setTextFormat(Qt::PlainText);
    if (!yesNo) {
        box.exec();
        return MessageAnswer::Ok;
    }
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}
