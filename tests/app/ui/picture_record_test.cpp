// The record the picture keeps of what it shows (the sets, their curves and how each was drawn)
// is what the printed page names and draws: these walks through the graph window check that
// the record holds what the screen shows and nothing else.
#include "app/ui/frmGraph.h"
#include "graph/curve_mapping.h"
#include "graph/ui/graph_ui.h"
#include "platform/palette.h"
#include "platform/ui/picture_box.h"
#include "report/print_page.h"
#include "report/report_sections.h"
#include "support/test_state.h"

#include <QApplication>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<frmGraph> startedWindow(TestState& t) {
    auto g = std::make_unique<frmGraph>(t.s());
    g->Timer1.stop();
    g->Timer2_Timer();
    return g;
}

std::unique_ptr<report::RecordingPage> printed(frmGraph& g, AppState& s) {
    g.KeepShownTexts();
    auto page = std::make_unique<report::RecordingPage>();
    report::PrintRuroderUeport(*page, s, report::TavoPanelTextsOf(s));
    report::PrintProfileCurves(*page, s);
    return page;
}

// A K42HXZ run at 1 s per sample, 500 samples: six temperature channels rising to a peak and
// falling, `level` degrees apart from run to run, the vibration pair flat at 0.1 g and 0.2 g.
QString writeK42hxzRun(TestState& t, const QString& name, int level) {
    const QString path = t.path(name);
    auto set = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch) {
        ChannelRecord& r = set->Channels[ch];
        r.fillSamples(SampleNone);
        r.SampleTimeIdx = 3;
        r.SampleCountIdx = 5;
        r.ChannelMask = QStringLiteral("11111111");
        for (int i = 1; i <= 500; ++i)
            r.Samples[i] = ch <= 6 ? int16_t(10 * level + 250 + 40 * ch +
                                             8 * std::min(i, 500 - i) * (ch + 10) / 10)
                                   : int16_t(300 * (ch - 6));
    }
    EXPECT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
    return path;
}

// The channel names of the legend, the rows just above the graph box.
int legendNames(const report::RecordingPage& page, const AppState& s) {
    const double top = s.Report.PrintGraphTop;
    int n = 0;
    for (const report::PageItem& t : page.texts())
        n += t.y1 < top && t.y1 > top - 800 &&
             (t.text == u"X-v" || t.text == u"Z-v" ||
              (t.text.size() == 2 && t.text[0] == u'S' && t.text[1].isDigit()));
    return n;
}

} // namespace

// Before any profile is opened the picture shows a frame without curves: the page's legend names
// no set and samples no line. The record once kept slot 1 all the same, and the page named it.
TEST(PictureRecord, AFrameWithoutCurvesNamesNoSet) {
    TestState t;
    AppState& s = t.s();
    auto g = startedWindow(t);
    EXPECT_TRUE(s.Graph.Drawn.sets.empty());
    const auto page = printed(*g, s);
    EXPECT_EQ(legendNames(*page, s), 0);

    // A run opened and then hidden from the picture: the same.
    t.dialogs->answerFile(writeK42hxzRun(t, "AB12_K42HXZ_PCB_200519_1000.qpx", 0));
    g->mnuFileOpen_Click();
    EXPECT_EQ(legendNames(*printed(*g, s), s), 8);
    s.ShownSlotMask = QStringLiteral("000000000");
    g->graph->DrawFullProfileGraph();
    EXPECT_TRUE(s.Graph.Drawn.sets.empty());
    EXPECT_EQ(legendNames(*printed(*g, s), s), 0);
}

