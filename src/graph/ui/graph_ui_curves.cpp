// The curves: how the samples of a channel become joined lines on the picture, in the
// whole-profile view, in a view window and for every shown set. Each painter turns the view's
// positions and values into pixels once (graph/curve_mapping) and hands a curve's points to
// graph/graph_curve, which keeps per pixel column only its first, lowest, highest and last point.
//
// A column whose samples all join on (valid, inside the window) is given as those four points
// at once: the rows fall as the values rise, so the lowest and highest rows are those of the
// highest and lowest values. Any other column goes sample by sample.

#include "graph/curve_mapping.h"
#include "graph/ui/graph_curve.h"
#include "graph/ui/graph_ui_parts.h"

#include <optional>

namespace graph::parts {

namespace {

void drawPath(PictureBox& p, CurvePath& path, const QColor& pen) {
    path.flushColumns(
        [&](const PixelColumn* columns, int count) { p.ColumnsPixels(columns, count, pen); });
}

// Lowest and highest of `count` values. A column mostly holds up to eight samples: those go
// through a loop of fixed length (the last value taken again where there are fewer).
template <class T> inline void extremes(const T* v, int count, int& lowest, int& highest) {
    int lo = v[0], hi = v[0];
    if (count <= 8) {
        for (int k = 1; k < 8; ++k) {
            const int x = v[std::min(k, count - 1)];
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    } else {
        for (int k = 1; k < count; ++k) {
            lo = std::min<int>(lo, v[k]);
            hi = std::max<int>(hi, v[k]);
        }
    }
    lowest = lo;
    highest = hi;
}

// The temperature window's clipping: a value below `low` rests on the bottom axis, one at or
// above `high` on the top edge; both lift the pen. Sample values are 16-bit, so the bounds are
// held as whole numbers just beyond that range.
struct WindowClip {
    int low = 0;
    int high = 0;
    int bottomRow = 0;
    WindowClip(double lowBound, double highBound, const PlotGeometry& g)
        : low(int(std::clamp(lowBound, -40000.0, 40000.0))),
          high(int(std::clamp(highBound, -40000.0, 40000.0))),
          bottomRow(px(nearestInt(g.plotBottomY()))) {}
};

} // namespace

void paintWholeProfileCurves(PictureBox& p, const WholeProfilePlan& plan) {
    p.ForeColor = Black;
    p.DrawWidth = 1;
    p.DrawStyle = PictureBox::Solid;
    p.DrawMode = PictureBox::CopyPen;
    if (!plan.set || plan.last < plan.first || plan.curves.empty())
        return;
    const PlotGeometry& g = plan.geometry;
    const PositionPixels columns =
        wholeProfileColumns(g, plan.first, plan.first, plan.last, plan.count);
    const std::vector<ColumnRun> runs = columnRuns(columns, plan.first, plan.last);
    CurvePath path; // each curve's points, emptied when it is drawn
    path.reserve(runs.size());
    auto rows = wholeProfileRows(g, plan.peak, false);
    auto raised = wholeProfileRows(g, plan.peak, true);
    const int zeroRow = px(g.SH * (10.0 / 11.0) * (1000.0 / 1060.0));
    // Temperatures are drawn wherever they lie. An acceleration curve is cut at the plot's edges
    // at the height it is drawn at, as in a view window and on the page.
    const ValueRange lifted = windowValueRange({0, 0, 0, float(plan.peak)}, true);
    const WindowClip cut(nearest(lifted.low), nearest(lifted.high), g);

    for (const ChannelCurve& curve : plan.curves) {
        p.ForeColor = curve.pen;
        const auto& samples = (*plan.set)[curve.channel].Samples;
        auto& rowOf = curve.acceleration ? raised : rows;
        const bool endsAtNoSample = curve.channel > plan.tempChannels;
        const bool cutAtEdges = curve.acceleration && plan.peak > 0;
        // One sample: false when the curve ends there.
        auto sample = [&](int s, int x) {
            const int v = samples[s];
            if (endsAtNoSample && v == SampleNone)
                return false;
            if (cutAtEdges && v < SampleInvalidMin && (v < cut.low || v >= cut.high)) {
                path.moveTo(x, v < cut.low ? cut.bottomRow : 0);
                return true;
            }
            if (s == plan.first || v == 0 || v >= SampleInvalidMin) {
                // An invalid sample lifts the pen onto its own position; 0 is a valid
                // acceleration, and an acceleration curve starting at 0 starts on its zero line.
                if (s == plan.first && v == 0)
                    path.moveTo(x, zeroRow);
                else if (v == 0 && curve.acceleration)
                    path.lineTo(x, rowOf(v));
                else
                    path.moveTo(x, rowOf(v));
            } else {
                path.lineTo(x, rowOf(v));
            }
            return true;
        };
        for (const ColumnRun& c : runs) {
            const int16_t* v = &samples[c.first];
            const int n = c.last - c.first + 1;
            int lo = 0, hi = 0;
            extremes(v, n, lo, hi);
            if (c.first > plan.first && (lo > 0 || hi < 0) && hi < SampleInvalidMin &&
                (!cutAtEdges || (lo >= cut.low && hi < cut.high))) {
                path.columnTo(c.x, rowOf(v[0]), rowOf(hi), rowOf(lo), rowOf(v[n - 1]));
                continue;
            }
            bool going = true;
            for (int s = c.first; s <= c.last && going; ++s)
                going = sample(s, c.x);
            if (!going)
                break;
        }
        drawPath(p, path, curve.pen);
    }
}

void paintViewCurves(PictureBox& p, const ViewPlan& plan) {
    p.DrawWidth = 1;
    p.DrawStyle = PictureBox::Solid;
    p.ForeColor = Black;
    const SampleWindow& win = plan.window;
    if (!plan.set || win.last <= win.first)
        return;
    // Before time 0 there is no sample: the curves start at position 0. Position s plots sample
    // s + 1, the last within the record.
    const int begin = std::max(win.first, 0);
    const int end = std::min({win.last, plan.recordLength, LastSample - 1});
    if (end < begin || plan.curves.empty())
        return;
    const PlotGeometry& g = plan.geometry;
    const ViewWindow& w = plan.view;
    const PositionPixels columns = windowColumns(g, win, begin, end, Spread::Proportional);
    const std::vector<ColumnRun> runs = columnRuns(columns, begin, end);
    CurvePath path;
    path.reserve(runs.size());
    const float top = float(w.tempMin + (double(w.tempMax) - w.tempMin) * 1.1);
    const WindowClip clip(nearest(w.tempMin), nearest(top), g);
    auto rows = windowRows(g, w, clip.low, clip.high, false);

    for (const ChannelCurve& curve : plan.curves) {
        p.ForeColor = curve.pen;
        const auto& samples = (*plan.set)[curve.channel].Samples;
        for (const ColumnRun& c : runs) {
            const int16_t* v = &samples[c.first + 1];
            const int n = c.last - c.first + 1;
            int lo = 0, hi = 0;
            extremes(v, n, lo, hi);
            if (path.started() && lo >= clip.low && hi < clip.high && hi < SampleInvalidMin) {
                path.columnTo(c.x, rows(v[0]), rows(hi), rows(lo), rows(v[n - 1]));
                continue;
            }
            bool going = true;
            for (int k = 0; k < n && going; ++k) {
                if (v[k] >= SampleInvalidMin)
                    going = false;
                else if (v[k] < clip.low)
                    path.moveTo(c.x, clip.bottomRow);
                else if (v[k] >= clip.high)
                    path.moveTo(c.x, 0);
                else if (!path.started())
                    path.moveTo(c.x, rows(v[k]));
                else
                    path.lineTo(c.x, rows(v[k]));
            }
            if (!going)
                break;
        }
        drawPath(p, path, curve.pen);
    }
}

void paintShownSets(PictureBox& p, const ShownSetsPlan& plan) {
    p.DrawWidth = 1;
    p.ForeColor = Black;
    const PlotGeometry& g = plan.geometry;
    const ViewWindow& w = plan.view;
    const ValueRange plain = windowValueRange(w, false);
    const ValueRange lifted = windowValueRange(w, true);
    const WindowClip clip(nearest(plain.low), nearest(plain.high), g);
    const WindowClip raisedClip(nearest(lifted.low), nearest(lifted.high), g);
    // A band set's envelope is not clipped: its values may lie anywhere.
    auto rows = windowRows(g, w, clip.low, clip.high, false);
    auto raised = windowRows(g, w, raisedClip.low, raisedClip.high, true);
    const int zeroRow = px(int(nearest(g.SH * (10.0 / 11.0) * (1000.0 / 1060.0))));

    // Sets of one window (all of them unless their start alignments differ) share their columns.
    std::optional<SampleWindow> columnsFor;
    PositionPixels columns;
    std::vector<int> envelope;
    CurvePath path;
    for (const ShownSet& set : plan.sets) {
        const SampleWindow& win = set.window;
        if (!set.set || win.last <= win.first || set.curves.empty())
            continue;
        // Position s plots sample s + 1; the last position of the window is not drawn.
        const int begin = std::max(win.first, 0);
        const int end = std::min({win.last - 1, plan.recordLength, LastSample - 1});
        if (end < begin)
            continue;
        if (!columnsFor || columnsFor->first != win.first || columnsFor->last != win.last) {
            columns =
                windowColumns(g, win, begin, std::min(win.last - 1, LastSample - 1), Spread::Steps);
            columnsFor = win;
        }
        const std::vector<ColumnRun> runs = columnRuns(columns, begin, end);
        path.reserve(runs.size());
        // Every temperature channel of a band set plots the same envelope: the highest valid
        // sample of the set's temperature channels (High), or the lowest above 0 (Low).
        const bool band = set.band != ShownSet::Band::None;
        if (band) {
            envelope.assign(size_t(end - begin + 1), 0);
            const bool high = set.band == ShownSet::Band::High;
            for (int s = begin; s <= end; ++s) {
                int e = high ? 0 : SampleNone;
                for (int c = 1; c <= plan.tempChannels; ++c) {
                    const int v = (*set.set)[c].Samples[s + 1];
                    if (high ? (v < SampleInvalidMin && v > e) : (v > 0 && v < e))
                        e = v;
                }
                envelope[size_t(s - begin)] = e;
            }
        }
        for (const ChannelCurve& curve : set.curves) {
            p.ForeColor = curve.pen;
            const auto& samples = (*set.set)[curve.channel].Samples;
            const bool banded = band && !curve.acceleration;
            const bool lift = curve.acceleration && plan.raiseAcceleration;
            const WindowClip& cut = lift ? raisedClip : clip;
            auto& rowOf = lift ? raised : rows;
            for (const ColumnRun& c : runs) {
                const int16_t* v = &samples[c.first + 1];
                const int n = c.last - c.first + 1;
                int lo = 0, hi = 0;
                extremes(v, n, lo, hi);
                // Raised acceleration of 0 g has a row of its own.
                const bool joined = path.started() && lo >= cut.low && hi < cut.high &&
                                    hi < SampleInvalidMin && (!lift || lo > 0 || hi < 0);
                if (joined && banded) {
                    const int* e = &envelope[size_t(c.first - begin)];
                    int elo = 0, ehi = 0;
                    extremes(e, n, elo, ehi);
                    path.columnTo(c.x, rowOf(e[0]), rowOf(ehi), rowOf(elo), rowOf(e[n - 1]));
                    continue;
                }
                if (joined) {
                    path.columnTo(c.x, rowOf(v[0]), rowOf(hi), rowOf(lo), rowOf(v[n - 1]));
                    continue;
                }
                bool going = true;
                for (int k = 0; k < n && going; ++k) {
                    const int value = v[k];
                    if (value >= SampleInvalidMin) {
                        going = false;
                        continue;
                    }
                    int y;
                    bool move = !path.started();
                    if (value < cut.low) {
                        y = cut.bottomRow;
                        move = true;
                    } else if (value >= cut.high) {
                        y = 0;
                        move = true;
                    } else if (banded) {
                        y = rowOf(envelope[size_t(c.first + k - begin)]);
                    } else if (lift && value == 0) {
                        y = zeroRow;
                    } else {
                        y = rowOf(value);
                    }
                    if (move)
                        path.moveTo(c.x, y);
                    else
                        path.lineTo(c.x, y);
                }
                if (!going)
                    break;
            }
            drawPath(p, path, curve.pen);
        }
    }
}

} // namespace graph::parts
