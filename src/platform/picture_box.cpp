/*
 * A widget that keeps an off-screen RGB32 image; drawing calls paint into it with positions in
 * twips, 15 to a pixel, and paintEvent copies it to the screen. The image is made at the widget's
 * size the first time it is needed, and only Cls replaces it when the size has changed. Each
 * drawing call gets its painter from painter(): the shared one opened by beginBatch, or a
 * temporary one on the image. changed() schedules a repaint only outside a batch, and the
 * outermost endBatch repaints once. Mouse events come out as signals with twip positions and bit
 * codes for buttons and keys.
 */
#include "platform/picture_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    QFont f = font();
    f.setPointSize(9);
    // Text is removed by printing it again in the background colour, which only restores the
    // pixels exactly when no glyph edge was blended.
    f.setStyleStrategy(QFont::NoAntialias);
    setFont(f);
}

QSize PictureBox::imageSize() const {
    QSize s = size();
    // At least 1 by 1, so that a widget of zero size still gets a usable image.
    return QSize(std::max(1, s.width()), std::max(1, s.height()));
}

void PictureBox::ensureImage() const {
    // Made only when none exists; a later resize of the widget keeps the old image until Cls.
    if (image_.isNull()) {
        image_ = QImage(imageSize(), QImage::Format_RGB32);
        image_.fill(BackColor);
    }
}

const QImage& PictureBox::image() const {
    ensureImage();
    return image_;
}
QImage& PictureBox::image() {
    ensureImage();
    return image_;
}

int PictureBox::toPixel(double twips) {
    // Positions far off the picture (a typed window of almost no width) are held at a distance
    // that still lies off any picture, instead of overflowing the whole number.
    constexpr double Far = 1 << 24;
    // Rounds to the nearest pixel, with halves going to even: 22.5 twips is 1.5 pixels and becomes
    // 2. NaN becomes 0, and anything beyond 16777216 pixels is held at that distance.
    const double px = twips / 15.0;
    if (std::isnan(px))
        return 0;
    return int(std::nearbyint(std::clamp(px, -Far, Far)));
}

void PictureBox::Cls() {
    ensureImage();
    if (image_.size() != imageSize()) {
        // A batch painter stays open across the clear: it moves to the new surface.
        if (batch_)
            batch_->end();
        image_ = QImage(imageSize(), QImage::Format_RGB32);
        if (batch_)
            batch_->begin(&image_);
    }
    if (batch_) {
        // An earlier XOR draw may have left the batch painter in XOR mode, and an XOR fill would
        // not give BackColor.
        batch_->setCompositionMode(QPainter::CompositionMode_SourceOver);
        batch_->fillRect(image_.rect(), BackColor);
    } else
        image_.fill(BackColor);
    // A clear also puts the print position back at the top left.
    CurrentX = 0;
    CurrentY = 0;
    update();
}

namespace {
void preparePen(QPainter& p, const QColor& color, int width, int style, int mode) {
    QPen pen(color);
    // A width below 1 draws as 1.
    pen.setWidth(std::max(1, width));
    pen.setCapStyle(Qt::FlatCap);
    // Dotted and dashed styles only show at width 1, as on the original controls.
    if (width <= 1 && style == PictureBox::Dot)
        pen.setStyle(Qt::DotLine);
    else if (width <= 1 && style == PictureBox::Dash)
        pen.setStyle(Qt::DashLine);
    else
        pen.setStyle(Qt::SolidLine);
    p.setPen(pen);
    p.setCompositionMode(mode == PictureBox::XorPen ? QPainter::RasterOp_SourceXorDestination
                                                    : QPainter::CompositionMode_SourceOver);
}
} // namespace

void PictureBox::Line(double x1, double y1, double x2, double y2) {
    Line(x1, y1, x2, y2, ForeColor);
}

void PictureBox::Line(double x1, double y1, double x2, double y2, const QColor& color) {
    // painter() begins this painter on the image only when no batch is open; it ends when it goes
    // out of scope.
    QPainter tmp;
    QPainter& p = *painter(tmp);
    preparePen(p, color, DrawWidth, DrawStyle, DrawMode);
    const QPoint a(toPixel(x1), toPixel(y1)), b(toPixel(x2), toPixel(y2));
    // Equal end points are drawn as a point, so a line of zero length still marks its pixel.
    if (a == b)
        p.drawPoint(a);
    else
        p.drawLine(a, b);
    CurrentX = x2;
    CurrentY = y2;
    changed();
}

