#pragma once
#include <QObject>

/// Dispatches the pending window events inside long operations. A quit request that arrives meanwhile
/// is remembered and reported, so the operation can stop.
class QtMessagePump : public QObject {
public:
    QtMessagePump();
    ~QtMessagePump() override;

    /// Dispatches what is pending; false once the application was asked to quit.
    bool Pump();
    bool QuitRequested() const { return m_quitRequested; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_quitRequested = false;
};
