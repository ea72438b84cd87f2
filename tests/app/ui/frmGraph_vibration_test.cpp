// The vibration pair on the screen and on the page: where its curves stand and where they are cut.
// A vibration curve of the whole-profile frame lies one major division higher than a temperature
// of the same number, so a small negative acceleration is on the plot; a view window draws every
// set's vibration on its own mapping, as its g scale labels it. The page draws the screen's curves
// at the same heights.

#include "app/ui/frmGraph.h"
#include "graph/graph_geometry.h"
#include "graph/ui/graph_ui.h"
#include "model/app_state.h"
#include "model/device_models.h"
#include "model/profile_store.h"
#include "platform/palette.h"
#include "platform/ui/palette_qt.h"
#include "platform/ui/picture_box.h"
#include "report/print_page.h"
#include "report/report_sections.h"
#include "support/reflow_run.h"
#include "support/test_state.h"
#include "support/ui/printed_page.h"
#include "support/ui/started_graph.h"

#include <QImage>
#include <QRectF>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

const QString kExample =
    QStringLiteral(RURODERU_SOURCE_DIR "/examples/EXAMPLE_K42HXZ_PCB_Ref_241215_1030.qpx");

// Colours no other curve, grid or text of the picture uses: rows 1 (the file) and 2 (Cur Tavo),
// lines 9 (X-v) and 10 (Z-v).
Rgb vibrationColour(int row, int line) {
    return Rgb(7, uint8_t(10 * row + line), 201);
}

void colourVibrationLines(AppState& s) {
    for (int row : {1, 2})
        for (int line : {9, 10})
            s.Options.CurveColor(row, line) = RgbToRecord(vibrationColour(row, line));
}

// Where a curve stands, as shares of the graph's height from its top: the highest and lowest
// points and the mean of all of them.
struct Extent {
    double top = 1e9, bottom = -1e9, sum = 0;
    int count = 0;
    void add(double f) {
        top = std::min(top, f);
        bottom = std::max(bottom, f);
        sum += f;
        ++count;
    }
    double mean() const { return count ? sum / count : 0; }
};

// The pixels of a colour on the screen's picture.
Extent onScreen(frmGraph& g, const Rgb& colour) {
    const QImage img = g.graph->picGraph->image().convertToFormat(QImage::Format_RGB32);
    const QRgb want = qRgb(colour.r, colour.g, colour.b);
    Extent e;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xffffff) == (want & 0xffffff))
                e.add((y + 0.5) / img.height());
    return e;
}

// The points of the lines of a colour on the page's graph.
Extent onPage(const report::RecordingPage& page, const AppState& s, const Rgb& colour) {
    const double T = s.Report.PrintGraphTop, H = s.Report.PrintGraphHeight;
    Extent e;
    for (const report::PageItem& l : page.lines())
        if (l.color == colour && l.y1 >= T - 1 && l.y2 >= T - 1) { // the legend's above
            e.add((l.y1 - T) / H);
            e.add((l.y2 - T) / H);
        }
    return e;
}

// The share of the graph's height of the time axis.
constexpr double kAxis = 1000.0 / 1060;

// The screen's pixel rows and the page's points of one curve reach as high and as low, within a
// pixel or two.
void expectSameHeights(const Extent& screen, const Extent& page, const char* what) {
    ASSERT_GT(screen.count, 50) << what;
    ASSERT_GT(page.count, 50) << what;
    EXPECT_NEAR(page.top, screen.top, 0.008) << what;
    EXPECT_NEAR(page.bottom, screen.bottom, 0.008) << what;
}

void typeWindow(frmGraph& g, const char* t0, const char* t1, const char* v0, const char* v1) {
    g.graph->txtSecStart->setText(QString::fromLatin1(t0));
    g.graph->txtSecEnd->setText(QString::fromLatin1(t1));
    g.graph->txtTempStart->setText(QString::fromLatin1(v0));
    g.graph->txtTempEnd->setText(QString::fromLatin1(v1));
    g.graph->sscmdReDisplay_Click();
}

