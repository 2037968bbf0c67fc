/*
 * Draws the program's pictures in code instead of loading image files. Load maps a resource id to
 * its picture through Paint and keeps the result in Qt's pixmap cache, while StripImage cuts one
 * frame out of a loaded strip and makes its white transparent. The application icon and picture
 * bypass ids and cache and draw the cartridge at the size needed. Being pixmaps, they can be made
 * only once the QGuiApplication exists.
 */
#include "resources/Bitmaps.h"

#include "resources/ResourceIds.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace Bitmaps {
namespace {

using namespace ResourceIds;

const QColor kBody(60, 60, 70);
const QColor kLabel(200, 120, 40);
const QColor kStripe(240, 200, 80);

// A cartridge seen from the front: a body with a label and the contacts at the bottom.
void PaintCartridge(QPainter& painter, const QRectF& area) {
    const qreal w = area.width();
    const qreal h = area.height();
    QPainterPath body;
    body.moveTo(area.left() + 0.1 * w, area.top() + 0.05 * h);
    body.lineTo(area.right() - 0.1 * w, area.top() + 0.05 * h);
    body.lineTo(area.right() - 0.1 * w, area.bottom() - 0.25 * h);
    body.lineTo(area.right() - 0.25 * w, area.bottom() - 0.05 * h);
    body.lineTo(area.left() + 0.25 * w, area.bottom() - 0.05 * h);
    body.lineTo(area.left() + 0.1 * w, area.bottom() - 0.25 * h);
    body.closeSubpath();
    // The outline grows with the width but never drops below one pixel: width 16 would give 0.5
    // and gets 1, width 64 gets 2.
    painter.setPen(QPen(Qt::black, std::max(1.0, w / 32)));
    painter.setBrush(kBody);
    painter.drawPath(body);
    const QRectF label(area.left() + 0.2 * w, area.top() + 0.15 * h, 0.6 * w, 0.45 * h);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLabel);
    painter.drawRect(label);
    painter.setBrush(kStripe);
    // The stripes start at 20, 45 and 70 percent of the label's height and are 10 percent high, so
    // the last ends at 80 percent, inside the label.
    for (int i = 0; i < 3; ++i)
        painter.drawRect(QRectF(label.left(), label.top() + label.height() * (0.2 + 0.25 * i), label.width(),
                                label.height() * 0.1));
}

// The fill is needed because a new QPixmap has undefined content.
QPixmap Blank(int width, int height, QColor fill = Qt::transparent) {
    QPixmap pixmap(width, height);
    pixmap.fill(fill);
    return pixmap;
}

// Two 24 x 24 frames side by side: the left one dimmed, the right one lit.
QPixmap Indicator(QColor lit, bool connected) {
    QPixmap pixmap = Blank(48, 24);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int frame = 0; frame < 2; ++frame) {
        // A factor of 250 divides the colour's brightness by 2.5, which gives the dimmed frame.
        const QColor colour = frame == 1 ? lit : lit.darker(250);
        // Each circle leaves a margin of 2 pixels in its frame: x 2 to 22 on the left, 26 to 46 on
        // the right.
        const QRectF circle(frame * 24 + 2, 2, 20, 20);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(colour);
        painter.drawEllipse(circle);
        painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Tick and cross are drawn relative to the centre, (12, 12) or (36, 12), so the same
        // offsets serve both frames.
        const QPointF c = circle.center();
        if (connected) {
            painter.drawPolyline(QPolygonF({c + QPointF(-5, 0), c + QPointF(-1, 4), c + QPointF(5, -4)}));
        } else {
            painter.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
            painter.drawLine(c + QPointF(4, -4), c + QPointF(-4, 4));
        }
    }
    return pixmap;
}

QPixmap Disk(bool enabled) {
    QPixmap pixmap = Blank(16, 16);
    QPainter painter(&pixmap);
    const QColor body = enabled ? QColor(40, 70, 160) : QColor(150, 150, 150);
    painter.fillRect(1, 1, 14, 14, body);
    painter.fillRect(4, 1, 8, 5, enabled ? QColor(230, 230, 230) : QColor(210, 210, 210));
    // Drawn in the body colour over the light shutter, this looks like a slot through it, so it
    // must come after the shutter.
    painter.fillRect(9, 2, 2, 3, body);
    painter.fillRect(3, 9, 10, 6, enabled ? Qt::white : QColor(225, 225, 225));
    return pixmap;
}

QPixmap NewPage() {
    QPixmap pixmap = Blank(16, 16);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(3, 1, 9, 13);
    // The plus is centred on (11, 11) and overlaps the page's lower right corner, so it is painted
    // after the page.
    painter.setPen(QPen(QColor(0, 140, 0), 2));
    painter.drawLine(11, 8, 11, 14);
    painter.drawLine(8, 11, 14, 11);
    return pixmap;
}

