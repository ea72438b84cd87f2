// Full PWI analysis and temperature-zone analysis of an eight-channel profile of 8000 samples.
#include "analysis/pwi_analysis.h"
#include "analysis/zone_analysis.h"
#include "analysis/zone_table.h"
#include "model/app_state.h"
#include "model/spec_record.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {
// A reflow-like curve at 0.1 s per sample: ramp, soak, spike to the peak and cool-down.
std::unique_ptr<AppState> profileState(const QString& dir) {
    // Every setting below is written straight into a fresh state rooted in the temporary folder,
    // so each benchmark starts from the same profile and spec, with nothing read from a settings
    // file.
    auto s = MakeAppState(dir);
    FillSampleTables(*s);
    s->Options.SampleTimeIdx = 0;
    s->Options.ChannelMask = QStringLiteral("11111111");
    // Row 1, curves 1 to 10 get -1, the value the other benchmarks also use for their curve flags.
    for (int c = 1; c <= 10; ++c)
        s->Options.CurveShow(1, c) = -1;
    s->PcbChannelCount = s->PcbTempChannelCount = 8;
    s->DataChannelCount = s->DataTempChannelCount = 8;
    s->DataChannelMask = QStringLiteral("11111111");
    s->ProfileSampleCount = 8000;
    // Each channel fills samples 1 to 8000 in tenths of a degree: it ramps 25 to 150, soaks 150 to
    // 190, spikes to 245 + c at t = 0.7 and cools to 45 + c at t = 1. For channel 3 at i = 5600 it
    // stores 2480.
    for (int c = 1; c <= 8; ++c) {
        ChannelRecord& r = s->Store.at(1, c);
        r.fillSamples(SampleNone);
        int peak = 0, peakAt = 1;
        for (int i = 1; i <= 8000; ++i) {
            const double t = i / 8000.0;
            double deg = t < 0.3   ? 25 + t / 0.3 * 125
                         : t < 0.6 ? 150 + (t - 0.3) / 0.3 * 40
                         : t < 0.7 ? 190 + (t - 0.6) / 0.1 * (55 + c)
                                   : 245 + c - (t - 0.7) / 0.3 * 200;
            const int v = int(std::lround(deg * 10));
            r.Samples[i] = int16_t(v);
            // The test is >= so that of equal maxima the last one is kept. Here the peak is at i =
            // 5600, where t equals 0.7 and the cooling branch gives exactly 245 + c.
            if (v >= peak) {
                peak = v;
                peakAt = i;
            }
        }
        s->Graph.ChannelMaxTemp[c] = int16_t(peak);
        // Sample 1 is time 0, so a peak at sample 5600 is recorded as 559.9 s.
        s->Graph.ChannelMaxTime[c] = float((peakAt - 1) * 0.1);
    }
    SpecRecord& p = s->Specs[1];
    p.MaxRisingLow = 0.5f;
    p.MaxRisingHigh = 3;
    p.MaxFallingLow = -6;
    p.MaxFallingHigh = -1;
    p.DeltaTIdx = 3;
    const int low[6] = {100, 150, 190, 217, 200, 230};
    const int high[6] = {150, 190, 217, 250, 150, 250};
    for (int k = 1; k <= 6; ++k) {
        p.TempRangeLow[k] = int16_t(low[k - 1]);
        p.TempRangeHigh[k] = int16_t(high[k - 1]);
    }
    for (int k = 1; k <= 5; ++k) {
        p.TimeLengthLow[k] = 30;
        p.TimeLengthHigh[k] = 120;
        // The spec has six temperature ranges but only five time windows, so window 6 gets its
        // selection on its own after the loop.
        p.WindowSelect[k] = -1; // every window, the heaviest case
    }
    p.WindowSelect[6] = -1;
    p.MaxPwi = 100;
    // The copy must come after spec 1 is filled, since it reads the values just set.
    CopySelectedSpecToOptions(*s);
    s->Options.LineSpeed = 80;
    s->Options.LineLength = 4000;
    // ZoneCountMinus1 = 9 means ten zones; ten zones of 400 add up to the 4000 of LineLength.
    s->Options.ZoneCountMinus1 = 9;
    for (int z = 1; z <= 10; ++z)
        s->Options.ZoneLength[z] = 400;
    return s;
}
} // namespace

// Building the state and the temporary folder stays outside the timed loop, so only ComputePwiGrid
// is measured. It runs again each iteration on the same inputs and the same s->Analysis.
static void BM_PwiAnalysis8x8000(benchmark::State& st) {
    QTemporaryDir dir;
    auto s = profileState(dir.path());
    // A value-initialised greyed set, shared by every iteration.
    const analysis::LegendGreyed greyed{};
    for (auto _ : st)
        benchmark::DoNotOptimize(
            analysis::ComputePwiGrid(analysis::PwiInputsOf(*s), greyed, s->Analysis));
}
BENCHMARK(BM_PwiAnalysis8x8000)->Unit(benchmark::kMicrosecond);

static void BM_TempZoneAnalysis8x8000(benchmark::State& st) {
    QTemporaryDir dir;
    auto s = profileState(dir.path());
    const analysis::LegendGreyed greyed{};
    for (auto _ : st)
        benchmark::DoNotOptimize(analysis::AnalyzeTempZones(
            analysis::ZoneInputsOf(*s), greyed, analysis::ZoneRunKind::View, s->Analysis));
}
BENCHMARK(BM_TempZoneAnalysis8x8000)->Unit(benchmark::kMicrosecond);

// BuildZoneTable takes only the inputs drawn from the state, with no greyed set and no analysis
// result.
static void BM_OvenZoneTable8x8000(benchmark::State& st) {
    QTemporaryDir dir;
    auto s = profileState(dir.path());
    for (auto _ : st)
        benchmark::DoNotOptimize(analysis::BuildZoneTable(analysis::ZoneTableInputsOf(*s)));
}
BENCHMARK(BM_OvenZoneTable8x8000)->Unit(benchmark::kMicrosecond);
