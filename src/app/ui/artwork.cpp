/*
 * Draws the program's icon, its splash picture and its toolbar images with QPainter at run time,
 * rather than loading image files. profilePath scales one fixed reflow curve into any rectangle
 * and is shared by the icon and the splash. appIcon and toolIcon each paint onto a fresh
 * transparent pixmap and wrap it in a QIcon. toolIcon picks one or two drawing helpers by image
 * key; the helpers draw on a 24 by 24 grid and set their own pen and brush.
 */
#include "app/ui/artwork.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace artwork {

// A reflow profile: ramp, soak, peak and cooling, in unit coordinates.
static QPainterPath profilePath(const QRectF& r) {
    // Points are fractions of the rectangle, and y grows downward, so the smallest y, 0.12 at x
    // 0.70, is the peak. In the icon's 58 by 58 rectangle at (3,3) that point lands at (43.6,
    // 9.96).
    const QPointF pts[] = {{0.00, 0.90}, {0.18, 0.55}, {0.45, 0.45}, {0.62, 0.15},
                           {0.70, 0.12}, {0.80, 0.40}, {1.00, 0.85}};
    QPainterPath path;
    for (size_t i = 0; i < std::size(pts); ++i) {
        QPointF q(r.left() + pts[i].x() * r.width(), r.top() + pts[i].y() * r.height());
        if (i == 0)
            path.moveTo(q);
        else
            path.lineTo(q);
    }
    return path;
}

void drawIcon(QPainter& p, const QRect& r) {
    // save and restore give the caller's painter back with its pen, brush and render hints
    // unchanged.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(QColor(255, 255, 255));
    // Shrinking r by one pixel on the right and bottom keeps the 1-pixel outline inside r.
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 4, 4);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 0, 0), 2));
    // The 3-pixel inset keeps the 2-pixel curve inside the rounded border.
    p.drawPath(profilePath(QRectF(r).adjusted(3, 3, -3, -3)));
    p.restore();
}

void drawSplash(QPainter& p, const QRect& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(20, 40, 90));
    g.setColorAt(1, QColor(70, 110, 170));
    p.fillRect(r, g);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    // i runs from 1 to 9, giving nine lines each way that cut the area into tenths; with a height
    // of 300 the first line falls at top + 30.
    for (int i = 1; i < 10; ++i) {
        int y = r.top() + r.height() * i / 10;
        p.drawLine(r.left(), y, r.right(), y);
        int x = r.left() + r.width() * i / 10;
        p.drawLine(x, r.top(), x, r.bottom());
    }
    const QColor curves[] = {QColor(255, 80, 80), QColor(255, 200, 0), QColor(0, 255, 255)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(curves[i], 3));
        // Each curve's top-left moves 6 right and 10 down while its bottom-right stays put, with
        // insets (20,30), (26,40) and (32,50), so the three profiles sit staggered and each is
        // slightly smaller.
        p.drawPath(profilePath(QRectF(r).adjusted(20 + 6 * i, 30 + 10 * i, -20, -30)));
    }
    p.restore();
}

QIcon appIcon() {
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    drawIcon(p, QRect(0, 0, 64, 64));
    // The painter is ended before the pixmap is wrapped, so the icon gets the finished picture.
    p.end();
    return QIcon(pm);
}

// Toolbar images, drawn on a 24 x 24 grid.
namespace {

const QColor kInk(40, 40, 60);

void drawFolder(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(240, 200, 80));
    // Half-pixel coordinates with a 1-pixel pen put each edge on a single pixel row, so
    // antialiased outlines stay sharp.
    p.drawRect(QRectF(2.5, 7.5, 19, 13));
    p.drawRect(QRectF(2.5, 4.5, 8, 3));
    p.setBrush(QColor(255, 225, 120));
    QPolygonF lid;
    lid << QPointF(5.5, 11.5) << QPointF(22.5, 11.5) << QPointF(19.5, 20.5) << QPointF(2.5, 20.5);
    p.drawPolygon(lid);
}

