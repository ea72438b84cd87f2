#include "report/print_page.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace report {

QFont pageFont(int pointSize, bool bold, bool underline, double typeScale) {
    QFont f(QString::fromLatin1(PageFontFamily));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    // One point is 20 twips, and a twip is the page's pixel.
    f.setPixelSize(std::max(1, int(std::lround(pointSize * 20 * typeScale))));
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

namespace {
// Lets a computed position that should lie on another one pass for it.
constexpr double Hair = 0.5;
} // namespace

PrintPage::PrintPage(double scaleWidth, double scaleHeight)
    : width_(scaleWidth), height_(scaleHeight) {
    // The grid's columns must fit between the left offset and the printable area's right edge.
    const double fullPitch = QFontMetricsF(pageFont(10, false, false)).averageCharWidth();
    if (fullPitch > 0)
        typeScale_ = std::clamp((scaleWidth - PageLeftOffset) / (PageGridColumns * fullPitch), 0.1,
                                PageTypeScale);
    metricsChanged();
}

void PrintPage::metricsChanged() {
    metrics_ = std::make_shared<QFontMetricsF>(pageFont(fontSize_, bold_, false, typeScale_));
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
    const double blank = textWidth(QStringLiteral(" "));
    // A hair of tolerance: positions reached by earlier tabs are sums of the same pitch.
    if (CurrentX > x + Hair && x <= lastTabX_ + Hair) {
        endLine();
        CurrentX = x;
    } else if (textSinceTab_ && CurrentX > x - blank + Hair) {
        CurrentX += blank;
    } else {
        // Never back over what an earlier stop of this line moved past.
        CurrentX = std::max(CurrentX, x);
    }
    lastTabX_ = x;
    textSinceTab_ = false;
    return *this;
}

PrintPage& PrintPage::text(const QString& item) {
    if (!item.isEmpty()) {
        texts_.push_back(textBox(CurrentX, CurrentY, item));
        drawText(CurrentX, CurrentY, item, font(), ForeColor);
        CurrentX += textWidth(item);
        textSinceTab_ = true;
    }
    return *this;
}

PrintPage& PrintPage::endLine() {
    CurrentX = 0;
    CurrentY += lineHeight_;
    lastTabX_ = 0;
    textSinceTab_ = false;
    return *this;
}

QRectF PrintPage::textBox(double x, double y, const QString& s) const {
    return QRectF(x, y, textWidth(s), lineHeight_);
}

bool PrintPage::overlapsText(const QRectF& box) const {
    const QRectF inner = box.adjusted(Hair, Hair, -Hair, -Hair);
    for (const QRectF& t : texts_)
        if (t.intersects(inner))
            return true;
    return false;
}

double PrintPage::clearance() const {
    return std::max(1, DrawWidth) * TwipsPerDrawWidth / 2 + 10;
}

void PrintPage::lineClearOfText(double x1, double y1, double x2, double y2,
                                std::optional<QColor> color) {
    const bool vertical = x1 == x2;
    if (!vertical && y1 != y2) {
        line(x1, y1, x2, y2, color);
        return;
    }
    // The stretch along the line that each crossed text takes, widened by the pen's clearance.
    const double at = vertical ? x1 : y1;
    const double from = vertical ? std::min(y1, y2) : std::min(x1, x2);
    const double to = vertical ? std::max(y1, y2) : std::max(x1, x2);
    const double c = clearance();
    std::vector<std::pair<double, double>> gaps;
    for (const QRectF& t : texts_) {
        const QRectF r = t.adjusted(-c, -c, c, c);
        const double across0 = vertical ? r.left() : r.top();
        const double across1 = vertical ? r.right() : r.bottom();
        if (at <= across0 || at >= across1)
            continue;
        const double along0 = vertical ? r.top() : r.left();
        const double along1 = vertical ? r.bottom() : r.right();
        if (along1 > from && along0 < to)
            gaps.emplace_back(along0, along1);
    }
    std::sort(gaps.begin(), gaps.end());
    const QColor pen = color.value_or(ForeColor);
    auto piece = [&](double a, double b) {
        if (b - a <= Hair)
            return;
        if (vertical)
            drawLine(at, a, at, b, pen, DrawStyle, DrawWidth);
        else
            drawLine(a, at, b, at, pen, DrawStyle, DrawWidth);
    };
    double start = from;
    for (const auto& [g0, g1] : gaps) {
        if (g0 > start)
            piece(start, g0);
        start = std::max(start, g1);
    }
    if (start < to)
        piece(start, to);
    movedTo(x2, y2);
}

void PrintPage::pointClearOfText(double x, double y, std::optional<QColor> color) {
    const double c = clearance();
    for (const QRectF& t : texts_)
        if (t.adjusted(-c, -c, c, c).contains(x, y)) {
            movedTo(x, y);
            return;
        }
    point(x, y, color);
}

void PrintPage::line(double x1, double y1, double x2, double y2, std::optional<QColor> color) {
    drawLine(x1, y1, x2, y2, color.value_or(ForeColor), DrawStyle, DrawWidth);
    movedTo(x2, y2);
}

void PrintPage::point(double x, double y, std::optional<QColor> color) {
    drawPoint(x, y, color.value_or(ForeColor), DrawWidth);
    movedTo(x, y);
}

// A drawing leaves the position where it ended, on no line of text: a tab stop left of it goes
// to the next line.
void PrintPage::movedTo(double x, double y) {
    CurrentX = x;
    CurrentY = y;
    lastTabX_ = std::numeric_limits<double>::infinity();
    textSinceTab_ = false;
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
    it.fontSize = FontSize();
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

QRectF RecordingPage::boxOf(const PageItem& text) const {
    const QFontMetricsF m(pageFont(text.fontSize, text.bold, false, typeScale()));
    return QRectF(text.x1, text.y1, m.horizontalAdvance(text.text), m.height());
}

int RecordingPage::columnOf(double x, int fontSize, bool bold) const {
    const double pitch =
        QFontMetricsF(pageFont(fontSize, bold, false, typeScale())).averageCharWidth();
    const double c = x / pitch + 1;
    const double r = std::round(c);
    return std::fabs(c - r) < 1e-6 && r >= 1 ? int(r) : 0;
}

} // namespace report
