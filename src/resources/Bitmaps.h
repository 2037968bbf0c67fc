#pragma once
#include <QIcon>
#include <QPixmap>

/// The application's pictures by resource number, painted here rather than loaded from files.
namespace Bitmaps {

/// The bitmap with that number; a null pixmap for a number that has none.
QPixmap Load(int id);

/// Picture index of a bitmap strip cut into frames frameWidth pixels wide, with white transparent.
QPixmap StripImage(int id, int index, int frameWidth);

/// Icon 199: the window icon.
QIcon ApplicationIcon();
/// The window icon's picture at size x size pixels (the installed icons are made from it).
QPixmap ApplicationPicture(int size);

} // namespace Bitmaps