void drawDisk(QPainter& p, const QColor& body) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(body);
    p.drawRect(QRectF(3.5, 3.5, 17, 17));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(7.5, 3.5, 9, 6));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(6.5, 13.5, 11, 7));
}

void drawPencil(QPainter& p) {
    p.setPen(QPen(QColor(200, 60, 20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 21), QPointF(22, 12));
}

void drawMagnifier(QPainter& p, const QString& sign) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(210, 235, 255));
    p.drawEllipse(QRectF(3, 3, 13, 13));
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(QPen(QColor(0, 0, 160), 2));
    // '+' and '-' share the horizontal bar and '+' adds the vertical one; '1' writes 1:1 instead,
    // and any other sign leaves the lens empty.
    if (sign == u"+" || sign == u"-")
        p.drawLine(QPointF(6, 9.5), QPointF(13, 9.5));
    if (sign == u"+")
        p.drawLine(QPointF(9.5, 6), QPointF(9.5, 13));
    if (sign == u"1") {
        QFont f = p.font();
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(3, 3, 13, 13), Qt::AlignCenter, QStringLiteral("1:1"));
    }
}

void drawCursorLines(QPainter& p, bool on) {
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.drawLine(QPointF(2, 21.5), QPointF(22, 21.5));
    p.setPen(QPen(QColor(220, 30, 30), 1));
    p.drawPolyline(QPolygonF() << QPointF(2, 19) << QPointF(8, 8) << QPointF(14, 6)
                               << QPointF(22, 17));
    // When on, the cursor lines are solid blue; when off, they are grey and dotted, and a red
    // diagonal is then struck across the image.
    p.setPen(
        QPen(on ? QColor(0, 0, 200) : QColor(150, 150, 150), 2, on ? Qt::SolidLine : Qt::DotLine));
    p.drawLine(QPointF(7, 3), QPointF(7, 21));
    p.drawLine(QPointF(16, 3), QPointF(16, 21));
    if (!on) {
        p.setPen(QPen(QColor(200, 0, 0), 2));
        p.drawLine(QPointF(4, 4), QPointF(20, 20));
    }
}

void drawPalette(QPainter& p) {
    const QColor colours[] = {QColor(230, 30, 30), QColor(30, 160, 30), QColor(30, 60, 220),
                              QColor(240, 200, 0)};
    p.setPen(QPen(kInk, 1));
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        // i % 2 picks the column and i / 2 the row, so the squares start at (3.5,3.5), (12.5,3.5),
        // (3.5,12.5) and (12.5,12.5), each 8 wide with a 1-pixel gap.
        p.drawRect(QRectF(3.5 + 9 * (i % 2), 3.5 + 9 * (i / 2), 8, 8));
    }
}

void drawLineStyles(QPainter& p) {
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine));
    p.drawLine(QPointF(3, 6), QPointF(21, 6));
    p.setPen(QPen(Qt::black, 2, Qt::DashLine));
    p.drawLine(QPointF(3, 12), QPointF(21, 12));
    p.setPen(QPen(Qt::black, 2, Qt::DotLine));
    p.drawLine(QPointF(3, 18), QPointF(21, 18));
}

void drawPrinter(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(6.5, 2.5, 11, 8));
    p.setBrush(QColor(170, 170, 180));
    p.drawRect(QRectF(2.5, 9.5, 19, 9));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(6.5, 15.5, 11, 6));
}

void drawPicture(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(2.5, 4.5, 19, 15));
    p.setPen(QPen(QColor(220, 30, 30), 2));
    p.drawPolyline(QPolygonF() << QPointF(4, 17) << QPointF(9, 10) << QPointF(13, 8)
                               << QPointF(16, 9) << QPointF(20, 16));
}

