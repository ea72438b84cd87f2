// A full redraw of a shown eight-channel, 8000-sample profile with two comparison sets on a
// 1300 x 520 picture: the frame with its automatic scale, then every shown set's curves.

#include "graph/ui/graph_ui.h"
#include "model/app_state.h"
#include "platform/ui/picture_box.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {
// Channels 1 to 6 get a half-sine of about 2000 on a 250 base, offset by 40 per channel and by
// shift, with ±15 of ripple. At i = 4000, channel 1 of slot 1 is about 2290. Channels 7 and 8
// swing 300 ± 100.
void fillProfile(AppState& s, int slot, int shift) {
    for (int ch = 1; ch <= 8; ++ch) {
        auto& rec = s.Store.at(slot, ch);
        for (int i = 1; i <= 8008; ++i) {
            const double t = i / 8000.0;
            const double v = 250 + 2000 * std::sin(3.14159 * t) + 40 * ch + shift +
                             15 * std::sin(i * 0.37 + ch); // noise of a real sensor
            rec.Samples[i] = int16_t(ch <= 6 ? v : 300 + 100 * std::sin(i * 0.05));
        }
    }
    // The sample time, count and channel mask are set on channel 1's record of the slot only.
    auto& h = s.Store.at(slot, 1);
    h.SampleTimeIdx = 2;
    h.SampleCountIdx = 0;
    h.ChannelMask = QStringLiteral("11111111");
    s.SlotFileName[slot] = QStringLiteral("/data/bench.qpx");
}
} // namespace

static void BM_FullRedraw8Channels8000SamplesTwoComparisonSets(benchmark::State& st) {
    QTemporaryDir dir;
    auto s = MakeAppState(dir.path());
    FillSampleTables(*s);
    auto& o = s->Options;
    o.SampleTimeIdx = 2;
    o.SampleCountIdx = 0;
    o.ChannelMask = QStringLiteral("11111111");
    o.LineSpeed = 80;
    o.LineLength = 4000;
    o.ZoneCountMinus1 = 7;
    for (int z = 1; z <= 8; ++z)
        o.ZoneLength[z] = 500;
    for (int row = 1; row <= 7; ++row)
        for (int line = 1; line <= 10; ++line) {
            o.CurveColor(row, line) = 0x102030 * line;
            o.CurveShow(row, line) = -1;
        }
    s->DataChannelCount = 8;
    s->DataTempChannelCount = 6;
    s->DataChannelMask = QStringLiteral("11111111");
    s->DataModel = 0;
    o.PcbModel = 0;
    s->TavoChannelCount = 8;
    s->PcbTempChannelCount = 6;
    s->ProfileLoaded = true;
    // The first three characters are set, matching the three slots filled below, so slots 2 and 3
    // are drawn as comparison sets over slot 1.
    s->ShownSlotMask = QStringLiteral("111000000");
    fillProfile(*s, 1, 0);
    fillProfile(*s, 2, 60);
    fillProfile(*s, 3, -60);

    QWidget window;
    GraphUi ui(*s, &window);
    ui.picGraph->resize(1300, 520);
    // Every colour check box is ticked, so no channel is left out of the drawing.
    for (auto* c : ui.chkColor)
        c->setChecked(true);
    // Each iteration draws the frame with its scale first and the curves over it second. The image
    // bits are passed to DoNotOptimize so the drawing is kept.
    for (auto _ : st) {
        ui.DrawFullProfileGraph();
        ui.DrawProfileCurves();
        benchmark::DoNotOptimize(ui.picGraph->image().constBits());
    }
}
BENCHMARK(BM_FullRedraw8Channels8000SamplesTwoComparisonSets)->Unit(benchmark::kMillisecond);
