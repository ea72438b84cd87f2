/*
 * Out-of-line parts of the curve mapping: per-view tables of pixel columns, and the grouping of
 * positions into runs that share a column.
 */
#include "graph/curve_mapping.h"

#include <algorithm>

namespace graph {

double windowValueY(const PlotGeometry& g, const ViewWindow& w, double v, double top,
                    double headroom) {
    return top + g.windowY(v, w, headroom);
}

std::vector<ColumnRun> columnRuns(const PositionPixels& columns, int first, int last) {
    std::vector<ColumnRun> runs;
    // Only neighbours merge: columns 10, 10, 11, 10 for positions 5..8 give runs {10, 5, 6}, {11,
    // 7, 7}, {10, 8, 8}.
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
        // Positions count from the curve's own start, so its first sample sits on the plot's left
        // edge.
        return pixelOf(wholeTwips(wholeProfileX(g, s - start, count)));
    });
}

PositionPixels windowColumns(const PlotGeometry& g, const SampleWindow& win, int first, int last,
                             Spread spread) {
    // The difference is taken in long long so that extreme window ends cannot overflow int.
    const long long span = (long long)win.last - win.first;
    if (spread == Spread::Steps)
        return PositionPixels(first, last, [&](int s) {
            return pixelOf(wholeTwips(windowStepX(g, s - win.first, span)));
        });
    return PositionPixels(
        first, last, [&](int s) { return pixelOf(wholeTwips(windowX(g, s - win.first, span))); });
}

} // namespace graph
