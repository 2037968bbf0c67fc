#pragma once
#include "multicart/MenuPreview.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

/// The multicart menu as the console will show it, beside the page: the menu program runs on the
/// console model, the arrow keys move its cursor as the joystick does, and "Try in Stella" starts a
/// built 4K multicart in the emulator when it is installed.
class MenuPreviewWindow : public QDialog {
    Q_OBJECT

public:
    explicit MenuPreviewWindow(QWidget* parent = nullptr);
    ~MenuPreviewWindow() override;

    /// Runs the menu of image afresh; the cursor goes back to the entry it was on. Nothing changes
    /// when the image, the slot size and the TV standard are what it shows already.
    void ShowMenu(std::vector<std::uint8_t> image, std::size_t slotSize, TvStandard tv);
    /// Shows why there is no menu to run (no type, a refused template).
    void ShowNoMenu(const QString& why);
    /// The built image Stella may start (empty: none); the button is there only when Stella is.
    void SetStellaImage(const std::string& imagePath);
    /// One press of the joystick up (steps < 0) or down per step.
    void MoveCursor(int steps);

    QLabel* Picture() const { return m_picture; }
    QPushButton* TryInStella() const { return m_stella; }
    /// The entry under the cursor, 1 for the first.
    int CursorEntry() const { return m_downs + 1; }
    /// The program that "Try in Stella" starts: found on the PATH (empty when it is not installed).
    static QString StellaProgram();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowPicture();
    void StartStella();

    std::unique_ptr<MenuPreview> m_preview;
    std::vector<std::uint8_t> m_image;
    std::size_t m_slotSize = 0;
    TvStandard m_tv = TvStandard::Pal;
    int m_entryCount = 0;
    int m_downs = 0;
    std::string m_stellaImage;
    QLabel* m_picture;
    QLabel* m_hint;
    QPushButton* m_stella;
};
