// The frame every full redraw paints before its curves: clear, axes, ticks, the dot grid, the
// temperature scale with its "'C", the acceleration scale with its "g", the time scale with its
// "sec", the oven-zone marks, and the four window boxes under the graph.

#include "graph/ui/graph_ui.h"

#include "graph/ui/graph_ui_parts.h"
#include "graph/zone_window.h"
#include "model/app_state.h"
#include "platform/numeric.h"

#include <QLineEdit>

using namespace graph;
using namespace graph::parts;

void GraphUi::writeWindowBoxes() {
    const auto& g = s_.Graph;
    txtSecStart->setText(num::format(g.ViewTimeStart, "###0"));
    txtSecEnd->setText(num::format(g.ViewTimeEnd, "###0"));
    txtTempStart->setText(num::format(g.ViewTempMin / 10.0, "##0"));
    txtTempEnd->setText(num::format(g.ViewTempMax / 10.0, "##0"));
}

// A repaint wipes every exclusive-or overlay with the picture; their positions go with them so
// that no later erase draws a line that is no longer there.
void GraphUi::forgetOverlays() {
    auto& g = s_.Graph;
    g.TrackLineX = 0;
    g.CursorX.fill(0);
    g.ZoneLineTemp.fill(0);
}

void GraphUi::printAt(double x, double y, const QString& text, const QColor& color) {
    picGraph->CurrentX = x;
    picGraph->CurrentY = y;
    const QColor keep = picGraph->ForeColor;
    picGraph->ForeColor = color;
    picGraph->Print(text);
    picGraph->ForeColor = keep;
}

void GraphUi::drawScaleTexts(const std::vector<PlacedText>& texts) {
    for (const auto& t : texts)
        printAt(t.x, t.y, t.text, t.red ? Red : Black);
}

// Frame steps: clear, axes, top line, temperature and time ticks.
void GraphUi::drawFrameBase(double topLine, int div, int major) {
    PictureBox& p = *picGraph;
    // The clear takes the widget's current size; the scale is read after it.
    p.Cls();
    const double SW = p.ScaleWidth(), SH = p.ScaleHeight();
    p.ForeColor = Black;
    p.DrawWidth = 2;
    p.DrawStyle = PictureBox::Solid;
    p.DrawMode = PictureBox::CopyPen;
    // The bottom axis and the top line end with the plot; the acceleration scale stands right of
    // them.
    const PlotGeometry g = geom();
    p.Line(SW * 4 / 104, 0, SW * 4 / 104, SH * 102 / 106);
    p.Line(SW * 3 / 104, SH * 100 / 106, g.plotRightX(), SH * 100 / 106);
    p.DrawWidth = 1;
    p.Line(SW * 4 / 104, topLine, g.plotRightX(), topLine);
    p.DrawWidth = 2;
    for (int k = 1; k <= div; ++k) {
        const double y = g.gridY(k, div);
        p.Line(k % major == 0 ? SW * 30 / 1040 : SW * 35 / 1040, y, SW * 40 / 1040, y);
    }
    for (int i = 1; i <= 44; ++i) {
        const double x = g.columnX(i);
        p.Line(x, SH * 1000 / 1060, x, i % 4 == 0 ? SH * 1020 / 1060 : SH * 1010 / 1060);
    }
}

void GraphUi::drawZoneMarks(const ZoneMarks& m) {
    PictureBox& p = *picGraph;
    p.ForeColor = Black;
    p.DrawWidth = 1;
    for (double x : m.boundaryX)
        p.Line(x, 0, x, 150);
    drawScaleTexts(m.labels);
    p.ForeColor = Black;
    p.DrawWidth = 2;
}