void PictureBox::Box(double x1, double y1, double x2, double y2, const QColor& color, bool filled) {
    QPainter tmp;
    QPainter& p = *painter(tmp);
    // The corners are normalised first, so any order of corners gives the same box, with both
    // corner pixels included.
    const QRect r(QPoint(toPixel(std::min(x1, x2)), toPixel(std::min(y1, y2))),
                  QPoint(toPixel(std::max(x1, x2)), toPixel(std::max(y1, y2))));
    // Set here because the filled path never calls preparePen.
    p.setCompositionMode(DrawMode == XorPen ? QPainter::RasterOp_SourceXorDestination
                                            : QPainter::CompositionMode_SourceOver);
    if (filled) {
        p.fillRect(r, color);
    } else {
        preparePen(p, color, DrawWidth, DrawStyle, DrawMode);
        p.drawRect(r);
    }
    // The current position becomes x2,y2 as given, not the normalised corner.
    CurrentX = x2;
    CurrentY = y2;
    changed();
}

void PictureBox::PSet(double x, double y, const QColor& color) {
    QPainter tmp;
    QPainter& p = *painter(tmp);
    preparePen(p, color, DrawWidth, Solid, DrawMode);
    p.drawPoint(toPixel(x), toPixel(y));
    CurrentX = x;
    CurrentY = y;
    changed();
}

void PictureBox::Print(const QString& text) {
    printText(text, false);
}

void PictureBox::PrintXor(const QString& text) {
    printText(text, true);
}

void PictureBox::printText(const QString& text, bool exclusiveOr) {
    QPainter tmp;
    QPainter& p = *painter(tmp);
    p.setCompositionMode(exclusiveOr ? QPainter::RasterOp_SourceXorDestination
                                     : QPainter::CompositionMode_SourceOver);
    p.setFont(font());
    p.setPen(ForeColor);
    const QFontMetrics fm(font());
    // The baseline is placed one ascent below CurrentY, so CurrentY is the top of the text. With
    // XOR, printing the same text twice at the same place restores the pixels.
    p.drawText(QPoint(toPixel(CurrentX), toPixel(CurrentY) + fm.ascent()), text);
    CurrentX = 0;
    // Moves one line down, in twips: a line height of 15 pixels adds 225.
    CurrentY += fm.height() * 15.0;
    changed();
}

// The caller must keep `tmp` alive for as long as it draws through the returned painter.
QPainter* PictureBox::painter(QPainter& tmp) {
    if (batch_)
        return batch_;
    ensureImage();
    tmp.begin(&image_);
    return &tmp;
}

void PictureBox::changed() {
    if (!batch_)
        update();
}

void PictureBox::beginBatch() {
    // Only the outermost call opens the painter; nested calls only add to the count.
    if (batchDepth_++ == 0) {
        ensureImage();
        batch_ = new QPainter(&image_);
    }
}

void PictureBox::endBatch() {
    // An end with no begin is ignored, and only the last end closes the painter.
    if (batchDepth_ == 0)
        return;
    if (--batchDepth_ == 0) {
        delete batch_;
        batch_ = nullptr;
        update();
    }
}

namespace {
// One-pixel solid segment written straight into an RGB32 image (end points included), clipped
// to the image. A profile curve is thousands of such segments; the painter's per-segment set-up
// would cost more than the pixels.
void plotSegment(QImage& img, QPoint a, QPoint b, QRgb rgb) {
    const int w = img.width(), h = img.height();
    uchar* bits = img.bits();
    const qsizetype stride = img.bytesPerLine();
    auto put = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            reinterpret_cast<QRgb*>(bits + y * stride)[x] = rgb;
    };
    // A vertical segment fills its column directly, with its y range clipped to the image.
    if (a.x() == b.x()) {
        if (a.x() < 0 || a.x() >= w)
            return;
        const int y0 = std::max(0, std::min(a.y(), b.y())),
                  y1 = std::min(h - 1, std::max(a.y(), b.y()));
        for (int y = y0; y <= y1; ++y)
            reinterpret_cast<QRgb*>(bits + y * stride)[a.x()] = rgb;
        return;
    }
    int x0 = a.x(), y0 = a.y();
    const int x1 = b.x(), y1 = b.y();
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Bresenham's error term steps x, y or both. For (0,0) to (3,1): dx 3, dy -1, err 2. The
    // pixels plotted are (0,0), (1,0), (2,1), (3,1).
    int err = dx + dy;
    for (;;) {
        put(x0, y0);
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}
} // namespace

