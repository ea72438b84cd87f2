// A whole Tavo comparison on eight channels of 8000 samples at 0.1 s: the three set builders
// (with their bands), the judgement and the prediction with its data file.
#include "model/app_state.h"
#include "tavo/tavo_engine.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// A reflow-like run peaking at `peakAt` (samples): ramp, soak, spike, cool-down.
void fillRun(AppState& s, double peakShift, double scale) {
    // Channels 1 to 8 get the reflow shape in tenths. Subtracting peakShift from t delays the
    // curve, by 80 samples for a shift of 0.01. Values below 20 degrees are raised to 20 before
    // scaling, and the last of equal maxima sets the recorded peak and its time.
    for (int c = 1; c <= 8; ++c) {
        ChannelRecord& r = s.Store.at(1, c);
        r.fillSamples(SampleNone);
        r.SampleTimeIdx = 0;
        int peak = 0, at = 1;
        for (int i = 1; i <= 8000; ++i) {
            const double t = i / 8000.0 - peakShift;
            const double deg = t < 0.3   ? 25 + t / 0.3 * 125
                               : t < 0.6 ? 150 + (t - 0.3) / 0.3 * 40
                               : t < 0.7 ? 190 + (t - 0.6) / 0.1 * (55 + c)
                                         : 245 + c - (t - 0.7) / 0.3 * 200;
            const int v = int(std::lround(std::max(deg, 20.0) * 10 * scale));
            r.Samples[i] = int16_t(v);
            if (v >= peak) {
                peak = v;
                at = i;
            }
        }
        s.Graph.ChannelMaxTemp[c] = int16_t(peak);
        s.Graph.ChannelMaxTime[c] = float((at - 1) * 0.1);
    }
}

void BM_TavoComparison(benchmark::State& st) {
    QTemporaryDir dir;
    auto s = MakeAppState(dir.path());
    FillSampleTables(*s);
    auto& o = s->Options;
    o.SampleTimeIdx = 0;
    o.SampleCountIdx = 0;
    o.ChannelMask = QStringLiteral("11111111");
    o.PcbModel = 2; // eight thermocouples on the board
    o.TavoModel = 2;
    // The comparison is set to run from 100 to 150.
    o.TavoStartTemp = 100;
    o.TavoEndTemp = 150;
    for (int r = 1; r <= 7; ++r)
        for (int l = 1; l <= 10; ++l)
            o.CurveShow(r, l) = -1;
    // Board, temperature and Tavo channel counts are all eight, matching the eight channels filled
    // by fillRun.
    s->PcbChannelCount = s->PcbTempChannelCount = s->TavoChannelCount = 8;
    s->ProfileSampleCount = 8000;
    s->DataChannelMask = QStringLiteral("11111111");
    auto& L = s->Tavo.Labels;
    // The tolerances before, at and after the peak are set as label strings.
    L.lblTolBeforePT = QStringLiteral("5");
    L.lblTolPT = QStringLiteral("3");
    L.lblTolAfterPT = QStringLiteral("8");
    for (auto _ : st) {
        // Each build first refills slot 1 with its own run and file name: the reference board,
        // then a 0.01-shifted, 2 % lower Tavo run, then a 0.015-shifted, 1 % lower current Tavo
        // run.
        fillRun(*s, 0, 1.0);
        s->SlotFileName[1] = dir.filePath(QStringLiteral("AB12_K48HX_PCB_Ref_240315_0930.qpx"));
        bool ok = tavo::BuildRefPcbSet(*s);
        fillRun(*s, 0.01, 0.98);
        s->SlotFileName[1] = dir.filePath(QStringLiteral("AB12_K48HX_Tavo_240315_0940.qpx"));
        ok = ok && tavo::BuildRefTavoSet(*s);
        fillRun(*s, 0.015, 0.99);
        s->SlotFileName[1] = dir.filePath(QStringLiteral("AB12_K48HX_Tavo_240316_0800.qpx"));
        ok = ok && tavo::BuildCurTavoSet(*s);
        // The judgement's result is not checked; it runs after the three sets are built and before
        // the conversion.
        tavo::JudgeTavoProfile(*s, {true, true, true, false, false, false});
        ok = ok && tavo::ConvertCurTavoToPcb(*s);
        // A step that returns false marks the benchmark as errored, but the iteration runs to its
        // end.
        if (!ok)
            st.SkipWithError("a comparison step refused");
        // One converted sample is kept from being optimised away.
        benchmark::DoNotOptimize(s->Store.at(SlotCurPcb, 1).Samples[100]);
    }
}
BENCHMARK(BM_TavoComparison)->Unit(benchmark::kMillisecond);

} // namespace
