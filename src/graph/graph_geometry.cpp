/*
 * Turns view windows into twip positions on the plot and back, reads the window boxes, lays out
 * axis labels and zone marks, and thins labels that would overlap. The time axis shows a tenth
 * more than the window, so a window fills ten elevenths of the plot's width. Zone marks take two
 * steps: zoneMarksIn decides per zone, in seconds, whether its boundary is drawn and where its
 * label goes, then placeZoneMarks turns that into x positions.
 */
#include "graph/graph_geometry.h"

#include "platform/numeric.h"

#include <algorithm>
#include <cmath>

namespace graph {

double PlotGeometry::timeToX(double t, const ViewWindow& w) const {
    const double span = double(w.timeEnd) - double(w.timeStart);
    if (span == 0)
        return plotLeftX();
    // Example: a window of 0..100 s on a plot 11 000 twips wide puts t = 100 at 10 000 twips right
    // of the left edge, and t = 110 at the right edge.
    return plotLeftX() + (t - w.timeStart) * (plotWidth() * 10.0 / 11.0) / span;
}

double PlotGeometry::mouseTime(double X, const ViewWindow& w) const {
    if (!(plotWidth() > 0))
        return w.timeStart;
    // The inverse of timeToX: the whole width stands for 1.1 times the window's span.
    return w.timeStart + (X - plotLeftX()) * 1.1 * (double(w.timeEnd) - w.timeStart) / plotWidth();
}

double PlotGeometry::mouseTemp(double Y, const ViewWindow& w) const {
    const double B = plotBottomY();
    // Y counts from the top edge with plotBottomY as the full height: Y = B gives tempMin, Y = 0
    // gives tempMin plus 1.1 spans.
    return w.tempMin + (B - Y) * 1.1 * (double(w.tempMax) - w.tempMin) / B;
}

WindowEntry ReadWindowBoxes(const QString& secStart, const QString& secEnd,
                            const QString& tempStart, const QString& tempEnd) {
    // Beyond these no window has a picture to show (the longest record is 80 000 s, a sample
    // holds 16-bit tenths of a degree), and the picture's positions would overflow.
    constexpr double TimeLimit = 1e6, TempLimit = 3276.7;
    struct Box {
        const QString& text;
        const char* name;
        double limit;
        const char* unit;
    };
    const Box boxes[] = {{secStart, "Window start time", TimeLimit, "sec"},
                         {secEnd, "Window end time", TimeLimit, "sec"},
                         {tempStart, "Window start temperature", TempLimit, "'C"},
                         {tempEnd, "Window end temperature", TempLimit, "'C"}};
    double v[4] = {};
    // Boxes are read in order and the first refusal is returned with an empty window, so later
    // boxes are not judged.
    for (int i = 0; i < 4; ++i) {
        const num::BoxEntry e =
            num::boxEntry(boxes[i].text, QString::fromLatin1(boxes[i].name), -boxes[i].limit,
                          boxes[i].limit, false, QString::fromLatin1(boxes[i].unit));
        if (!e.value)
            return {{}, e.refusal};
        v[i] = *e.value;
    }
    if (v[1] <= v[0])
        return {{}, QStringLiteral("Window end time is not above the start time !")};
    if (v[3] <= v[2])
        return {{}, QStringLiteral("Window end temperature is not above the start temperature !")};
    // Temperatures go into tenths: 25.5 'C becomes 255.
    return {{float(v[0]), float(v[1]), float(v[2] * 10), float(v[3] * 10)}, {}};
}

double temperatureLabelX(const QString& text) {
    // Shorter texts start further right, so numbers of one to three characters end near one
    // another.
    switch (text.size()) {
    case 1:
        return 180;
    case 2:
        return 100;
    case 3:
        return 20;
    default:
        return 0;
    }
}

double accelerationLabelX(const QString& text, double SW) {
    const int len = std::max<int>(1, int(text.size()));
    // Each character past the first moves the label 50 twips left, up to five characters; "0.25"
    // starts at SW - 400. Empty text counts as one character.
    return SW - 250 - 50.0 * (std::min(len, 5) - 1);
}

static double timeLabelX(const PlotGeometry& g, int i, const QString& text) {
    const int len = int(text.size());
    // Starts 50 twips left of the grid column and 40 more per character past the first, capped at
    // five: "120" starts 130 left.
    double x = g.columnX(i) - 50;
    if (len >= 2)
        x -= 40.0 * (std::min(len, 5) - 1);
    return x;
}

std::vector<PlacedText> temperatureScale(const PlotGeometry& g, int div, int major, int peak) {
    std::vector<PlacedText> out;
    if (major <= 0 || div <= major)
        return out;
    // One label per major division up to div - major, the top one reading peak in whole degrees:
    // div 11, major 1, peak 3000 tenths gives 0, 30, ..., 300.
    for (int k = 0; k <= div - major; k += major) {
        const QString t = num::format(double(k) * peak / (double(div - major) * 10), "##0");
        out.push_back({t, temperatureLabelX(t), g.gridY(k, div) - 60});
    }
    return out;
}

std::vector<PlacedText> accelerationScale(const PlotGeometry& g, int div, int major, int peak) {
    std::vector<PlacedText> out;
    if (major <= 0 || div <= major)
        return out;
    // The scale stops one major division short and sits one division higher (gridY of k + major),
    // as the raised curve does; the same numbers give 0.0 to 0.9.
    for (int k = 0; k <= div - 2 * major; k += major) {
        const QString t =
            num::format(double(k) * 0.1 * peak / (double(div - major) * 300), "##0.0#");
        out.push_back({t, accelerationLabelX(t, g.SW), g.gridY(k + major, div) - 60});
    }
    return out;
}

QString timeLabelText(double seconds) {
    QString t = num::format(seconds, "####0.#");
    // A text ending in a bare point loses it.
    if (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

std::vector<PlacedText> timeScale(const PlotGeometry& g, double total) {
    std::vector<PlacedText> out;
    const double y = g.SH * 1040 / 1060 - 80;
    // Eleven labels, one at every fourth of the 40 grid columns, at i / 40 of the total time.
    for (int i = 0; i <= 40; i += 4) {
        const QString t = timeLabelText(i * total / 40);
        out.push_back({t, timeLabelX(g, i, t), y});
    }
    return out;
}

double cursorNameTop(const PlotGeometry& g, double textHeight, double gap) {
    return std::min(g.SH - 600, g.plotBottomY() - textHeight - gap);
}

std::vector<PlacedText> viewTemperatureScale(const PlotGeometry& g, const ViewWindow& w) {
    std::vector<PlacedText> out;
    const double span = double(w.tempMax) - w.tempMin;
    for (int i = 0; i <= 40; i += 4) {
        // Whole degrees, rounded by the tenths digit of the one-decimal text.
        const QString full = num::format((w.tempMin + i * span / 40) / 10, "##0.0");
        // head drops the point and the tenths digit: 25.5 gives "25", raised to 26 since the
        // dropped digit is 5.
        const QString head = full.left(full.size() - 2);
        QString t = head;
        if (full.back() >= u'5')
            t = num::format(num::Val(head) + 1, "##0");
        // Labels rise from 1000/1060 of the height by a 44th of that per grid step, lifted 60
        // twips.
        out.push_back({t, temperatureLabelX(t), g.SH * (1000 - 1000.0 * i / 44) / 1060 - 60});
    }
    return out;
}

std::vector<PlacedText> viewAccelerationScale(const PlotGeometry& g, const ViewWindow& w, int div,
                                              int major) {
    std::vector<PlacedText> out;
    if (major <= 0 || div <= major)
        return out;
    const double span = double(w.tempMax) - w.tempMin;
    for (int k = 0; k <= div - major; k += major) {
        // The window's bounds in tenths are divided by 3000: a window of 0..3000 with div 11,
        // major 1 reads 0.0 up to 1.0 at k = 10.
        const QString t = num::format((w.tempMin + k * span / (div - major)) / 3000, "##0.0#");
        out.push_back({t, accelerationLabelX(t, g.SW), g.gridY(k, div) - 60});
    }
    return out;
}

std::vector<PlacedText> viewTimeScale(const PlotGeometry& g, const ViewWindow& w) {
    std::vector<PlacedText> out;
    const double y = g.SH * 1040 / 1060 - 80;
    const double span = double(w.timeEnd) - w.timeStart;
    for (int i = 0; i <= 40; i += 4) {
        const QString t = timeLabelText(w.timeStart + i * span / 40);
        out.push_back({t, timeLabelX(g, i, t), y});
    }
    return out;
}

QRectF textBox(const PlacedText& t, const TextMetrics& m) {
    // The box's top left is the label's point; without a width function it has no width.
    return QRectF(t.x, t.y, m.width ? m.width(t.text) : 0, m.height);
}

namespace {
bool clashes(const QRectF& a, const QRectF& b, double gap) {
    return a.adjusted(-gap, 0, gap, 0).intersects(b);
}

bool clearOf(const QRectF& box, const std::vector<QRectF>& taken, double gap) {
    return std::none_of(taken.begin(), taken.end(),
                        [&](const QRectF& t) { return clashes(box, t, gap); });
}

std::vector<QRectF> boxesOf(const std::vector<PlacedText>& texts, const TextMetrics& m) {
    std::vector<QRectF> out;
    for (const PlacedText& t : texts)
        out.push_back(textBox(t, m));
    return out;
}
} // namespace

std::vector<PlacedText> withoutClashes(const std::vector<PlacedText>& labels,
                                       const std::vector<PlacedText>& fixed, const TextMetrics& m,
                                       double gap) {
    // Greedy in the given order: fixed labels only block, an earlier label wins over a later one
    // it would touch, and each kept box blocks the rest.
    std::vector<QRectF> taken = boxesOf(fixed, m);
    std::vector<PlacedText> out;
    for (const PlacedText& t : labels) {
        const QRectF box = textBox(t, m);
        if (!clearOf(box, taken, gap))
            continue;
        out.push_back(t);
        taken.push_back(box);
    }
    return out;
}

std::vector<PlacedText> settleZoneLabels(const std::vector<PlacedText>& labels,
                                         const std::vector<PlacedText>& fixed, const TextMetrics& m,
                                         double gap) {
    const std::vector<QRectF> fixedBoxes = boxesOf(fixed, m);
    std::vector<QRectF> kept;
    std::vector<PlacedText> out;
    for (PlacedText t : labels) {
        QRectF box = textBox(t, m);
        for (const QRectF& f : fixedBoxes)
            if (clashes(box, f, gap) && f.center().x() > box.center().x()) {
                t.x = f.left() - gap - box.width();
                box.moveLeft(t.x);
            }
        if (!clearOf(box, fixedBoxes, gap) || !clearOf(box, kept, gap))
            continue;
        out.push_back(t);
        kept.push_back(box);
    }
    return out;
}

// Lengths are mm, the speed cm/min: 6 * mm / (cm/min) gives seconds.
double zoneEndTime(const ZoneTable& zones, int z) {
    // Example: zones of 500 and 300 mm at 60 cm/min end at 50 s and 80 s. A z past the table sums
    // every zone.
    double c = 0;
    for (int i = 1; i <= z && i <= int(zones.lengthMm.size()); ++i)
        c += zones.lengthMm[size_t(i - 1)];
    return 6 * c / zones.speed;
}

double zoneMidTime(const ZoneTable& zones, int z) {
    double c = 0;
    for (int i = 1; i <= z && i <= int(zones.lengthMm.size()); ++i)
        c += zones.lengthMm[size_t(i - 1)];
    // Subtracts half of zone z's own length, so z must lie in 1..the table size; zone 2 above has
    // its middle at 65 s.
    return 6 * (c - zones.lengthMm[size_t(z - 1)] / 2) / zones.speed;
}

static QString zoneName(int z) {
    return QStringLiteral("Z") + num::format(z, "#0");
}

std::vector<DrawnZoneMark> zoneMarksIn(double start, double end, double shift,
                                       const ZoneTable& zones, ZoneRule rule,
                                       const std::vector<bool>& ngFlags) {
    std::vector<DrawnZoneMark> marks;
    // A stopped or reversed conveyor (possible in a simulated recipe) never reaches a zone end.
    if (!(zones.speed > 0))
        return marks;
    // WindowedStrict leaves out a boundary that falls exactly on the window start or the axis end;
    // Windowed draws it.
    const bool strict = rule == ZoneRule::WindowedStrict;
    // The axis runs a tenth of the window past its end, as timeToX draws it.
    const double axisEnd = end + 0.1 * (end - start);
    bool firstLabel = false, lastLabel = false, drawn = false;
    for (int z = 1; z <= int(zones.lengthMm.size()); ++z) {
        DrawnZoneMark m;
        m.zone = z;
        const double tEnd = zoneEndTime(zones, z);
        const double tMid = zoneMidTime(zones, z);
        m.end = tEnd - shift;
        m.middle = tMid - shift;
        // Only the windowed rules colour a zone red, and a zone beyond ngFlags is not red.
        m.red = rule != ZoneRule::Plain && size_t(z - 1) < ngFlags.size() && ngFlags[size_t(z - 1)];
        if (rule == ZoneRule::Plain) {
            m.boundary = true;
            m.label = DrawnZoneMark::Label::AtMiddle;
            marks.push_back(m);
            continue;
        }
        // Example, zones ending at 50, 80 and 120 s with middles 25, 65 and 100, window 60..100 s
        // (axis end 104): zone 1 ends before the start and gets nothing; zone 2 ends past it while
        // zone 1 was not drawn, so it is labelled at its middle (65 > 60) and its boundary drawn;
        // zone 3 ends past 104 after a drawn boundary, so its label goes to the right edge.
        if ((strict ? tEnd > start : tEnd >= start) && !drawn)
            firstLabel = true;
        if (tEnd > axisEnd && drawn)
            lastLabel = true;
        m.boundary = strict ? (start < tEnd && tEnd < axisEnd) : (start <= tEnd && tEnd <= axisEnd);
        // drawn carries this zone's boundary into the next zone's first and last label tests.
        drawn = m.boundary;
        if (firstLabel) {
            m.label =
                tMid < start ? DrawnZoneMark::Label::AtLeftAxis : DrawnZoneMark::Label::AtMiddle;
            firstLabel = false;
        } else if (lastLabel) {
            m.label = DrawnZoneMark::Label::AtRightEdge;
            lastLabel = false;
        } else if (start < tMid && tMid < axisEnd) {
            m.label = DrawnZoneMark::Label::AtMiddle;
        }
        marks.push_back(m);
    }
    return marks;
}

ZoneMarks placeZoneMarks(const PlotGeometry& g, const ViewWindow& w,
                         const std::vector<DrawnZoneMark>& marks, ZoneRule rule) {
    ZoneMarks out;
    for (const DrawnZoneMark& m : marks) {
        // The boundary is recorded before the label switch, so a mark with no label still draws
        // its line.
        if (m.boundary)
            out.boundaryX.push_back(nearest(g.timeToX(m.end, w)));
        double x = 0;
        switch (m.label) {
        case DrawnZoneMark::Label::None:
            continue;
        case DrawnZoneMark::Label::AtMiddle:
            // The label starts 100 twips left of the zone's middle.
            x = g.timeToX(m.middle, w) - 100;
            // A zone that ends at or near the start (a fresh zone table has one of length 0)
            // keeps its label right of the left axis instead of under it.
            if (rule == ZoneRule::Plain)
                x = std::max(x, g.plotLeftX() + 30);
            break;
        case DrawnZoneMark::Label::AtLeftAxis:
            x = g.plotLeftX();
            break;
        case DrawnZoneMark::Label::AtRightEdge:
            x = g.plotRightX() - 300;
            break;
        }
        // Every label sits 120 twips down, named Z and the zone number.
        out.labels.push_back({zoneName(m.zone), x, 120, m.red});
    }
    return out;
}

ZoneMarks plainZoneMarks(const PlotGeometry& g, const ViewWindow& w, const ZoneTable& zones) {
    // Shift 0 and no NG flags: every zone gets its boundary and a middle label, whatever the
    // window.
    return placeZoneMarks(g, w, zoneMarksIn(w.timeStart, w.timeEnd, 0, zones, ZoneRule::Plain),
                          ZoneRule::Plain);
}

ZoneMarks windowedZoneMarks(const PlotGeometry& g, const ViewWindow& w, const ZoneTable& zones,
                            const std::vector<bool>& ngFlags, bool strict) {
    const ZoneRule rule = strict ? ZoneRule::WindowedStrict : ZoneRule::Windowed;
    return placeZoneMarks(g, w, zoneMarksIn(w.timeStart, w.timeEnd, 0, zones, rule, ngFlags), rule);
}

} // namespace graph
