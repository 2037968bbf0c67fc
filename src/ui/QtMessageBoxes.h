#pragma once
#include <string>

class QWidget;

/// Message boxes for the core's questions and reports: a Yes/No question that returns the answer, and
/// a message with an OK button. Texts and captions are the application's 8-bit text.
class QtMessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* owner = nullptr);

    /// The window that owns the boxes; none before the main window exists.
    void SetOwner(QWidget* owner) { m_owner = owner; }

    /// True when the user answers Yes.
    bool AskYesNo(const std::string& text, const std::string& caption);
    void ShowMessage(const std::string& text, const std::string& caption);
    void ShowWarning(const std::string& text, const std::string& caption);
    void ShowError(const std::string& text, const std::string& caption);

private:
    QWidget* m_owner;
};
