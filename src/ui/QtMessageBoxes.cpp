#include "ui/QtMessageBoxes.h"

#include "ui/TextCodec.h"

#include <QMessageBox>

namespace {

void Show(QWidget* owner, QMessageBox::Icon icon, const std::string& text, const std::string& caption) {
    QMessageBox box(icon, TextCodec::ToQt(caption), TextCodec::ToQt(text), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

QtMessageBoxes::QtMessageBoxes(QWidget* owner) : m_owner(owner) {}

bool QtMessageBoxes::AskYesNo(const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::Question, TextCodec::ToQt(caption), TextCodec::ToQt(text),
                    QMessageBox::Yes | QMessageBox::No, m_owner);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtMessageBoxes::ShowMessage(const std::string& text, const std::string& caption) {
    Show(m_owner, QMessageBox::Information, text, caption);
}

void QtMessageBoxes::ShowWarning(const std::string& text, const std::string& caption) {
    Show(m_owner, QMessageBox::Warning, text, caption);
}

void QtMessageBoxes::ShowError(const std::string& text, const std::string& caption) {
    Show(m_owner, QMessageBox::Critical, text, caption);
}