// The frame's zone marks and scale texts. Everything is placed by the picture's geometry alone;
// where a small picture brings texts together, the time axis and the temperature scale keep
// theirs, an acceleration label that would overprint the time axis is left out, and the zone
// labels make room (see settleZoneLabels).
void GraphUi::drawFrameTexts(const ZoneMarks& zones, const std::vector<PlacedText>& temperatures,
                             const std::vector<PlacedText>& accelerations,
                             const std::vector<PlacedText>& times) {
    const PlotGeometry pg = geom();
    const TextMetrics m{[this](const QString& t) { return picGraph->TextWidth(t); },
                        picGraph->TextHeight(QStringLiteral("0"))};
    const double gap = 2 * 15; // twips: two pixels between neighbouring texts
    std::vector<PlacedText> timeAxis = times;
    timeAxis.push_back({QStringLiteral("sec"), pg.SW - 400, pg.SH * 1040 / 1060 - 100});
    // On a very low picture the top label of a scale would run into the scale's unit above it;
    // the unit stays.
    const PlacedText degrees{QStringLiteral("'C"), 50, 50};
    std::vector<PlacedText> fixed = withoutClashes(temperatures, {degrees}, m, gap);
    fixed.push_back(degrees);
    if (!simulation()) {
        const PlacedText g{QStringLiteral("g"), pg.SW - 200, 50};
        std::vector<PlacedText> clear = timeAxis;
        clear.push_back(g);
        for (const PlacedText& t : withoutClashes(accelerations, clear, m, gap))
            fixed.push_back(t);
        fixed.push_back(g);
    }
    fixed.insert(fixed.end(), timeAxis.begin(), timeAxis.end());
    ZoneMarks settled = zones;
    settled.labels = settleZoneLabels(zones.labels, fixed, m, gap);
    drawZoneMarks(settled);
    drawScaleTexts(fixed);
}

void GraphUi::drawDotGrid(int div, int major) {
    PictureBox& p = *picGraph;
    const double SH = p.ScaleHeight();
    const PlotGeometry g = geom();
    std::vector<QPoint> thin, wide;
    for (int i = 1; i <= 43; ++i) {
        const int x = px(nearest(g.columnX(i)));
        for (int j = 1; j <= div - 1; ++j) {
            const QPoint pt(x, px(nearest(double(j) / div * SH * 1000 / 1060)));
            (j % major == 0 || i % 4 == 0 ? wide : thin).push_back(pt);
        }
    }
    p.ForeColor = Grey;
    p.PointsPixels(thin.data(), int(thin.size()), Grey, 1);
    p.PointsPixels(wide.data(), int(wide.size()), Grey, 2);
}

// ---------------------------------------------------------------------------------------------
// The three frames

// The whole-profile frame: its automatic scale, time labels 0..total and the oven zones, their
// window moved by `zoneShift` seconds where a Tavo comparison lines them up with its sets.
void GraphUi::drawWholeProfileFrame(const FullScale& fs, double total, double zoneShift) {
    drawFrameBase(100, fs.div, fs.major);
    const PlotGeometry pg = geom();
    const ZoneMarks zones = markZones(ZoneRule::Windowed, view(), zoneShift);
    drawFrameTexts(zones, temperatureScale(pg, fs.div, fs.major, fs.peak),
                   accelerationScale(pg, fs.div, fs.major, fs.peak), timeScale(pg, total));
    drawDotGrid(fs.div, fs.major);
}

// The zone marks of a frame in the window `w`, noted with the picture for the printed graph.
ZoneMarks GraphUi::markZones(ZoneRule rule, const ViewWindow& w, double shift) {
    auto& d = s_.Graph.Drawn;
    d.zones.clear();
    d.zoneShift = shift;
    if (s_.Options.LineLength == 0)
        return {};
    d.zones = zoneMarksIn(double(w.timeStart) + shift, double(w.timeEnd) + shift, shift,
                          zoneTable(), rule, zoneNgFlagsOf(s_));
    return placeZoneMarks(geom(), w, d.zones, rule);
}

// The live-run frame: 0 to 300 degrees over the programmed record, every zone marked in black.
void GraphUi::drawLiveFrame(double total) {
    drawFrameBase(50, 66, 6);
    const ZoneMarks zones = markZones(ZoneRule::Plain, {0, float(total), 0, 3000}, 0);
    const PlotGeometry pg = geom();
    drawFrameTexts(zones, temperatureScale(pg, 66, 6, 3000), accelerationScale(pg, 66, 6, 3000),
                   timeScale(pg, total));
    drawDotGrid(66, 6);
    picGraph->DrawWidth = 1;
}

// The view window's frame: a fixed grid of 44 divisions, labels that follow the window.
void GraphUi::drawViewFrame() {
    const auto& g = s_.Graph;
    drawFrameBase(100, 44, 4);
    const ViewWindow w = view();
    const PlotGeometry pg = geom();
    const ZoneMarks zones = markZones(ZoneRule::WindowedStrict, w, 0);
    drawFrameTexts(zones, viewTemperatureScale(pg, w),
                   viewAccelerationScale(pg, w, g.TempGridDivisions, g.TempGridMajorEvery),
                   viewTimeScale(pg, w));
    drawDotGrid(44, 4);
}
