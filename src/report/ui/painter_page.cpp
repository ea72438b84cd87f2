#include "report/ui/painter_page.h"

#include "platform/ui/palette_qt.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <algorithm>

namespace report {

QFont pageFont(const PageFont& page) {
    QFont f(QString::fromLatin1(PageFontFamily));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(page.pixelSize());
    f.setBold(page.bold);
    f.setUnderline(page.underline);
    f.setKerning(false);
    // Plain glyphs without ligatures: "fi" stays two letters for a reader of the file.
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

PainterPage::PainterPage(QPagedPaintDevice& device)
    : PrintPage(device.width() * 1440.0 / std::max(1, device.logicalDpiX()),
                device.height() * 1440.0 / std::max(1, device.logicalDpiY())),
      device_(device) {}

PainterPage::~PainterPage() {
    if (painter_.isActive())
        painter_.end();
}

bool PainterPage::begin() {
    if (!painter_.begin(&device_))
        return false;
    scale_ = device_.logicalDpiX() / 1440.0;
    // A printer reused for a second document keeps the last pen of the first in its engine;
    // a pen unlike any the page sets makes the first text send its own.
    painter_.setPen(Qt::NoPen);
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    return true;
}

void PainterPage::place() {
    QTransform t;
    t.scale(scale_, device_.logicalDpiY() / 1440.0);
    t.translate(-ScaleLeft, 0);
    painter_.setTransform(t);
}

// Joined segments of one pen go out as one polyline: a curve of thousands of samples is one
// path in the printer's data instead of thousands.
void PainterPage::flush() {
    if (pending_.size() >= 2) {
        painter_.setPen(pendingPen_);
        painter_.drawPolyline(pending_);
    }
    pending_.clear();
}

void PainterPage::drawText(double x, double y, const QString& s, const PageFont& font, Rgb color) {
    flush();
    place();
    const QFont f = pageFont(font);
    painter_.setFont(f);
    painter_.setPen(toQColor(color));
    const QFontMetricsF m(f);
    // The current position is the top of the text; the painter places its baseline.
    painter_.drawText(QPointF(x, y + m.ascent()), s);
}

static QPen pagePen(Rgb color, int style, int width) {
    QPen pen(toQColor(color), std::max(1, width) * TwipsPerDrawWidth);
    if (style == DrawDotted) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern({2.0, 3.0});
    } else {
        pen.setCapStyle(Qt::SquareCap);
    }
    return pen;
}

void PainterPage::drawLine(double x1, double y1, double x2, double y2, Rgb color, int style,
                           int width) {
    const QPen pen = pagePen(color, style, width);
    const QPointF a(x1, y1);
    if (pending_.isEmpty() || pen != pendingPen_ || pending_.last() != a ||
        pendingLeft_ != ScaleLeft) {
        flush();
        place();
        pendingPen_ = pen;
        pendingLeft_ = ScaleLeft;
        pending_ << a;
    }
    pending_ << QPointF(x2, y2);
}

void PainterPage::drawPoint(double x, double y, Rgb color, int width) {
    flush();
    place();
    QPen pen(toQColor(color), std::max(1, width) * TwipsPerDrawWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter_.setPen(pen);
    painter_.drawPoint(QPointF(x, y));
}

bool PainterPage::endDoc() {
    if (!painter_.isActive())
        return false;
    flush();
    return painter_.end();
}

void PainterPage::abortDoc() {
    pending_.clear();
    if (auto* printer = dynamic_cast<QPrinter*>(&device_))
        printer->abort();
    if (painter_.isActive())
        painter_.end();
}

} // namespace report
