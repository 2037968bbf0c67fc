/*
 * Shows a multicart menu as a picture and moves its cursor with the arrow keys. ShowMenu builds a
 * MenuPreview from a whole image and steps it to the remembered entry; MoveCursor and ShowPicture
 * then work on that preview, which is null before the first ShowMenu and again after ShowNoMenu.
 * m_downs, the cursor's distance from the first entry, outlives the preview, so a rebuilt menu
 * opens where the last one stood. The emulator button depends on the path from SetStellaImage, not
 * on the picture.
 */
#include "pages/MenuPreviewWindow.h"

#include "multicart/MulticartImage.h"
#include "ui/TextCodec.h"

#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QImage ToImage(const RgbPicture& picture) {
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x)
            line[x] =
                0xFF000000u | picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
    }
    return image;
}

} // namespace

MenuPreviewWindow::MenuPreviewWindow(QWidget* parent)
    : QDialog(parent), m_picture(new QLabel(this)), m_hint(new QLabel(this)),
      m_stella(new QPushButton(QStringLiteral("Try in Stella"), this)) {
    setWindowTitle(QStringLiteral("Multicart Menu"));
    setObjectName(QStringLiteral("MenuPreview"));
    m_picture->setObjectName(QStringLiteral("MenuPicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumSize(320, 228);
    m_picture->setStyleSheet(QStringLiteral("background: black"));
    m_hint->setText(QStringLiteral("Up and Down move the cursor as the joystick does."));
    m_stella->setToolTip(QStringLiteral("Start the built multicart image in the Stella emulator."));
    // Visibility is settled once, here. SetStellaImage and StartStella search the PATH again, so
    // an emulator removed since then is not started.
    m_stella->setVisible(!StellaProgram().isEmpty());
    m_stella->setEnabled(false);
    m_stella->setFocusPolicy(Qt::NoFocus); // the arrow keys stay with the picture
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picture);
    auto* row = new QHBoxLayout;
    row->addWidget(m_hint, 1);
    row->addWidget(m_stella);
    layout->addLayout(row);
    connect(m_stella, &QPushButton::clicked, this, &MenuPreviewWindow::StartStella);
}

MenuPreviewWindow::~MenuPreviewWindow() = default;

QString MenuPreviewWindow::StellaProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("stella"));
}

void MenuPreviewWindow::ShowMenu(std::vector<std::uint8_t> image, std::size_t slotSize, TvStandard tv) {
    if (m_preview && image == m_image && slotSize == m_slotSize && tv == m_tv)
        return;
    m_image = std::move(image);
    m_slotSize = slotSize;
    m_tv = tv;
    // The count sits in the last kMenuBankSize bytes of the first slot. An image shorter than one
    // slot counts as having no entries.
    m_entryCount = m_image.size() >= slotSize ? m_image[slotSize - kMenuBankSize + kEntryCountOffset] : 0;
    // A shorter menu pulls the cursor back: 7 steps down with 5 entries left become 4, and with no
    // entries 0.
    m_downs = std::clamp(m_downs, 0, std::max(0, m_entryCount - 1));
    m_preview = std::make_unique<MenuPreview>(m_image, slotSize, tv);
    m_preview->MoveCursor(m_downs);
    ShowPicture();
}

void MenuPreviewWindow::ShowNoMenu(const QString& why) {
    // Dropping the preview also makes the next ShowMenu run in full, even for an image equal to
    // the last.
    m_preview.reset();
    m_image.clear();
    m_picture->setPixmap(QPixmap());
    m_picture->setText(why);
}

void MenuPreviewWindow::SetStellaImage(const std::string& imagePath) {
    m_stellaImage = imagePath;
    m_stella->setEnabled(!imagePath.empty() && !StellaProgram().isEmpty());
}

void MenuPreviewWindow::MoveCursor(int steps) {
    if (!m_preview)
        return;
    // The menu stops at its first and last entry; so does the count kept here.
    const int downs = std::clamp(m_downs + steps, 0, std::max(0, m_entryCount - 1));
    m_preview->MoveCursor(steps);
    m_downs = downs;
    ShowPicture();
}

void MenuPreviewWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        MoveCursor(event->key() == Qt::Key_Down ? 1 : -1);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Needs m_preview: ShowMenu has just made it and MoveCursor has checked it.
void MenuPreviewWindow::ShowPicture() {
    const RgbPicture picture = m_preview->Picture();
    if (picture.pixels.empty()) {
        m_picture->setPixmap(QPixmap());
        m_picture->setText(QStringLiteral("The menu program drew no picture."));
        return;
    }
    m_picture->setPixmap(QPixmap::fromImage(ToImage(picture)));
}

void MenuPreviewWindow::StartStella() {
    const QString stella = StellaProgram();
    if (stella.isEmpty() || m_stellaImage.empty())
        return;
    // Started as a program of its own, without a shell, and left running.
    QProcess::startDetached(stella,
                            {QStringLiteral("-bs"), QStringLiteral("MDM"), TextCodec::ToQt(m_stellaImage)});
}
