/*
 * Paints the program's icon and splash picture from one polyline profile scaled into a given
 * rectangle. Both drawing routines save and restore the painter, so its state is unchanged for the
 * caller. appIcon renders the icon into a 64-pixel pixmap.
 */
#include "app/artwork.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPixmap>

namespace artwork {

// A reflow profile: ramp, soak, peak and cooling, in unit coordinates.
static QPainterPath profilePath(const QRectF& r) {
    const QPointF pts[] = {{0.00, 0.90}, {0.18, 0.55}, {0.45, 0.45}, {0.62, 0.15},
                           {0.70, 0.12}, {0.80, 0.40}, {1.00, 0.85}};
    QPainterPath path;
    for (size_t i = 0; i < std::size(pts); ++i) {
        // Unit y grows downward like the painter's, so the smallest y (0.12) is the curve's
        // highest point.
        QPointF q(r.left() + pts[i].x() * r.width(), r.top() + pts[i].y() * r.height());
        if (i == 0)
            path.moveTo(q);
        else
            path.lineTo(q);
    }
    return path;
}

void drawIcon(QPainter& p, const QRect& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(QColor(255, 255, 255));
    // Shrinking by one pixel keeps the right and bottom pen edges inside r.
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 4, 4);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 0, 0), 2));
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
    // Nine lines each way split the area into a ten-by-ten grid of faint white.
    for (int i = 1; i < 10; ++i) {
        int y = r.top() + r.height() * i / 10;
        p.drawLine(r.left(), y, r.right(), y);
        int x = r.left() + r.width() * i / 10;
        p.drawLine(x, r.top(), x, r.bottom());
    }
    const QColor curves[] = {QColor(255, 80, 80), QColor(255, 200, 0), QColor(0, 255, 255)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(curves[i], 3));
        // Each curve is shifted right and down a little more than the last so the three stay
        // apart.
        p.drawPath(profilePath(QRectF(r).adjusted(20 + 6 * i, 30 + 10 * i, -20, -30)));
    }
    p.restore();
}

QIcon appIcon() {
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    drawIcon(p, QRect(0, 0, 64, 64));
    // Painting is ended before the pixmap is turned into an icon, so the icon holds the finished
    // drawing.
    p.end();
    return QIcon(pm);
}

} // namespace artwork
