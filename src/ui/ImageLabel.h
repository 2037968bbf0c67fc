#pragma once
#include <QPixmap>
#include <QWidget>

/// A picture from a strip of two frames with its text to the right; the connection indicators.
/// It shows and does nothing else: clicks are ignored.
class ImageLabel : public QWidget {
public:
    explicit ImageLabel(QWidget* parent = nullptr);

    void SetImage(const QPixmap& strip, int frameWidth);
    /// 0 shows the left frame, 1 the right one; a change redraws at once.
    void SetState(int state);
    int State() const { return m_state; }
    void SetText(const QString& text);
    QString Text() const { return m_text; }

    /// Where the text starts: 20 pixels in, or the frame width plus 5 when that is more.
    int TextAreaStart() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_strip;
    int m_frameWidth = 0;
    int m_state = 0;
    QString m_text;
};
