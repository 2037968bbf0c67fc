#pragma once
#include <QIcon>
#include <QPixmap>

/// The application's pictures by resource number, painted here rather than loaded from files.
namespace Bitmaps {

/// The bitmap with that number; a null pixmap for a number that has none.
QPixmap Load(int id);

/// Icon 199: the window icon.
QIcon ApplicationIcon();
/// The window icon's picture at size x size pixels (the installed icons are made from it).
QPixmap ApplicationPicture(int size);

} // namespace Bitmaps
