#pragma once
#include <QObject>
#include <QString>

class QLineEdit;
class QPlainTextEdit;

/// Limits what the user types or pastes into a text field to a number of characters. Texts the program
/// puts there are shown whole, even when longer: the user can then shorten them but not lengthen them.
class TypingLimit : public QObject {
public:
    TypingLimit(QLineEdit& edit, int limit);
    /// A multi-line field; the program sets its text through SetText.
    TypingLimit(QPlainTextEdit& edit, int limit);

    /// Puts a text into the multi-line field as the program's own, not limited.
    void SetText(const QString& text);

    /// The limit attached to a field, or nullptr.
    static TypingLimit* Of(const QObject& field);

private:
    void LineEdited(const QString& text);
    void LineChanged(const QString& text);
    void PlainTextChanged();
    /// How many characters a user edit may leave: the limit, or the longer text the program set.
    qsizetype Allowed(qsizetype lengthBefore) const;

    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_plain = nullptr;
    int m_limit;
    QString m_current;  ///< the field's text as last seen
    QString m_previous; ///< the text before m_current
    bool m_programWrite = false;
};