// The reference run of the K42HXZ (WriteReflowRun), its temperatures scaled by `scale`, its X-v
// at 0.15 g and Z-v at 0.40 g but for spells far beyond any plot, raw +3000 and -3000 (+1.00 g
// and -1.00 g).
QString writeFarVibration(TestState& t, double scale) {
    const QString path = WriteReflowRun(t, ModelK42HXZ, ModelK42HXZ);
    auto set = std::make_unique<ProfileSet>();
    EXPECT_TRUE(ReadProfileDataFile(path, *set, 8).ok);
    for (int i = 1; i <= 1000; ++i) {
        for (int ch = 1; ch <= 6; ++ch) {
            auto& v = set->Channels[ch].Samples[i];
            v = int16_t(std::lround(v * scale));
        }
        if ((i >= 100 && i < 120) || (i >= 200 && i < 220))
            set->Channels[7].Samples[i] = int16_t(i < 120 ? 3000 : -3000);
        if ((i >= 150 && i < 170) || (i >= 250 && i < 270))
            set->Channels[8].Samples[i] = int16_t(i < 170 ? -3000 : 3000);
    }
    EXPECT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
    return path;
}

} // namespace

// X-v and Z-v far beyond the plot, raw +3000 and -3000, in the whole-profile frame of a 200 'C
// and of a 300 'C scale: the screen and the page cut both at the plot's edges at the height they
// are drawn at, so nothing of them stands below the time axis, nor on the page above the graph's
// top edge. The suite's runs held small accelerations alone, which never reach the edges, and no
// test guarded the cut.
TEST(VibrationCurves, ValuesFarBeyondThePlotAreCutAtItsEdgesOnTheScreenAndThePage) {
    struct Row {
        const char* name;
        double scale; // of the run's temperatures, which peak at 230 'C
        float fullScale;
    };
    const Row rows[] = {{"200 'C scale", 0.8, 2000}, {"300 'C scale", 1, 3000}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TestState t;
        AppState& s = t.s();
        auto g = StartedGraphWindow(t);
        t.dialogs->answerFile(writeFarVibration(t, r.scale));
        g->mnuFileOpen_Click();
        ASSERT_TRUE(s.ProfileLoaded);
        colourVibrationLines(s);
        g->OptTempZone->click();
        g->graph->DrawFullProfileGraph();
        g->graph->DrawProfileCurves();
        ASSERT_EQ(s.Graph.FullScaleTemp, r.fullScale);

        // The screen: rows below the time axis, and columns either side of the plot.
        const PictureBox& pic = *g->graph->picGraph;
        const graph::PlotGeometry plot{pic.ScaleWidth(), pic.ScaleHeight()};
        const int axisRow = PictureBox::toPixel(plot.plotBottomY());
        const int left = PictureBox::toPixel(plot.plotLeftX()),
                  right = PictureBox::toPixel(plot.plotRightX());
        const QImage img = pic.image().convertToFormat(QImage::Format_RGB32);
        // The page: the graph's box; the legend's samples of the lines stand above it.
        const auto page = PrintedPage(*g, s);
        const double T = s.Report.PrintGraphTop, H = s.Report.PrintGraphHeight;
        const double W = s.Report.PrintGraphWidth, bottom = T + H * 1000 / 1060;
        for (int line : {9, 10}) {
            SCOPED_TRACE(line == 9 ? "X-v" : "Z-v");
            const Rgb c = vibrationColour(1, line);
            const QRgb want = qRgb(c.r, c.g, c.b) & 0xffffff;
            int inside = 0, outside = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if ((img.pixel(x, y) & 0xffffff) == want)
                        ++((y > axisRow + 1 || x < left - 1 || x > right + 1) ? outside : inside);
            EXPECT_GT(inside, 100);
            EXPECT_EQ(outside, 0);

            int drawn = 0, beyond = 0;
            for (const report::PageItem& l : page->lines()) {
                if (l.color != c)
                    continue;
                const bool legendSample = l.y1 == l.y2 && l.y1 < T &&
                                          std::abs(l.x2 - l.x1 - page->ScaleWidth() / 20) < 1;
                if (legendSample)
                    continue;
                ++drawn;
                for (double y : {l.y1, l.y2})
                    if (y < T - 1 || y > bottom + 1)
                        ++beyond;
                for (double x : {l.x1, l.x2})
                    if (x < W * 40 / 1040 - 1 || x > W + 1)
                        ++beyond;
            }
            EXPECT_GT(drawn, 50);
            EXPECT_EQ(beyond, 0);
        }
    }
}

