#pragma once
#include <QObject>

class QDialog;

/// Ends the application's boxes and choosers for a window that must close now (a termination
/// signal): the open ones are cancelled, and so is every one that opens afterwards.
class DialogCloser : public QObject {
public:
    /// keep: the window itself, which closes by its own close.
    explicit DialogCloser(QDialog& keep);

    /// Cancels the open dialogs and, from now on, each one as it is shown.
    void Start();
    bool Started() const { return m_started; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog& m_keep;
    bool m_started = false;
};
