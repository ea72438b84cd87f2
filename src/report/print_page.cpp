#include "report/print_page.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <cmath>

namespace report {

QFont pageFont(int pointSize, bool bold, bool underline) {
    QFont f(QString::fromLatin1(PageFontFamily));
    f.setStyleHint(QFont::SansSerif);
    // One point is 20 twips, and a twip is the page's pixel.
    f.setPixelSize(std::max(1, pointSize * 20));
    f.setBold(bold);
    f.setUnderline(underline);
    f.setKerning(false);
    // Plain glyphs without ligatures: "fi" stays two letters for a reader of the file.
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QString PlainNumber(double value) {
    if (!std::isfinite(value))
        value = 0;
    // Seven significant digits, as a single-precision value prints; no exponent for the
    // magnitudes a page shows.
    QString digits = QString::number(std::fabs(value), 'g', 15);
    if (digits.contains(u'e'))
        digits = QString::number(std::fabs(value), 'f', 6);
    if (digits.startsWith(QStringLiteral("0.")))
        digits.remove(0, 1);
    if (digits == QStringLiteral("0") || digits.isEmpty())
        digits = QStringLiteral("0");
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits + u' ';
}

PrintPage::PrintPage(double scaleWidth, double scaleHeight)
    : width_(scaleWidth), height_(scaleHeight) {
    metricsChanged();
}

void PrintPage::metricsChanged() {
    metrics_ = std::make_shared<QFontMetricsF>(pageFont(fontSize_, bold_, false));
    pitch_ = metrics_->averageCharWidth();
    lineHeight_ = metrics_->height();
}

void PrintPage::setFontSize(int points) {
    fontSize_ = points;
    metricsChanged();
}
void PrintPage::setFontBold(bool on) {
    bold_ = on;
    metricsChanged();
}
void PrintPage::setFontUnderline(bool on) {
    underline_ = on;
}

double PrintPage::columnPitch() const {
    return pitch_;
}
double PrintPage::lineHeight() const {
    return lineHeight_;
}

double PrintPage::textWidth(const QString& s) const {
    return metrics_->horizontalAdvance(s);
}

PrintPage& PrintPage::tab(int column) {
    const double x = columnX(std::max(1, column));
    // A hair of tolerance: positions reached by earlier tabs are sums of the same pitch.
    if (CurrentX > x + 0.01)
        endLine();
    CurrentX = x;
    return *this;
}

PrintPage& PrintPage::text(const QString& item) {
    if (!item.isEmpty()) {
        drawText(CurrentX, CurrentY, item, font(), ForeColor);
        CurrentX += textWidth(item);
    }
    return *this;
}

PrintPage& PrintPage::endLine() {
    CurrentX = 0;
    CurrentY += lineHeight_;
    return *this;
}

void PrintPage::line(double x1, double y1, double x2, double y2, std::optional<QColor> color) {
    drawLine(x1, y1, x2, y2, color.value_or(ForeColor), DrawStyle, DrawWidth);
    CurrentX = x2;
    CurrentY = y2;
}

void PrintPage::point(double x, double y, std::optional<QColor> color) {
    drawPoint(x, y, color.value_or(ForeColor), DrawWidth);
    CurrentX = x;
    CurrentY = y;
}

// ---------------------------------------------------------------------------------------------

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

void PainterPage::drawText(double x, double y, const QString& s, const QFont& font,
                           const QColor& color) {
    flush();
    place();
    painter_.setFont(font);
    painter_.setPen(color);
    const QFontMetricsF m(font);
    // The current position is the top of the text; the painter places its baseline.
    painter_.drawText(QPointF(x, y + m.ascent()), s);
}

static QPen pagePen(const QColor& color, int style, int width) {
    QPen pen(color, std::max(1, width) * TwipsPerDrawWidth);
    if (style == DrawDotted) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern({2.0, 3.0});
    } else {
        pen.setCapStyle(Qt::SquareCap);
    }
    return pen;
}

void PainterPage::drawLine(double x1, double y1, double x2, double y2, const QColor& color,
                           int style, int width) {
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

void PainterPage::drawPoint(double x, double y, const QColor& color, int width) {
    flush();
    place();
    QPen pen(color, std::max(1, width) * TwipsPerDrawWidth);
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

// ---------------------------------------------------------------------------------------------

bool RecordingPage::endDoc() {
    PageItem it;
    it.kind = PageItem::EndDoc;
    items.push_back(std::move(it));
    return true;
}

void RecordingPage::drawText(double x, double y, const QString& s, const QFont& font,
                             const QColor& color) {
    PageItem it;
    it.kind = PageItem::Text;
    it.x1 = x;
    it.y1 = y;
    it.text = s;
    it.fontSize = font.pixelSize() / 20;
    it.bold = font.bold();
    it.underline = font.underline();
    it.color = color;
    items.push_back(std::move(it));
}

void RecordingPage::drawLine(double x1, double y1, double x2, double y2, const QColor& color,
                             int style, int width) {
    PageItem it;
    it.kind = PageItem::Line;
    it.x1 = x1;
    it.y1 = y1;
    it.x2 = x2;
    it.y2 = y2;
    it.color = color;
    it.style = style;
    it.width = width;
    items.push_back(std::move(it));
}

void RecordingPage::drawPoint(double x, double y, const QColor& color, int width) {
    PageItem it;
    it.kind = PageItem::Point;
    it.x1 = x;
    it.y1 = y;
    it.color = color;
    it.width = width;
    items.push_back(std::move(it));
}

static std::vector<PageItem> ofKind(const std::deque<PageItem>& all, PageItem::Kind k) {
    std::vector<PageItem> out;
    for (const PageItem& it : all)
        if (it.kind == k)
            out.push_back(it);
    return out;
}
std::vector<PageItem> RecordingPage::texts() const {
    return ofKind(items, PageItem::Text);
}
std::vector<PageItem> RecordingPage::lines() const {
    return ofKind(items, PageItem::Line);
}
std::vector<PageItem> RecordingPage::points() const {
    return ofKind(items, PageItem::Point);
}

int RecordingPage::columnOf(double x, int fontSize, bool bold) const {
    const double pitch = QFontMetricsF(pageFont(fontSize, bold, false)).averageCharWidth();
    const double c = x / pitch + 1;
    const double r = std::round(c);
    return std::fabs(c - r) < 1e-6 && r >= 1 ? int(r) : 0;
}

} // namespace report
