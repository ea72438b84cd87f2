#include "report/print_page.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace report {

int PageFont::pixelSize() const {
    return std::max(1, int(std::lround(pointSize * 20 * typeScale)));
}

namespace {
// DejaVu Sans Mono in its design units.
constexpr int64_t FaceUnitsPerEm = 2048;
constexpr int64_t FaceAdvance = 1233; // every character, and the average width
constexpr int64_t FaceAscent = 1901;
constexpr int64_t FaceDescent = 483;

// Design units at a pixel size in 1/64 pixel, cut or rounded half up.
int64_t cut64(int64_t units, int pixelSize) {
    return units * pixelSize * 64 / FaceUnitsPerEm;
}
int64_t round64(int64_t units, int pixelSize) {
    return (units * pixelSize * 64 + FaceUnitsPerEm / 2) / FaceUnitsPerEm;
}
} // namespace

PageFaceMetrics pageFaceMetrics(int pixelSize) {
    PageFaceMetrics m;
    m.advance = cut64(FaceAdvance, pixelSize) / 64.0;
    m.pitch = round64(FaceAdvance, pixelSize) / 64.0;
    m.ascent = round64(FaceAscent, pixelSize) / 64.0;
    m.height = (round64(FaceAscent, pixelSize) + round64(FaceDescent, pixelSize)) / 64.0;
    return m;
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
    const double fullPitch = pageFaceMetrics(PageFont{}.pixelSize()).pitch;
    if (fullPitch > 0)
        typeScale_ = std::clamp((scaleWidth - PageLeftOffset) / (PageGridColumns * fullPitch), 0.1,
                                PageTypeScale);
    metricsChanged();
}

void PrintPage::metricsChanged() {
    // Bold letters of the face keep its figures.
    metrics_ = pageFaceMetrics(font().pixelSize());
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
    return metrics_.pitch;
}
double PrintPage::lineHeight() const {
    return metrics_.height;
}

double PrintPage::textWidth(const QString& s) const {
    return metrics_.width(s);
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
    CurrentY += metrics_.height;
    lastTabX_ = 0;
    textSinceTab_ = false;
    return *this;
}

