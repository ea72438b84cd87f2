#include "platform/ui/picture_box.h"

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
    return QSize(std::max(1, s.width()), std::max(1, s.height()));
}

void PictureBox::ensureImage() const {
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
        batch_->setCompositionMode(QPainter::CompositionMode_SourceOver);
        batch_->fillRect(image_.rect(), BackColor);
    } else
        image_.fill(BackColor);
    CurrentX = 0;
    CurrentY = 0;
    update();
}

namespace {
void preparePen(QPainter& p, const QColor& color, int width, int style, int mode) {
    QPen pen(color);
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
    QPainter tmp;
    QPainter& p = *painter(tmp);
    preparePen(p, color, DrawWidth, DrawStyle, DrawMode);
    const QPoint a(toPixel(x1), toPixel(y1)), b(toPixel(x2), toPixel(y2));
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
    const QRect r(QPoint(toPixel(std::min(x1, x2)), toPixel(std::min(y1, y2))),
                  QPoint(toPixel(std::max(x1, x2)), toPixel(std::max(y1, y2))));
    p.setCompositionMode(DrawMode == XorPen ? QPainter::RasterOp_SourceXorDestination
                                            : QPainter::CompositionMode_SourceOver);
    if (filled) {
        p.fillRect(r, color);
    } else {
        preparePen(p, color, DrawWidth, DrawStyle, DrawMode);
        p.drawRect(r);
    }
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
    p.drawText(QPoint(toPixel(CurrentX), toPixel(CurrentY) + fm.ascent()), text);
    CurrentX = 0;
    CurrentY += fm.height() * 15.0;
    changed();
}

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
    if (batchDepth_++ == 0) {
        ensureImage();
        batch_ = new QPainter(&image_);
    }
}

void PictureBox::endBatch() {
    if (batchDepth_ == 0)
        return;
    if (--batchDepth_ == 0) {
        delete batch_;
        batch_ = nullptr;
        update();
    }
}

namespace {
// A line from row a of one column to row b of the next, as the line below steps it: the first
// half of its rise (the smaller half when it is odd) in the first column, the rest in the next.
struct NeighbourSplit {
    int lastInFirst = 0;   // rows a .. lastInFirst in the first column
    int firstInSecond = 0; // rows firstInSecond .. b in the second
    NeighbourSplit(int a, int b) {
        const int rise = std::abs(b - a), dir = b >= a ? 1 : -1;
        const int stay = rise == 0 ? 0 : (rise - 1) / 2;
        lastInFirst = a + dir * stay;
        firstInSecond = rise == 0 ? b : a + dir * (stay + 1);
    }
};

// One-pixel solid lines written straight into an RGB32 image (end points included), clipped to
// the image. A profile curve is thousands of such segments; the painter's per-segment set-up
// would cost more than the pixels.
class PixelWriter {
  public:
    PixelWriter(QImage& img, QRgb rgb)
        : bits_(img.bits()), stride_(img.bytesPerLine()), w_(img.width()), h_(img.height()),
          rgb_(rgb) {}

    // Pixels y0..y1 (either order) of column x.
    void vertical(int x, int y0, int y1) {
        if (x < 0 || x >= w_)
            return;
        const int from = std::max(0, std::min(y0, y1)), to = std::min(h_ - 1, std::max(y0, y1));
        const qsizetype step = stride_ / qsizetype(sizeof(QRgb));
        QRgb* p = from <= to ? row(from) + x : nullptr;
        for (int y = from; y <= to; ++y, p += step)
            *p = rgb_;
    }

    void segment(QPoint a, QPoint b) {
        if (a.x() == b.x())
            return vertical(a.x(), a.y(), b.y());
        if (b.x() == a.x() + 1) {
            const NeighbourSplit split(a.y(), b.y());
            vertical(a.x(), a.y(), split.lastInFirst);
            return vertical(b.x(), split.firstInSecond, b.y());
        }
        // A line with both ends on the picture needs no test at each pixel.
        if (inside(a) && inside(b))
            line<false>(a, b);
        else
            line<true>(a, b);
    }

