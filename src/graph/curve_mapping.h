#pragma once
// Where the samples of a profile curve land on the plot. Every painter of curves (the
// whole-profile view's active set, the view window's active set, the curves of every shown set)
// and the printed graph place a sample with these functions: x by its position in the view, y
// by its value, in the units of their own surface (twips on the screen) before any rounding.
//
// A redraw maps a few thousand positions and values but a couple of hundred thousand samples,
// so the screen painters turn each position and each value into a pixel once per view and look
// the pixels up after (PositionPixels, ValuePixels): the same arithmetic and the same rounding,
// done once instead of for every sample of every curve.

#include "graph/graph_geometry.h"
#include "graph/graph_scale.h"
#include "model/profile_store.h"

#include <algorithm>
#include <vector>

namespace graph {

// x of the sample i positions after the first of the whole-profile view, whose `count` samples
// fill ten elevenths of the plot.
inline double wholeProfileX(const PlotGeometry& g, long long i, int count) {
    return g.plotLeftX() + double(i) * (g.plotWidth() * (10.0 / 11.0) / count);
}
// x of position i of a view window of `span` positions: at i / span of the plot's width.
inline double windowX(const PlotGeometry& g, long long i, long long span) {
    return g.plotLeftX() + double(i) / double(span) * g.plotWidth();
}
// The same window as `span` equal steps across the plot's width, as the shown sets' curves
// place their positions. It differs from windowX only in the last bit of a few positions, which
// can fall on either side of a rounding; each painter keeps its own so that its pictures stay
// as they always were.
inline double windowStepX(const PlotGeometry& g, long long i, long long span) {
    return g.plotLeftX() + double(i) * (g.plotWidth() / double(span));
}
// y of a value in a view window (PlotGeometry::windowY) on a surface whose plot starts `top`
// below its top edge; `headroom` is the share of the window above its own top that the plot
// shows (1.1 for temperatures, 1.0 for a curve raised by one major division).
double windowValueY(const PlotGeometry& g, const ViewWindow& w, double v, double top,
                    double headroom);

// The values a curve shows inside a view window: from `low` up to, not including, `high`. A
// value below rests on the bottom axis and one at or above on the top edge, the pen lifted. A
// raised curve (acceleration, one major division higher) is cut where its own height meets the
// edges, a tenth of the window lower than a temperature: a small negative acceleration is on
// the plot, not below it. The screen rounds both bounds to whole values, the page likewise.
struct ValueRange {
    double low = 0;
    double high = 0;
};
inline ValueRange windowValueRange(const ViewWindow& w, bool raised) {
    const double span = double(w.tempMax) - double(w.tempMin);
    const double top = w.tempMin + span * 11 / 10;
    if (!raised)
        return {w.tempMin, top};
    return {w.tempMin - span / 10, top - span / 10};
}

// Whole twips of a position on the screen: nearest, halves to even, held within the range of a
// whole number.
inline int wholeTwips(double v) {
    const double r = nearest(v);
    return int(r < -2.0e9 ? -2.0e9 : r > 2.0e9 ? 2.0e9 : r);
}
// The pixel of a whole number of twips, as PictureBox::toPixel gives it. Fifteen twips make a
// pixel, and since fifteen is odd a whole number never lies halfway: the rounding is a division.
inline int pixelOf(int twips) {
    const long long t = twips;
    const long long q = t >= 0 ? (t + 7) / 15 : -((7 - t) / 15);
    constexpr long long Far = 1 << 24; // PictureBox::toPixel's bound
    return int(q > Far ? Far : q < -Far ? -Far : q);
}

// The pixel columns of the sample positions first..last of one view.
class PositionPixels {
  public:
    PositionPixels() = default;
    // column(s) gives the pixel column of position s.
    template <class Column> PositionPixels(int first, int last, Column&& column) : first_(first) {
        if (last < first)
            return;
        pixels_.resize(size_t(last - first) + 1);
        for (int s = first; s <= last; ++s)
            pixels_[size_t(s - first)] = column(s);
    }
    int operator[](int s) const { return pixels_[size_t(s - first_)]; }
    bool empty() const { return pixels_.empty(); }

  private:
    int first_ = 0;
    std::vector<int> pixels_;
};

// Runs of consecutive positions that land on one pixel column, in order: the unit in which a
// curve is drawn (graph/graph_curve keeps a column's first, lowest, highest and last point).
struct ColumnRun {
    int x = 0;
    int first = 0; // positions
    int last = 0;
};
std::vector<ColumnRun> columnRuns(const PositionPixels& columns, int first, int last);

// The pixel rows of sample values in one view, each worked out the first time it is met (a
// curve meets a few thousand of the values a view could show). Values from `lowest` to
// `highest` are kept; others are worked out whenever they come. A row falls as the value rises
// (it never rises).
template <class Row> class ValuePixels {
  public:
    ValuePixels(int lowest, int highest, Row row) : lowest_(lowest), row_(std::move(row)) {
        if (highest >= lowest)
            rows_.assign(size_t(std::min<long long>((long long)highest - lowest + 1, 1 << 17)),
                         Unknown);
    }
    int operator()(int v) {
        const long long k = (long long)v - lowest_;
        if (k < 0 || k >= (long long)rows_.size())
            return row_(v);
        int& r = rows_[size_t(k)];
        if (r == Unknown)
            r = row_(v);
        return r;
    }

  private:
    static constexpr int Unknown = -2147483647 - 1;
    int lowest_ = 0;
    std::vector<int> rows_;
    Row row_;
};

// The screen's pixels of the three curve painters.
//
// Whole-profile view: position s of the curve starting at sample `start`, on `count` samples;
// rows on the full-scale mapping of `peak` (tenths), raised curves (acceleration) one major
// division higher, rounded to whole twips before and after.
PositionPixels wholeProfileColumns(const PlotGeometry& g, int start, int first, int last,
                                   int count);
inline auto wholeProfileRows(const PlotGeometry& g, double peak, bool raised) {
    // The whole-profile view clips nothing: every raw value may come up.
    return ValuePixels(0, SampleNone, [g, peak, raised](int v) {
        const int y = wholeTwips(g.fullScaleY(v, peak));
        return pixelOf(raised ? wholeTwips(y - g.accelShift()) : y);
    });
}
// View window: position s of the sample window `win`, spread over the plot's width in
// proportion (the active set) or in equal steps (the shown sets); rows of the values from
// `low` to below `high` (the clipping bounds), raised as above.
enum class Spread { Proportional, Steps };
PositionPixels windowColumns(const PlotGeometry& g, const SampleWindow& win, int first, int last,
                             Spread spread);
inline auto windowRows(const PlotGeometry& g, const ViewWindow& w, int low, int high, bool raised) {
    return ValuePixels(std::max(low, -32768), std::min(high - 1, 32767), [g, w, raised](int v) {
        const int y = wholeTwips(g.windowY(v, w));
        return pixelOf(raised ? wholeTwips(y - g.accelShift()) : y);
    });
}

} // namespace graph