QRectF PrintPage::textBox(double x, double y, const QString& s) const {
    return QRectF(x, y, textWidth(s), metrics_.height);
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

double PrintPage::markGap() const {
    const PageFont body{10, false, false, typeScale_};
    return std::max(clearance(), pageFaceMetrics(body.pixelSize()).advance / 2);
}

void PrintPage::lineClearOfText(double x1, double y1, double x2, double y2,
                                std::optional<Rgb> color) {
    const bool vertical = x1 == x2;
    if (!vertical && y1 != y2) {
        line(x1, y1, x2, y2, color);
        return;
    }
    // The stretch along the line that each crossed text takes, widened by the gap; across it
    // the pen's clearance decides whether the line meets the text at all.
    const double at = vertical ? x1 : y1;
    const double from = vertical ? std::min(y1, y2) : std::min(x1, x2);
    const double to = vertical ? std::max(y1, y2) : std::max(x1, x2);
    const double c = clearance();
    const double along = markGap() - c;
    std::vector<std::pair<double, double>> gaps;
    for (const QRectF& t : texts_) {
        const QRectF r = t.adjusted(-c, -c, c, c);
        const double across0 = vertical ? r.left() : r.top();
        const double across1 = vertical ? r.right() : r.bottom();
        if (at <= across0 || at >= across1)
            continue;
        const double along0 = vertical ? r.top() : r.left();
        const double along1 = vertical ? r.bottom() : r.right();
        if (along1 + along > from && along0 - along < to)
            gaps.emplace_back(along0 - along, along1 + along);
    }
    std::sort(gaps.begin(), gaps.end());
    const Rgb pen = color.value_or(ForeColor);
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

std::vector<QRectF> PrintPage::textsWithin(const QRectF& area) const {
    const double c = clearance();
    std::vector<QRectF> within;
    for (const QRectF& t : texts_)
        if (const QRectF r = t.adjusted(-c, -c, c, c); r.intersects(area))
            within.push_back(r);
    return within;
}

void PrintPage::curveToClearOf(const std::vector<QRectF>& texts, double x2, double y2,
                               std::optional<Rgb> color) {
    const double x1 = CurrentX, y1 = CurrentY;
    const double dx = x2 - x1, dy = y2 - y1;
    // The stretches of the step (0 at its start, 1 at its end) that run through a text: a step
    // may cross a label with both its ends outside it, as a zoomed window's few samples do.
    std::vector<std::pair<double, double>> inside;
    for (const QRectF& r : texts) {
        double t0 = 0, t1 = 1;
        // Clipped against each side in turn; an empty stretch means the step misses the box.
        auto side = [&](double p, double q) {
            if (p == 0)
                return q >= 0;
            const double t = q / p;
            if (p < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            return t0 <= t1;
        };
        if (side(-dx, x1 - r.left()) && side(dx, r.right() - x1) && side(-dy, y1 - r.top()) &&
            side(dy, r.bottom() - y1))
            inside.emplace_back(t0, t1);
    }
    if (inside.empty()) {
        line(x1, y1, x2, y2, color);
        return;
    }
    std::sort(inside.begin(), inside.end());
    auto piece = [&](double a, double b) {
        if (b - a > 0 && std::hypot(dx, dy) * (b - a) > Hair)
            line(x1 + a * dx, y1 + a * dy, x1 + b * dx, y1 + b * dy, color);
    };
    double start = 0;
    for (const auto& [a, b] : inside) {
        if (a > start)
            piece(start, a);
        start = std::max(start, b);
    }
    if (start < 1)
        piece(start, 1);
    movedTo(x2, y2);
}

void PrintPage::pointClearOfText(double x, double y, std::optional<Rgb> color) {
    const double c = clearance();
    for (const QRectF& t : texts_)
        if (t.adjusted(-c, -c, c, c).contains(x, y)) {
            movedTo(x, y);
            return;
        }
    point(x, y, color);
}

void PrintPage::line(double x1, double y1, double x2, double y2, std::optional<Rgb> color) {
    drawLine(x1, y1, x2, y2, color.value_or(ForeColor), DrawStyle, DrawWidth);
    movedTo(x2, y2);
}

void PrintPage::point(double x, double y, std::optional<Rgb> color) {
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

bool RecordingPage::endDoc() {
    PageItem it;
    it.kind = PageItem::EndDoc;
    items.push_back(std::move(it));
    return true;
}

void RecordingPage::drawText(double x, double y, const QString& s, const PageFont& font,
                             Rgb color) {
    PageItem it;
    it.kind = PageItem::Text;
    it.x1 = x;
    it.y1 = y;
    it.text = s;
    it.fontSize = FontSize();
    it.bold = font.bold;
    it.underline = font.underline;
    it.color = color;
    items.push_back(std::move(it));
}

void RecordingPage::drawLine(double x1, double y1, double x2, double y2, Rgb color, int style,
                             int width) {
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

void RecordingPage::drawPoint(double x, double y, Rgb color, int width) {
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
    const PageFaceMetrics m =
        pageFaceMetrics(PageFont{text.fontSize, text.bold, false, typeScale()}.pixelSize());
    return QRectF(text.x1, text.y1, m.width(text.text), m.height);
}

int RecordingPage::columnOf(double x, int fontSize, bool bold) const {
    const double pitch =
        pageFaceMetrics(PageFont{fontSize, bold, false, typeScale()}.pixelSize()).pitch;
    const double c = x / pitch + 1;
    const double r = std::round(c);
    return std::fabs(c - r) < 1e-6 && r >= 1 ? int(r) : 0;
}

} // namespace report
