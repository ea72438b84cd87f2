#pragma once
// Where a time and a temperature land on the graph picture, and back; the texts and places of
// the frame's scales; the oven-zone marks. All positions are twips of the picture's scale.
//
// The plot starts at 40/1040 of the width (left axis) and ends short of the right edge by the
// column of the acceleration scale, so that no curve runs over its labels; the bottom axis lies
// at 1000/1060 of the height. The view window fills 10/11 of the plot in each
// direction, so the axes always show 10 % more than the window.

#include "model/graph_state.h"

#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace graph {

// Nearest whole number, halves to even: how picture positions become whole twips. A redraw
// rounds some ten thousand positions, so the usual case is done in line: below 2^51, adding and
// taking away 1.5 x 2^52 leaves the whole number that the default rounding (to nearest, halves
// to even) gives; the sign is kept so that -0.3 gives -0, as std::nearbyint does.
inline double nearest(double v) {
    constexpr double Limit = 2251799813685248.0; // 2^51
    constexpr double Shift = 6755399441055744.0; // 1.5 x 2^52
    if (v > -Limit && v < Limit)
        return std::copysign((v + Shift) - Shift, v);
    return std::nearbyint(v);
}

struct ViewWindow {
    float timeStart = 0; // seconds
    float timeEnd = 0;
    float tempMin = 0; // tenths of a degree
    float tempMax = 0;
};

struct PlotGeometry {
    double SW = 0; // scale width, twips
    double SH = 0; // scale height, twips

    // Twips kept free right of the plot for the acceleration scale: its longest label (five
    // characters) starts 450 twips from the right edge.
    static constexpr double ScaleColumn = 480;
    // The printed page lays out its own scales and passes its own column.
    double rightColumn = ScaleColumn;

    double plotLeftX() const { return SW * 40 / 1040; }
    double plotWidth() const { return std::max(0.0, SW * 1000 / 1040 - rightColumn); }
    double plotRightX() const { return plotLeftX() + plotWidth(); }
    double plotBottomY() const { return SH * 1000 / 1060; }

    // Time to x in the view window.
    double timeToX(double t, const ViewWindow& w) const;
    // Full-scale temperature mapping (whole-profile view, live frame): 0 on the bottom axis,
    // 1.1 x peak at the top edge.
    double fullScaleY(double v, double peak) const {
        if (peak == 0)
            return plotBottomY();
        return (1.1 * peak - v) / peak * SH * (10.0 / 11.0) * (1000.0 / 1060.0);
    }
    // Window temperature mapping (zoom, scroll, typed window): the plot shows `headroom` times
    // the window, counted from its bottom.
    double windowY(double v, const ViewWindow& w, double headroom = 1.1) const {
        const double span = double(w.tempMax) - double(w.tempMin);
        if (span == 0)
            return plotBottomY();
        const double top = w.tempMin + headroom * span;
        return (top - v) / span * SH * (10.0 / 11.0) * (1000.0 / 1060.0);
    }
    // Acceleration curves lie one major division (a tenth of the plot height) higher than a
    // temperature of the same raw number.
    double accelShift() const { return SH * 0.1 * (10.0 / 11.0) * (1000.0 / 1060.0); }
    // Grid line k of div divisions, counted from the bottom axis.
    double gridY(int k, int div) const { return SH * (1000.0 - 1000.0 * k / div) / 1060.0; }
    // Time column i of 44.
    double columnX(int i) const { return plotLeftX() + plotWidth() * i / 44.0; }

    // Inverse of the window mappings: a picture position as time (s) and temperature (tenths).
    double mouseTime(double X, const ViewWindow& w) const;
    double mouseTemp(double Y, const ViewWindow& w) const;
};

// Whether a temperature (tenths) lies on the plot of a view window: from the window's bottom,
// on the bottom axis, up to the plot's top edge, which shows 10 % more than the window. A limit
// line of a temperature outside it is drawn neither on the screen nor on the page.
inline bool TempOnPlot(double v, double tempMin, double tempMax) {
    const double span = tempMax - tempMin;
    return span > 0 && v >= tempMin && v <= tempMin + 1.1 * span;
}

// The window typed into the four window boxes (seconds, degrees) as a view window, or the
// refusal that names the box: one that holds no number, one beyond any window the picture can
// show, or an end not above its start.
struct WindowEntry {
    ViewWindow view;
    QString refusal;
};
WindowEntry ReadWindowBoxes(const QString& secStart, const QString& secEnd,
                            const QString& tempStart, const QString& tempEnd);

// A text printed with its top-left corner at (x, y).
struct PlacedText {
    QString text;
    double x = 0;
    double y = 0;
    bool red = false;
};