void drawSheet(QPainter& p) {
    p.setPen(QPen(QColor(20, 110, 50), 1));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(2.5, 2.5, 19, 19));
    for (int i = 1; i < 4; ++i) {
        // 19.0 keeps the division in floating point: i = 1 gives 4.75, so the inner lines fall at
        // 7.25, 12 and 16.75, making a 4 by 4 grid. In integers, 19 * 1 / 4 would give 4.
        p.drawLine(QPointF(2.5, 2.5 + 19.0 * i / 4), QPointF(21.5, 2.5 + 19.0 * i / 4));
        p.drawLine(QPointF(2.5 + 19.0 * i / 4, 2.5), QPointF(2.5 + 19.0 * i / 4, 21.5));
    }
    p.setPen(QPen(QColor(20, 110, 50), 3));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
}

void drawLive(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(20, 30, 40));
    p.drawRect(QRectF(2.5, 3.5, 19, 17));
    p.setPen(QPen(QColor(0, 255, 120), 2));
    p.drawPolyline(QPolygonF() << QPointF(4, 16) << QPointF(8, 16) << QPointF(10, 7)
                               << QPointF(13, 18) << QPointF(15, 11) << QPointF(20, 11));
}

void drawFactory(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(150, 160, 180));
    QPolygonF roof;
    // Walked from the bottom-left: two saw-tooth steps that rise to y 7.5, then a flat stretch to
    // the right wall.
    roof << QPointF(2.5, 21.5) << QPointF(2.5, 11.5) << QPointF(8.5, 7.5) << QPointF(8.5, 11.5)
         << QPointF(14.5, 7.5) << QPointF(14.5, 11.5) << QPointF(21.5, 11.5) << QPointF(21.5, 21.5);
    p.drawPolygon(roof);
    p.setBrush(QColor(200, 80, 40));
    p.drawRect(QRectF(17.5, 3.5, 3, 8));
    p.setBrush(QColor(255, 230, 120));
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(4.5 + 6 * i, 14.5, 3, 3));
}

void drawExit(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(160, 110, 60));
    p.drawRect(QRectF(3.5, 2.5, 11, 19));
    p.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    // A shaft and two head strokes meet at (21,12), forming an arrow that points out of the door
    // to the right.
    p.drawLine(QPointF(10, 12), QPointF(21, 12));
    p.drawLine(QPointF(17, 8), QPointF(21, 12));
    p.drawLine(QPointF(17, 16), QPointF(21, 12));
}

} // namespace

QIcon toolIcon(const QString& key) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Antialiasing is set once here for every helper; the helpers never save or restore the
    // painter, which is discarded afterwards.
    p.setRenderHint(QPainter::Antialiasing);
    if (key == u"imgFileOpen")
        drawFolder(p);
    else if (key == u"imgFileSave")
        drawDisk(p, QColor(60, 90, 200));
    else if (key == u"imgFileSaveAs") {
        // The pencil is drawn after the disk so that it lies on top.
        drawDisk(p, QColor(60, 150, 170));
        drawPencil(p);
    } else if (key == u"imgFileExcelConv")
        drawSheet(p);
    else if (key == u"imgPrint")
        drawPrinter(p);
    else if (key == u"imgSave")
        drawPicture(p);
    else if (key == u"imgZoomIn")
        drawMagnifier(p, QStringLiteral("+"));
    else if (key == u"imgZoomOut")
        drawMagnifier(p, QStringLiteral("-"));
    else if (key == u"imgZoom100")
        drawMagnifier(p, QStringLiteral("1"));
    else if (key == u"imgCursorOn")
        drawCursorLines(p, true);
    else if (key == u"imgCursorOff")
        drawCursorLines(p, false);
    else if (key == u"imgCompare")
        drawPalette(p);
    else if (key == u"imgStyle")
        drawLineStyles(p);
    else if (key == u"imgReal")
        drawLive(p);
    else if (key == u"imgFactory")
        drawFactory(p);
    else if (key == u"imgExit")
        drawExit(p);
    // An unmatched key reaches here with nothing drawn, which leaves a fully transparent image.
    p.end();
    return QIcon(pm);
}

} // namespace artwork
