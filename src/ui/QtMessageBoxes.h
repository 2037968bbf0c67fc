#pragma once
#include "ports/MessageBoxes.h"

#include <QPointer>

#include <ostream>
#include <vector>

class QMessageBox;
class QWidget;

/// The core's message boxes as Qt dialogs, owned by the main window once it exists.
/// Texts and captions are the application's 8-bit text.
class QtMessageBoxes : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* owner = nullptr);
    ~QtMessageBoxes() override;

    /// The window that owns the boxes; none before the main window exists.
    void SetOwner(QWidget* owner) { m_owner = owner; }

    /// Unattended (the command line's download): a box waits for nobody. Its text goes to log as
    /// well, the box shows without holding the run up, answered as the terminal's are (OK, Yes,
    /// Cancel), and stays until CloseUnattendedBoxes.
    void SetUnattended(std::ostream* log) { m_log = log; }
    bool Unattended() const { return m_log != nullptr; }
    void CloseUnattendedBoxes();

    MessageAnswer Show(const UserMessage& message) override;

private:
    MessageAnswer ShowWithoutWaiting(const UserMessage& message);

    QWidget* m_owner;
    std::ostream* m_log = nullptr;
    std::vector<QPointer<QMessageBox>> m_shownBoxes;
};
