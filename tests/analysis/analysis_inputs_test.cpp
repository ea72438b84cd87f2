/*
 * Checks that the PWI grid and the zone analyses compute from an AnalysisInputs alone, with no
 * application state behind it. StandaloneProfile fills one channel, the options and the spec, and
 * points the inputs at them. A second case removes the profile and expects blank results rather
 * than a fault.
 */
#include "analysis/analysis_inputs.h"
#include "analysis/profile_stats.h"
#include "analysis/pwi_analysis.h"
#include "analysis/zone_analysis.h"
#include "analysis/zone_table.h"
#include "model/analysis_state.h"
#include "model/options_record.h"
#include "model/spec_record.h"

#include <gtest/gtest.h>
#include <memory>

using namespace analysis;

namespace {

// One channel at 1 s per sample, built without any program state: 100 s at 160 degrees between
// 140 and 220, a peak of 240.0 at sample 111, then 100 degrees.
struct StandaloneProfile {
    // in.profile borrows this pointer, so the fixture must outlive every analysis that reads in.
    std::unique_ptr<ProfileSet> set = std::make_unique<ProfileSet>();
    OptionsRecord options;
    SpecRecord spec;
    AnalysisState work;
    AnalysisInputs in;

    StandaloneProfile() {
        for (int c = 1; c <= 8; ++c)
            (*set)[c].fillSamples(SampleNone);
        Samples& v = (*set)[1].Samples;
        // Samples are indexed from 1: 1–5 hold 140.0, 6–105 hold 160.0, 106–110 hold 220.0, 111
        // holds 240.0 and 112–121 hold 100.0. Everything past 121 stays SampleNone.
        int s = 1;
        for (int i = 0; i < 5; ++i)
            v[s++] = 1400;
        for (int i = 0; i < 100; ++i)
            v[s++] = 1600;
        for (int i = 0; i < 5; ++i)
            v[s++] = 2200;
        v[s++] = 2400; // sample 111
        for (int i = 0; i < 10; ++i)
            v[s++] = 1000;
        options.CurveShow(1, 1) = -1;
        // The settings hold the paste's windows, as choosing the paste leaves them.
        options.TempRangeLow[2] = spec.TempRangeLow[2] = 150;
        options.TempRangeHigh[2] = spec.TempRangeHigh[2] = 180;
        spec.WindowSelect[2] = -1;
        spec.TimeLengthLow[2] = 60;
        spec.TimeLengthHigh[2] = 120;
        spec.TempRangeLow[6] = 230;
        spec.TempRangeHigh[6] = 250;
        spec.MaxPwi = 100;
        spec.DeltaTIdx = 1;

        in.profile = set.get();
        in.options = &options;
        in.spec = &spec;
        in.sampleInterval = 1.0;
        // The count reaches well past the 121 samples held, so the walks end on the SampleNone
        // tail.
        in.sampleCount = 8000;
        in.tempChannelCount = 1;
        in.channelMask = QStringLiteral("10000000");
        in.channelMaxTemp[1] = 2400;
        // Peak time is (111 − 1) × 1.0 s, the peak sample minus one times the interval.
        // channelMaxTemp is in tenths.
        in.channelMaxTime[1] = 110.0f;
    }
};

} // namespace

TEST(AnalysisInputs, PwiGridNeedsOnlyItsInputs) {
    StandaloneProfile p;
    const PwiGrid g = ComputePwiGrid(p.in, LegendGreyed{}, p.work);
    EXPECT_EQ(g.items[PwiItemT2 - 1].cells[0].value.text, "100.0");
    EXPECT_EQ(g.items[PwiItemT2 - 1].cells[0].pwi.text, "33");
    EXPECT_EQ(g.items[PwiItemPeak - 1].cells[0].value.text, "240.0");
    EXPECT_EQ(g.items[PwiItemPeak - 1].cells[0].pwi.text, "0");
    // All 100 samples at 160.0 lie within window 2 (150–180). At 1 s each they give "100.0" and a
    // count of 100 for window 2, channel 1.
    EXPECT_EQ(p.work.TempWindowCount[2][1], 100);
}

TEST(AnalysisInputs, NoProfileAnalysesNothing) {
    StandaloneProfile p;
    p.in.profile = nullptr;
    const PwiGrid g = ComputePwiGrid(p.in, LegendGreyed{}, p.work);
    EXPECT_EQ(g.maxPwi, 0);
    EXPECT_TRUE(g.items[PwiItemPeak - 1].cells[0].value.text.isEmpty());
    const ZoneTableTexts rows = AnalyzeTempZones(p.in, LegendGreyed{}, ZoneRunKind::View, p.work);
    // Even with no profile, row 0 of the zone texts exists with a blank peak, while BuildZoneTable
    // gives no rows at all.
    ASSERT_TRUE(rows[0].has_value());
    EXPECT_TRUE(rows[0]->peak.isEmpty());
    EXPECT_TRUE(BuildZoneTable(p.in).rows.empty());
}