// The left edge of a temperature label: 180, 100 or 20 twips for 1, 2 or 3 characters; longer
// labels (negative or four-digit) start at the picture's edge.
double temperatureLabelX(const QString& text);
// The left edge of an acceleration label by its length, measured from the right edge.
double accelerationLabelX(const QString& text, double SW);

// Frame scales of the whole-profile view and the live frame.
std::vector<PlacedText> temperatureScale(const PlotGeometry& g, int div, int major, int peak);
std::vector<PlacedText> accelerationScale(const PlotGeometry& g, int div, int major, int peak);
// Time labels 0..total in ten steps, whole numbers without a decimal point.
std::vector<PlacedText> timeScale(const PlotGeometry& g, double total);

// The top of a cursor's name (" t1" .. " t6", `textHeight` twips high): 600 twips above the
// picture's bottom, or higher where that would reach the time axis (a tall picture leaves more
// than 600 twips below it), so that the name always ends `gap` twips above the axis.
double cursorNameTop(const PlotGeometry& g, double textHeight, double gap);

// Scales of a chosen view window.
std::vector<PlacedText> viewTemperatureScale(const PlotGeometry& g, const ViewWindow& w);
std::vector<PlacedText> viewAccelerationScale(const PlotGeometry& g, const ViewWindow& w, int div,
                                              int major);
std::vector<PlacedText> viewTimeScale(const PlotGeometry& g, const ViewWindow& w);

// How large a text prints on the picture, in twips.
struct TextMetrics {
    std::function<double(const QString&)> width;
    double height = 0;
};

QRectF textBox(const PlacedText& t, const TextMetrics& m);

// The labels that print clear of every fixed text and of each other, at least `gap` twips apart
// side by side; a later label that would overprint is left out. Scale labels give way to the
// texts of another scale this way (the acceleration scale to the time axis and its "sec").
std::vector<PlacedText> withoutClashes(const std::vector<PlacedText>& labels,
                                       const std::vector<PlacedText>& fixed, const TextMetrics& m,
                                       double gap);

// Zone labels among the frame's texts: a label that would overprint a text on its right (the
// zone running past the right end, printed under "g") moves left of it; a label that then
// still touches another, or one of the texts, is left out, so that crowded zones are labelled
// every other one rather than printed over each other.
std::vector<PlacedText> settleZoneLabels(const std::vector<PlacedText>& labels,
                                         const std::vector<PlacedText>& fixed, const TextMetrics& m,
                                         double gap);

// A "####0.#" time text without its trailing decimal point.
QString timeLabelText(double seconds);

// Oven zones as the frame marks them.
struct ZoneTable {
    double speed = 0;             // conveyor speed, cm/min
    std::vector<double> lengthMm; // zone 1..n
};

struct ZoneMarks {
    std::vector<double> boundaryX; // lines from y 0 to 150
    std::vector<PlacedText> labels;
};

// Time (s) at which the checker leaves zone z (1-based), and at its middle.
double zoneEndTime(const ZoneTable& zones, int z);
double zoneMidTime(const ZoneTable& zones, int z);

// How a frame marks the zones in its time window.
//   Plain (live frame): every zone's boundary and its name over its middle, in black.
//   Windowed (whole-profile frame): only boundaries inside the axis range; the zone reaching
//   into the window from the left is named at the left axis, the zone running past the right
//   end near the right edge; ngFlags[z - 1] names zone z in red.
//   WindowedStrict (view window, and the page of a picture that marks none): the same with
//   strict range tests, so that no boundary stands on the window's start.
enum class ZoneRule { Plain, Windowed, WindowedStrict };

// The marks of the zones in the time window [start, end] (the axis runs on to 10 % past the
// end), their times moved back by `shift` seconds onto the view's axis. A speed of 0 or below
// marks nothing.
std::vector<DrawnZoneMark> zoneMarksIn(double start, double end, double shift,
                                       const ZoneTable& zones, ZoneRule rule,
                                       const std::vector<bool>& ngFlags = {});

// The marks on the picture in the view window.
ZoneMarks placeZoneMarks(const PlotGeometry& g, const ViewWindow& w,
                         const std::vector<DrawnZoneMark>& marks, ZoneRule rule);

ZoneMarks plainZoneMarks(const PlotGeometry& g, const ViewWindow& w, const ZoneTable& zones);
ZoneMarks windowedZoneMarks(const PlotGeometry& g, const ViewWindow& w, const ZoneTable& zones,
                            const std::vector<bool>& ngFlags, bool strict);

} // namespace graph
