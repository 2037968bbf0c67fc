#pragma once
#include "ports/MessageBoxes.h"

class QWidget;

/// The core's message boxes as Qt dialogs, owned by the main window once it exists.
/// Texts and captions are the application's 8-bit text.
class QtMessageBoxes : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* owner = nullptr);

    /// The window that owns the boxes; none before the main window exists.
    void SetOwner(QWidget* owner) { m_owner = owner; }

    MessageAnswer Show(const UserMessage& message) override;

private:
    QWidget* m_owner;
};