void PictureBox::PolylinePixels(const QPoint* points, int count, const QColor& color) {
    if (count <= 0)
        return;
    // The direct pixel path is taken only for a solid, one-pixel line drawn in copy mode; every
    // other case uses the painter.
    if (DrawWidth <= 1 && DrawStyle == Solid && DrawMode == CopyPen) {
        ensureImage();
        // The top byte is forced to 0xFF, which RGB32 pixels carry.
        const QRgb rgb = color.rgb() | 0xFF000000u;
        // A single point is plotted as a segment of zero length; the loop then does not run.
        if (count == 1)
            plotSegment(image_, points[0], points[0], rgb);
        for (int i = 1; i < count; ++i)
            plotSegment(image_, points[i - 1], points[i], rgb);
        changed();
        return;
    }
    QPainter tmp;
    QPainter& p = *painter(tmp);
    preparePen(p, color, DrawWidth, DrawStyle, DrawMode);
    if (count == 1)
        p.drawPoint(points[0]);
    else
        p.drawPolyline(points, count);
    changed();
}

void PictureBox::PointsPixels(const QPoint* points, int count, const QColor& color, int width) {
    if (count <= 0)
        return;
    QPainter tmp;
    QPainter& p = *painter(tmp);
    // Points use the width passed in, always solid, but follow DrawMode.
    preparePen(p, color, width, Solid, DrawMode);
    p.drawPoints(points, count);
    changed();
}

double PictureBox::TextWidth(const QString& text) const {
    // The widths and heights of text are the font's pixel metrics times 15. TextHeight ignores its
    // text and gives one line height.
    return QFontMetrics(font()).horizontalAdvance(text) * 15.0;
}
double PictureBox::TextHeight(const QString&) const {
    return QFontMetrics(font()).height() * 15.0;
}

QColor PictureBox::pixelAt(double xTwips, double yTwips) const {
    ensureImage();
    const QPoint pt(toPixel(xTwips), toPixel(yTwips));
    // Outside the image the result is an invalid QColor.
    if (!image_.rect().contains(pt))
        return {};
    return image_.pixelColor(pt);
}

void PictureBox::paintEvent(QPaintEvent*) {
    ensureImage();
    QPainter p(this);
    p.drawImage(0, 0, image_);
    // Until the owner redraws at the new size, a grown widget shows its back colour beyond the
    // old picture.
    const QRegion beyond = QRegion(rect()) - QRegion(image_.rect());
    // Fills only the part of the widget outside the image.
    for (const QRect& r : beyond)
        p.fillRect(r, BackColor);
}

void PictureBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    emit Resized();
}

// Bit 1 is Shift, bit 2 is Control and bit 4 is Alt.
static int shiftState(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}
static int buttonCode(Qt::MouseButtons b) {
    // Bit 1 is the left button, bit 2 the right and bit 4 the middle.
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
           (b & Qt::MiddleButton ? 4 : 0);
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
    // A press reports the button that caused it, while a move reports all the buttons held.
    // Positions are fractional twips.
    emit MouseDown(buttonCode(e->button()), shiftState(e->modifiers()), e->position().x() * 15.0,
                   e->position().y() * 15.0);
}
void PictureBox::mouseMoveEvent(QMouseEvent* e) {
    emit MouseMove(buttonCode(e->buttons()), shiftState(e->modifiers()), e->position().x() * 15.0,
                   e->position().y() * 15.0);
}

void PictureBox::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    emit MouseLeave();
}