// The example run's X-v and Z-v hold small values either side of 0 (-52..44, some -0.017 to
// 0.015 g): on the screen a ripple around the 0.0 g line, and on the page the same. The page once
// took a value below the window's lowest temperature as below the plot and dropped the pen to the
// time axis every few seconds; so did the screen for a Cur Tavo set drawn over the frame.
TEST(VibrationCurves, SmallNegativeValuesStayOnTheZeroLineOnTheScreenAndThePage) {
    TestState t;
    AppState& s = t.s();
    auto g = StartedGraphWindow(t);
    t.dialogs->answerFile(kExample);
    g->mnuFileOpen_Click();
    ASSERT_TRUE(s.ProfileLoaded);
    int lowest = 0;
    for (int ch : {7, 8})
        for (int i = 1; i <= 720; ++i)
            lowest = std::min<int>(lowest, s.Store.at(1, ch).Samples[i]);
    ASSERT_LT(lowest, -20); // the fixture holds small negative accelerations
    ASSERT_GT(lowest, -100);
    colourVibrationLines(s);
    g->OptTempZone->click();
    g->graph->DrawFullProfileGraph();
    g->graph->DrawProfileCurves();

    // The 0.0 g line: one major division above the time axis.
    const double zero = kAxis * 10 / 11;
    for (int line : {9, 10}) {
        const Extent screen = onScreen(*g, vibrationColour(1, line));
        const Extent page = onPage(*PrintedPage(*g, s), s, vibrationColour(1, line));
        expectSameHeights(screen, page, line == 9 ? "X-v" : "Z-v");
        EXPECT_LT(page.bottom, zero + 0.03) << line; // nowhere near the time axis
        EXPECT_GT(page.top, zero - 0.03) << line;
    }

    // The same run as a Cur Tavo set drawn over an empty frame.
    s.Store[2] = s.Store[1];
    s.SlotFileName[2] = kExample;
    s.ShownSlotMask = QStringLiteral("010000000");
    g->graph->DrawFullProfileGraph();
    g->graph->DrawProfileCurves();
    for (int line : {9, 10}) {
        const Extent screen = onScreen(*g, vibrationColour(2, line));
        const Extent page = onPage(*PrintedPage(*g, s), s, vibrationColour(2, line));
        expectSameHeights(screen, page, line == 9 ? "Cur Tavo X-v" : "Cur Tavo Z-v");
        EXPECT_LT(screen.bottom, zero + 0.03) << line;
        EXPECT_GT(screen.top, zero - 0.03) << line;
    }
}