// The vibration pair of a K42HXZ run is drawn on the acceleration rule, on the screen and on the
// page, which then carries the g scale; so is that of a current Tavo set drawn over it. A curve
// recorded without its acceleration flag was printed on the temperature rule, one major division
// low, on a page without the g scale.
TEST(PictureRecord, TheVibrationPairIsPrintedOnTheAccelerationRuleWithItsScale) {
    TestState t;
    AppState& s = t.s();
    auto g = startedWindow(t);
    g->OptPCBProfile[0]->setChecked(true);
    t.dialogs->answerFile(writeK42hxzRun(t, "AB12_K42HXZ_PCB_200519_1000.qpx", 0));
    g->mnuFileOpen_Click();
    ASSERT_TRUE(s.ProfileLoaded);

    // The vibration curves of colour row `row` lie where the acceleration rule puts 0.1 g (X-v)
    // and 0.2 g (Z-v).
    auto expectAccelerationRule = [&](const report::RecordingPage& page, int row) {
        const graph::PlotGeometry box{s.Report.PrintGraphWidth, s.Report.PrintGraphHeight, 0};
        const graph::ViewWindow view{s.Graph.ViewTimeStart, s.Graph.ViewTimeEnd,
                                     s.Graph.ViewTempMin, s.Graph.ViewTempMax};
        for (int line : {9, 10}) {
            const double y =
                graph::windowValueY(box, view, 300 * (line - 8), s.Report.PrintGraphTop, 1.0);
            const Rgb colour = RgbFromRecord(s.Options.CurveColor(row, line));
            int drawn = 0;
            for (const report::PageItem& l : page.lines()) {
                if (l.color != colour || l.y2 < s.Report.PrintGraphTop)
                    continue;
                ++drawn;
                EXPECT_NEAR(l.y2, y, 1) << "row " << row << " line " << line;
            }
            EXPECT_GT(drawn, 100) << "row " << row << " line " << line;
        }
        bool gScale = false;
        for (const report::PageItem& i : page.texts())
            gScale = gScale || i.text == u"g";
        EXPECT_TRUE(gScale) << "row " << row;
    };
    expectAccelerationRule(*printed(*g, s), 1);

    // A current Tavo run drawn over it, in its own colours.
    for (int line = 1; line <= 10; ++line)
        s.Options.CurveColor(2, line) = RgbToRecord(Rgb(3, uint8_t(line), 100));
    auto cur = std::make_unique<ProfileSet>();
    ASSERT_TRUE(
        ReadProfileDataFile(writeK42hxzRun(t, "AB12_K42HXZ_Tavo_200519_1010.qpx", 20), *cur, 8).ok);
    s.Store[2] = *cur;
    s.SlotFileName[2] = t.path("AB12_K42HXZ_Tavo_200519_1010.qpx");
    s.ShownSlotMask = QStringLiteral("110000000");
    g->graph->DrawFullProfileGraph();
    g->graph->DrawProfileCurves();
    expectAccelerationRule(*printed(*g, s), 2);
}

// A picture drawn for slot 1 is painted again for slot 1 whatever set is active since (the
// colour window chooses the active set before its redraw comes): a new size changes nothing of
// what it shows. The repaint once drew the active set instead.
TEST(PictureRecord, ARepaintDrawsTheSetThePictureWasDrawnFor) {
    TestState t;
    AppState& s = t.s();
    auto g = startedWindow(t);
    g->resize(1366, 740);
    g->show();
    QApplication::processEvents();
    t.dialogs->answerFile(writeK42hxzRun(t, "AB12_K42HXZ_PCB_200519_1000.qpx", 0));
    g->mnuFileOpen_Click();
    ASSERT_EQ(s.Graph.Drawn.activeSlot, 1);
    const std::vector<DrawnSet> sets = s.Graph.Drawn.sets;
    const std::vector<DrawnCurve> curves = s.Graph.Drawn.curves;
    ASSERT_FALSE(curves.empty());

    // Another run in slot 3, made active without a redraw.
    auto other = std::make_unique<ProfileSet>();
    ASSERT_TRUE(
        ReadProfileDataFile(writeK42hxzRun(t, "AB12_K42HXZ_Tavo_200519_1010.qpx", 30), *other, 8)
            .ok);
    s.Store[3] = *other;
    s.SlotFileName[3] = t.path("AB12_K42HXZ_Tavo_200519_1010.qpx");
    s.ActiveSlot = 2;

    g->resize(1920, 1000);
    QApplication::processEvents();
    g->graph->RepaintFrame();
    EXPECT_EQ(s.Graph.Drawn.activeSlot, 1);
    EXPECT_EQ(s.Graph.Drawn.sets, sets);
    EXPECT_EQ(s.Graph.Drawn.curves, curves);
    EXPECT_EQ(s.ActiveSlot, 2); // the active set stays as it was chosen
}
