/*
 * Cuts an edit back to the allowed length after the field has already taken it. The signal
 * handlers compare the new text with the one remembered from before the edit, remove the excess
 * that ends at the cursor and then remember the result. For a multi-line field m_programWrite
 * marks changes made by code, so a program text has to come through SetText to escape the cut.
 */
#include "ui/TypingLimit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>

namespace {
const char* const kObjectName = "TypingLimit";
}

TypingLimit::TypingLimit(QLineEdit& edit, int limit)
    : QObject(&edit), m_line(&edit), m_limit(limit), m_current(edit.text()) {
    setObjectName(kObjectName);
    connect(&edit, &QLineEdit::textChanged, this, &TypingLimit::LineChanged);
    connect(&edit, &QLineEdit::textEdited, this, &TypingLimit::LineEdited);
}

TypingLimit::TypingLimit(QPlainTextEdit& edit, int limit)
    : QObject(&edit), m_plain(&edit), m_limit(limit), m_current(edit.toPlainText()) {
    setObjectName(kObjectName);
    connect(&edit, &QPlainTextEdit::textChanged, this, &TypingLimit::PlainTextChanged);
}

TypingLimit* TypingLimit::Of(const QObject& field) {
    return field.findChild<TypingLimit*>(kObjectName, Qt::FindDirectChildrenOnly);
}

// With a limit of 10, a 14-character program text allows 14; once shortened to 12, it allows 12.
qsizetype TypingLimit::Allowed(qsizetype lengthBefore) const {
    return std::max<qsizetype>(m_limit, lengthBefore);
}

void TypingLimit::SetText(const QString& text) {
    m_programWrite = true;
    if (m_plain)
        m_plain->setPlainText(text);
    else if (m_line)
        m_line->setText(text);
    m_programWrite = false;
    m_previous = m_current;
    m_current = text;
}

void TypingLimit::LineChanged(const QString&) {
    // The field's own text, not the announced one: an announcement may arrive after a trim.
    const QString text = m_line->text();
    if (text == m_current)
        return;
    m_previous = m_current;
    m_current = text;
}

void TypingLimit::LineEdited(const QString& text) {
    // The toolkit may announce the change before or after the edit; either way the text before the
    // edit is known.
    const qsizetype before = text == m_current ? m_previous.size() : m_current.size();
    const qsizetype allowed = Allowed(before);
    if (text.size() <= allowed)
        return;
    // What was just typed or pasted ends at the cursor: its tail is what does not fit.
    const qsizetype excess = text.size() - allowed;
    const qsizetype cursor = m_line->cursorPosition();
    // With a limit of 4, pasting XY after the c of abcd gives abcXYd: excess 2, cursor 5, so from
    // is 3 and abcd remains.
    const qsizetype from = std::max<qsizetype>(0, cursor - excess);
    QString kept = text;
    kept.remove(from, cursor - from);
    // When fewer characters precede the cursor than are in excess, the removal falls short and the
    // end is cut too.
    kept.truncate(allowed);
    // setText emits textChanged but not textEdited, so this does not re-enter LineEdited.
    m_line->setText(kept);
    m_line->setCursorPosition(int(from));
}

void TypingLimit::PlainTextChanged() {
    if (m_programWrite)
        return;
    const QString text = m_plain->toPlainText();
    const qsizetype allowed = Allowed(m_current.size());
    if (text.size() > allowed) {
        QTextCursor cursor = m_plain->textCursor();
        const qsizetype excess = text.size() - allowed;
        const int end = cursor.position();
        cursor.setPosition(std::max(0, end - int(excess)));
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // Removing text emits textChanged at once; without the flag this handler would run again
        // inside itself.
        m_programWrite = true;
        cursor.removeSelectedText();
        m_programWrite = false;
        m_plain->setTextCursor(cursor);
    }
    m_previous = m_current;
    m_current = m_plain->toPlainText();
}
