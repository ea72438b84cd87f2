// The pixels the curve painters look up against the pixels worked out sample by sample as the
// painters always did: every position of every sample window and every 16-bit sample value, for
// every sampling code and for the windows the graph shows (whole profile at each full scale,
// each zoom level in and out, scroll steps, typed windows), at several picture sizes.

#include "graph/curve_mapping.h"
#include "graph/graph_scale.h"
#include "platform/ui/picture_box.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace graph;

namespace {

// Sample by sample, as the painters worked each out.
int twips(double v) {
    return int(std::clamp(nearest(v), -2.0e9, 2.0e9));
}
int pixel(double v) {
    return PictureBox::toPixel(v);
}
int wholeColumn(const PlotGeometry& g, int s, int first, int count) {
    const double xScale = g.plotWidth() * (10.0 / 11.0) / count;
    return pixel(twips(g.plotLeftX() + (s - first) * xScale));
}
int wholeRow(const PlotGeometry& g, int v, double peak, bool raised) {
    int y = twips(g.fullScaleY(v, peak));
    if (raised)
        y = twips(y - g.accelShift());
    return pixel(y);
}
int viewColumn(const PlotGeometry& g, int s, const SampleWindow& win) {
    return pixel(
        twips(g.plotLeftX() + double(s - win.first) / (win.last - win.first) * g.plotWidth()));
}
int shownColumn(const PlotGeometry& g, int s, const SampleWindow& win) {
    const double xScale = g.plotWidth() / (win.last - win.first);
    return pixel(twips(g.plotLeftX() + (s - win.first) * xScale));
}
int windowRow(const PlotGeometry& g, int v, const ViewWindow& w, bool raised) {
    return pixel(raised ? twips(twips(g.windowY(v, w)) - g.accelShift()) : twips(g.windowY(v, w)));
}

const double Intervals[] = {0.1, 0.2, 0.5, 1, 2, 5, 10}; // sampling codes 0..6
const std::vector<PlotGeometry> Pictures = {
    {1300 * 15.0, 520 * 15.0}, // the benchmark's and the graph tests' picture
    {1000 * 15.0, 400 * 15.0},
    {400 * 15.0, 200 * 15.0}, // the smallest the window allows
    {1917 * 15.0, 733 * 15.0},
};

// The windows the graph shows for a profile of `count` samples at interval d.
std::vector<ViewWindow> windowsOf(double d, int count) {
    std::vector<ViewWindow> out;
    const float total = float(count * d);
    for (float full : {500.0f, 1000.0f, 2000.0f, 3000.0f, 4000.0f, 5000.0f})
        out.push_back({0, total, 0, full});
    // Zoom levels in and back out around points of the graph tests.
    const double points[][2] = {{0.3, 1500}, {0.1, 1600}, {0.75, 2200}, {0.02, 300}};
    for (const auto& p : points) {
        ViewWindow w{0, total, 0, 3000};
        std::vector<ViewWindow> in;
        for (int level = 1; level <= 5 && !zoomInRefused(double(w.tempMax) - w.tempMin); ++level) {
            w = zoomWindow(w, p[0] * total, p[1], true, total);
            in.push_back(w);
            out.push_back(w);
        }
        for (int level = 0; level < int(in.size()); ++level) {
            w = zoomWindow(w, p[0] * total, p[1], false, total);
            out.push_back(w);
        }
        // Scroll steps of the deepest window.
        if (!in.empty()) {
            const ViewWindow deep = in.back();
            const ScrollSetting h = timeScrollRange(deep, count, d);
            if (const auto moved = timeScrollMove(deep, h.value + 3 * h.smallChange, h.value,
                                                  h.smallChange, count, d))
                out.push_back(*moved);
            const ScrollSetting v = tempScrollRange(deep, 3000);
            if (const auto moved =
                    tempScrollMove(deep, v.value - 2 * v.smallChange, v.value, v.smallChange, 3000))
                out.push_back(*moved);
        }
    }
    // Typed windows of the graph tests.
    for (const ViewWindow& w :
         {ViewWindow{-50, 50, 1000, 2000}, ViewWindow{100, 200, 1000, 2000},
          ViewWindow{0, 1e6f, -32767, 32767}, ViewWindow{-1e6f, 100, 0, 3000},
          ViewWindow{-50, 350, 0, 1000}, ViewWindow{2000, 2000.5f, 2300, 2310},
          ViewWindow{3900, 4500, -200, 400}})
        out.push_back(w);
    return out;
}

} // namespace

TEST(CurveMapping, PixelOfWholeTwipsIsThePicturesPixel) {
    for (int t = -3000000; t <= 3000000; ++t)
        ASSERT_EQ(pixelOf(t), PictureBox::toPixel(t)) << t;
    for (int t : {-2000000000, -1999999999, -251658247, -251658232, 251658232, 251658247,
                  1999999999, 2000000000})
        EXPECT_EQ(pixelOf(t), PictureBox::toPixel(t)) << t;
}

