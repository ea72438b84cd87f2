#include "graph/curve_mapping.h"

#include "model/profile_store.h"

#include <algorithm>

namespace graph {

double windowValueY(const PlotGeometry& g, const ViewWindow& w, double v, double top,
                    double headroom) {
    return top + g.windowY(v, w, headroom);
}

std::vector<ColumnRun> columnRuns(const PositionPixels& columns, int first, int last) {
    std::vector<ColumnRun> runs;
    for (int s = first; s <= last; ++s) {
        const int x = columns[s];
        if (runs.empty() || runs.back().x != x)
            runs.push_back({x, s, s});
        else
            runs.back().last = s;
    }
    return runs;
}

PositionPixels wholeProfileColumns(const PlotGeometry& g, int start, int first, int last,
                                   int count) {
    return PositionPixels(first, last, [&](int s) {
        return pixelOf(wholeTwips(wholeProfileX(g, s - start, count)));
    });
}

ValuePixels wholeProfileRows(const PlotGeometry& g, double peak, bool raised) {
    // The whole-profile view clips nothing: every raw value may come up.
    if (raised)
        return ValuePixels(0, SampleNone, [g, peak](int v) {
            return pixelOf(wholeTwips(wholeTwips(g.fullScaleY(v, peak)) - g.accelShift()));
        });
    return ValuePixels(0, SampleNone,
                       [g, peak](int v) { return pixelOf(wholeTwips(g.fullScaleY(v, peak))); });
}

PositionPixels windowColumns(const PlotGeometry& g, const SampleWindow& win, int first, int last,
                             Spread spread) {
    const long long span = (long long)win.last - win.first;
    if (spread == Spread::Steps)
        return PositionPixels(first, last, [&](int s) {
            return pixelOf(wholeTwips(windowStepX(g, s - win.first, span)));
        });
    return PositionPixels(
        first, last, [&](int s) { return pixelOf(wholeTwips(windowX(g, s - win.first, span))); });
}

ValuePixels windowRows(const PlotGeometry& g, const ViewWindow& w, int low, int high, bool raised) {
    const int lowest = std::max(low, -32768), highest = std::min(high - 1, 32767);
    if (raised)
        return ValuePixels(lowest, highest, [g, w](int v) {
            return pixelOf(wholeTwips(wholeTwips(g.windowY(v, w)) - g.accelShift()));
        });
    return ValuePixels(lowest, highest,
                       [g, w](int v) { return pixelOf(wholeTwips(g.windowY(v, w))); });
}

} // namespace graph