// A comparison set with the very same vibration stands where the file's does, in a typed window
// reaching below 0 'C as in the whole-profile frame, on the screen and on the page. The
// comparison's was drawn one major division (0.17 g) higher in the window than the file's.
TEST(VibrationCurves, AComparisonSetsVibrationStandsWhereTheFilesOfTheSameValuesStands) {
    TestState t;
    AppState& s = t.s();
    auto g = StartedGraphWindow(t);
    t.dialogs->answerFile(kExample);
    g->mnuFileOpen_Click();
    ASSERT_TRUE(s.ProfileLoaded);
    colourVibrationLines(s);
    s.Store[2] = s.Store[1];
    s.SlotFileName[2] = kExample;

    struct Window {
        const char* name;
        const char *t0, *t1, *v0, *v1; // none: the whole-profile frame
    };
    const Window windows[] = {{"whole profile", nullptr, nullptr, nullptr, nullptr},
                              {"-100..400 'C", "0", "360", "-100", "400"},
                              {"-2..3 'C", "100", "200", "-2", "3"},
                              {"0..300 'C", "0", "360", "0", "300"}};
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        Extent screen[2], page[2];
        // The file alone, then the comparison alone, each in its own colours.
        for (int k = 0; k < 2; ++k) {
            s.ShownSlotMask = k == 0 ? QStringLiteral("100000000") : QStringLiteral("010000000");
            g->graph->DrawFullProfileGraph();
            g->graph->DrawProfileCurves();
            if (w.t0)
                typeWindow(*g, w.t0, w.t1, w.v0, w.v1);
            screen[k] = onScreen(*g, vibrationColour(k + 1, 9));
            page[k] = onPage(*PrintedPage(*g, s), s, vibrationColour(k + 1, 9));
        }
        expectSameHeights(screen[0], page[0], "the file");
        expectSameHeights(screen[1], page[1], "the comparison");
        EXPECT_NEAR(screen[1].mean(), screen[0].mean(), 0.004);
        EXPECT_NEAR(page[1].mean(), page[0].mean(), 0.002);
    }
}

// In a zoomed window the curves run on to the plot's right end, where the page prints the g
// scale: they leave a gap round each label, however few samples the window holds and however
// steeply they run. Curves once struck through the labels where a step crossed one.
TEST(VibrationCurves, TheCurvesOfAZoomedPageLeaveTheGLabelsClear) {
    TestState t;
    AppState& s = t.s();
    auto g = StartedGraphWindow(t);
    t.dialogs->answerFile(kExample);
    g->mnuFileOpen_Click();
    ASSERT_TRUE(s.ProfileLoaded);
    struct Window {
        const char *t0, *t1, *v0, *v1;
    };
    const Window windows[] = {{"0", "360", "-100", "400"},
                              {"150", "200", "150", "250"},
                              {"180", "183", "180", "220"},
                              {"100", "200", "-1", "4"}};
    for (const Window& w : windows) {
        SCOPED_TRACE(std::string(w.t0) + ".." + w.t1 + " s, " + w.v0 + ".." + w.v1 + " 'C");
        typeWindow(*g, w.t0, w.t1, w.v0, w.v1);
        const auto page = PrintedPage(*g, s);
        const double W = s.Report.PrintGraphWidth, T = s.Report.PrintGraphTop;
        const double H = s.Report.PrintGraphHeight;
        // The g scale: the labels ending near the plot's right end, inside the plot.
        std::vector<QRectF> labels;
        for (const report::PageItem& i : page->texts()) {
            const QRectF box = page->boxOf(i);
            if (box.right() > W - 150 && box.right() < W && box.top() > T &&
                box.bottom() < T + H * kAxis)
                labels.push_back(box.adjusted(1, 1, -1, -1));
        }
        ASSERT_GE(labels.size(), 5u);
        int curves = 0, through = 0;
        for (const report::PageItem& l : page->lines()) {
            if (l.y1 < T || l.y2 < T || l.y1 > T + H * kAxis || l.y2 > T + H * kAxis)
                continue;
            ++curves;
            for (const QRectF& box : labels)
                for (int k = 0; k <= 40; ++k)
                    if (box.contains(l.x1 + (l.x2 - l.x1) * k / 40, l.y1 + (l.y2 - l.y1) * k / 40)) {
                        ++through;
                        k = 40;
                    }
        }
        EXPECT_GT(curves, 20);
        EXPECT_EQ(through, 0);
    }
}