TEST(CurveMapping, WholeProfileViewMapsAsSampleBySample) {
    for (const PlotGeometry& g : Pictures) {
        for (int count : {500, 1000, 2000, 3001, 4000, 6000, 7900, 8000}) {
            for (int offset : {0, 94, 200}) {
                const int first = offset + 1, last = std::min(offset + count, LastSample);
                const PositionPixels columns = wholeProfileColumns(g, first, first, last, count);
                for (int s = first; s <= last; ++s)
                    ASSERT_EQ(columns[s], wholeColumn(g, s, first, count)) << count << " " << s;
            }
        }
        for (double peak : {0.0, 500.0, 1000.0, 2000.0, 3000.0, 4000.0, 5000.0}) {
            for (bool raised : {false, true}) {
                auto rows = wholeProfileRows(g, peak, raised);
                for (int v = -32768; v <= 32767; ++v)
                    ASSERT_EQ(rows(v), wholeRow(g, v, peak, raised)) << peak << " " << v;
            }
        }
    }
}

TEST(CurveMapping, ViewWindowsMapAsSampleBySampleForEverySamplingCode) {
    for (const PlotGeometry& g : Pictures) {
        for (int code = 0; code <= 6; ++code) {
            const double d = Intervals[code];
            for (int count : {4000, 8000}) {
                for (const ViewWindow& w : windowsOf(d, count)) {
                    for (int offset : {0, 37}) {
                        const SampleWindow win = sampleWindow(w, d, offset);
                        if (win.last <= win.first)
                            continue;
                        const int first = std::max(win.first, 0);
                        const int last = std::min(win.last, LastSample - 1);
                        if (last < first)
                            continue;
                        const PositionPixels view =
                            windowColumns(g, win, first, last, Spread::Proportional);
                        const PositionPixels shown =
                            windowColumns(g, win, first, last, Spread::Steps);
                        for (int s = first; s <= last; ++s) {
                            ASSERT_EQ(view[s], viewColumn(g, s, win)) << code << " " << s;
                            ASSERT_EQ(shown[s], shownColumn(g, s, win)) << code << " " << s;
                        }
                    }
                }
            }
        }
        // Rows depend on the window only.
        for (const ViewWindow& w : windowsOf(0.5, 8000)) {
            const double top = w.tempMin + (double(w.tempMax) - w.tempMin) * 11 / 10;
            const int low = int(std::clamp(nearest(w.tempMin), -40000.0, 40000.0));
            const int high = int(std::clamp(nearest(top), -40000.0, 40000.0));
            for (bool raised : {false, true}) {
                auto rows = windowRows(g, w, low, high, raised);
                for (int v = -32768; v <= 32767; ++v)
                    ASSERT_EQ(rows(v), windowRow(g, v, w, raised)) << v;
            }
        }
    }
}

// The printed graph places its curves with the same mapping: without rounding, below its own
// top edge, a raised curve with one major division less headroom. The page's plot spans its
// full width, as its axes do.
TEST(CurveMapping, PrintedValueLiesWhereThePlotPutsIt) {
    const PlotGeometry page{9000, 4000, 0};
    const ViewWindow w{0, 400, 0, 3000};
    const double T = 2500;
    for (int v : {-100, 0, 1234, 3000, 3300, 3499}) {
        EXPECT_DOUBLE_EQ(windowValueY(page, w, v, T, 1.1), T + page.windowY(v, w));
        EXPECT_NEAR(windowValueY(page, w, v, T, 1.0),
                    T + (3000.0 - v) / 3000 * page.SH * (40.0 / 44) * (1000.0 / 1060), 1e-9);
    }
    EXPECT_NEAR(windowX(page, 0, 800), page.plotLeftX(), 1e-9);
    EXPECT_NEAR(windowX(page, 800, 800), page.SW, 1e-9);
}

TEST(CurveMapping, NearestRoundsAsTheDefaultRoundingDoes) {
    auto same = [](double v) {
        const double got = nearest(v), want = std::nearbyint(v);
        return (std::isnan(got) && std::isnan(want)) ||
               (got == want && std::signbit(got) == std::signbit(want));
    };
    for (double v : {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 0.49999999999999994, -0.3, 1e15 + 0.5,
                     2251799813685247.5, 2251799813685248.0, -2251799813685249.0, 1e300, -1e300,
                     std::nan(""), HUGE_VAL, -HUGE_VAL})
        EXPECT_TRUE(same(v)) << v;
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> wide(-1e7, 1e7);
    for (int i = 0; i < 1000000; ++i) {
        const double v = wide(rng);
        ASSERT_TRUE(same(v)) << v;
        ASSERT_TRUE(same(std::floor(v) + 0.5)) << v;
    }
}