QPixmap Cross(bool enabled) {
    QPixmap pixmap = Blank(16, 16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(enabled ? QColor(200, 30, 30) : QColor(160, 160, 160), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(3, 3, 13, 13);
    painter.drawLine(13, 3, 3, 13);
    return pixmap;
}

// An eraser over a line: the row's entry is wiped.
QPixmap Eraser() {
    QPixmap pixmap = Blank(16, 16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.drawLine(2, 14, 14, 14);
    // Moving the origin to the image's centre before rotating makes the eraser turn about that
    // centre; in the other order the shift itself would be rotated.
    painter.translate(8, 8);
    painter.rotate(-35);
    painter.setBrush(QColor(230, 120, 140));
    painter.drawRect(QRectF(-6, -3, 8, 6));
    // This part begins at x 2, where the pink one ends, so the two form one bar from -6 to 6.
    painter.setBrush(QColor(80, 110, 200));
    painter.drawRect(QRectF(2, -3, 4, 6));
    return pixmap;
}

QPixmap Arrow(bool up) {
    QPixmap pixmap = Blank(16, 16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 90, 30));
    // The down arrow is the up arrow mirrored with y becoming 16 - y: the tip moves from 2 to 14,
    // the shoulders from 9 to 7.
    const QPolygonF arrow = up ? QPolygonF({{8, 2}, {14, 9}, {10, 9}, {10, 14}, {6, 14}, {6, 9}, {2, 9}})
                               : QPolygonF({{8, 14}, {14, 7}, {10, 7}, {10, 2}, {6, 2}, {6, 7}, {2, 7}});
    painter.drawPolygon(arrow);
    return pixmap;
}

QPixmap Folder() {
    QPixmap pixmap = Blank(16, 16);
    QPainter painter(&pixmap);
    painter.setPen(QColor(120, 90, 0));
    painter.setBrush(QColor(240, 200, 70));
    painter.drawRect(1, 4, 14, 10);
    // The tab's lower edge falls on y 4, the body's upper edge, so the two outlines join.
    painter.drawRect(1, 2, 6, 2);
    return pixmap;
}

QPixmap Cartridge(int size) {
    QPixmap pixmap = Blank(size, size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintCartridge(painter, QRectF(0, 0, size, size));
    return pixmap;
}

// Nine 16-pixel images; the grid shows image 8, a small cartridge. White counts as transparent.
QPixmap GridImages() {
    // The strip is 144 pixels wide. Images 0 to 7 stay plain white, so StripImage returns them
    // fully transparent.
    QPixmap pixmap = Blank(16 * 9, 16, Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintCartridge(painter, QRectF(16 * 8, 0, 16, 16));
    return pixmap;
}

// An id without a picture gives a null pixmap, which Load passes on and StripImage turns into an
// empty result.
QPixmap Paint(int id) {
    switch (id) {
    case kBitmapConnected:
        return Indicator(QColor(30, 170, 60), true);
    case kBitmapNotConnected:
        return Indicator(QColor(200, 40, 40), false);
    case kBitmapRomPagePicture:
        return Cartridge(40);
    case kBitmapSave:
        return Disk(true);
    case kBitmapSaveDisabled:
        return Disk(false);
    case kBitmapNew:
        return NewPage();
    case kBitmapDelete:
        return Cross(true);
    case kBitmapDeleteDisabled:
        return Cross(false);
    case kBitmapClearEntry:
        return Eraser();
    case kBitmapMoveUp:
        return Arrow(true);
    case kBitmapMoveDown:
        return Arrow(false);
    case kBitmapLoadFolder:
        return Folder();
    case kBitmapAbout:
        return Cartridge(64);
    case kBitmapGridImages:
        return GridImages();
    default:
        return {};
    }
}

} // namespace

QPixmap Load(int id) {
    // The cache is shared by the whole application, so the prefix keeps these ids apart from other
    // keys.
    const QString key = QStringLiteral("tessaland-bitmap-%1").arg(id);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = Paint(id);
    // The cache may evict entries at any time; the picture is then simply painted again. Null
    // results are not stored.
    if (!pixmap.isNull())
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QPixmap StripImage(int id, int index, int frameWidth) {
    const QPixmap strip = Load(id);
    if (strip.isNull() || frameWidth <= 0)
        return {};
    // For index 8 and frame width 16 this copies x 128 to 143 at the strip's full height.
    QPixmap frame = strip.copy(index * frameWidth, 0, frameWidth, strip.height());
    frame.setMask(frame.createMaskFromColor(Qt::white));
    return frame;
}

QIcon ApplicationIcon() {
    QIcon icon;
    // Each size is painted separately rather than scaled, which keeps the outline at least one
    // pixel wide in the smallest.
    for (int size : {16, 32, 48})
        icon.addPixmap(Cartridge(size));
    return icon;
}

QPixmap ApplicationPicture(int size) {
    return Cartridge(size);
}

} // namespace Bitmaps