  private:
    bool inside(QPoint p) const { return p.x() >= 0 && p.y() >= 0 && p.x() < w_ && p.y() < h_; }
    template <bool Clip> void line(QPoint a, QPoint b) {
        int x0 = a.x(), y0 = a.y();
        const int x1 = b.x(), y1 = b.y();
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            if (!Clip || (x0 >= 0 && y0 >= 0 && x0 < w_ && y0 < h_))
                row(y0)[x0] = rgb_;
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

    QRgb* row(int y) const { return reinterpret_cast<QRgb*>(bits_ + y * stride_); }
    uchar* bits_;
    qsizetype stride_;
    int w_, h_;
    QRgb rgb_;
};
} // namespace

void PictureBox::PolylinePixels(const QPoint* points, int count, const QColor& color) {
    if (count <= 0)
        return;
    if (DrawWidth <= 1 && DrawStyle == Solid && DrawMode == CopyPen) {
        ensureImage();
        PixelWriter out(image_, color.rgb() | 0xFF000000u);
        if (count == 1)
            out.segment(points[0], points[0]);
        // Joined segments on one column cover one span from their lowest to their highest
        // point: each column is written once, then the line to the next column.
        int i = 1;
        while (i < count) {
            if (points[i].x() != points[i - 1].x()) {
                out.segment(points[i - 1], points[i]);
                ++i;
                continue;
            }
            const int x = points[i - 1].x();
            int low = points[i - 1].y(), high = low;
            for (; i < count && points[i].x() == x; ++i) {
                low = std::min(low, points[i].y());
                high = std::max(high, points[i].y());
            }
            out.vertical(x, low, high);
        }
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

void PixelColumnPoints(const PixelColumn* columns, int count, std::vector<QPoint>& out) {
    const size_t start = out.size();
    auto put = [&](int x, int y) {
        if (out.size() > start && out.back() == QPoint(x, y))
            return;
        out.emplace_back(x, y);
    };
    for (int i = 0; i < count; ++i) {
        const PixelColumn& c = columns[i];
        put(c.x, c.first);
        if (c.first <= c.last) {
            put(c.x, c.low);
            put(c.x, c.high);
        } else {
            put(c.x, c.high);
            put(c.x, c.low);
        }
        put(c.x, c.last);
    }
}

void PictureBox::ColumnsPixels(const PixelColumn* columns, int count, const QColor& color) {
    if (count <= 0)
        return;
    if (DrawWidth <= 1 && DrawStyle == Solid && DrawMode == CopyPen) {
        ensureImage();
        // A column's points span its rows from low to high; between columns the line runs from
        // one column's exit to the next one's entry. To the neighbouring column that line puts
        // part of its rise in each column (NeighbourSplit), both parts joining the columns' own
        // spans, so each column is written as one span.
        PixelWriter out(image_, color.rgb() | 0xFF000000u);
        for (int i = 0; i < count; ++i) {
            const PixelColumn& c = columns[i];
            int low = c.low, high = c.high;
            auto reach = [&](int row) {
                low = std::min(low, row);
                high = std::max(high, row);
            };
            if (i > 0) {
                const PixelColumn& before = columns[i - 1];
                if (c.x == before.x + 1)
                    reach(NeighbourSplit(before.last, c.first).firstInSecond);
                else
                    out.segment({before.x, before.last}, {c.x, c.first});
            }
            if (i + 1 < count && columns[i + 1].x == c.x + 1)
                reach(NeighbourSplit(c.last, columns[i + 1].first).lastInFirst);
            out.vertical(c.x, low, high);
        }
        changed();
        return;
    }
    std::vector<QPoint> points;
    PixelColumnPoints(columns, count, points);
    PolylinePixels(points.data(), int(points.size()), color);
}

void PictureBox::PointsPixels(const QPoint* points, int count, const QColor& color, int width) {
    if (count <= 0)
        return;
    if (DrawMode == CopyPen && width >= 0 && width <= 2) {
        // A dot of one pixel, or of two by two reaching up and left from its position, as the
        // painter puts it, written straight into the image.
        ensureImage();
        PixelWriter out(image_, color.rgb() | 0xFF000000u);
        const int reach = width == 2 ? 1 : 0;
        for (int i = 0; i < count; ++i)
            for (int x = points[i].x() - reach; x <= points[i].x(); ++x)
                out.vertical(x, points[i].y() - reach, points[i].y());
        changed();
        return;
    }
    QPainter tmp;
    QPainter& p = *painter(tmp);
    preparePen(p, color, width, Solid, DrawMode);
    p.drawPoints(points, count);
    changed();
}

// A frame measures the same few labels at every redraw; their widths are kept until the font
// changes.
double PictureBox::TextWidth(const QString& text) const {
    const auto known = textWidths_.constFind(text);
    if (known != textWidths_.constEnd())
        return *known;
    const double w = QFontMetrics(font()).horizontalAdvance(text) * 15.0;
    if (textWidths_.size() > 4096)
        textWidths_.clear();
    textWidths_.insert(text, w);
    return w;
}
double PictureBox::TextHeight(const QString&) const {
    if (textHeight_ < 0)
        textHeight_ = QFontMetrics(font()).height() * 15.0;
    return textHeight_;
}

void PictureBox::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        textWidths_.clear();
        textHeight_ = -1;
    }
}

QColor PictureBox::pixelAt(double xTwips, double yTwips) const {
    ensureImage();
    const QPoint pt(toPixel(xTwips), toPixel(yTwips));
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
    for (const QRect& r : beyond)
        p.fillRect(r, BackColor);
}

void PictureBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    emit Resized();
}

static int shiftState(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}
static int buttonCode(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
           (b & Qt::MiddleButton ? 4 : 0);
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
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
