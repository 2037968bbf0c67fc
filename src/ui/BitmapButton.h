#pragma once
#include <QPushButton>

/// A push button that shows a picture instead of text: one for normal, pressed and disabled.
class BitmapButton : public QPushButton {
public:
    explicit BitmapButton(QWidget* parent = nullptr);

    /// Bitmap numbers; 0 stands for the normal image.
    void SetImages(int normal, int pressed, int disabled);
    /// The bitmap number the button shows in its present state.
    int CurrentImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_normal = 0;
    int m_pressed = 0;
    int m_disabled = 0;
    int m_shiftX = 1;
    int m_shiftY = 1;
};
