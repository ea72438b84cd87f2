#include "analysis/zone_analysis.h"
#include "analysis/zone_table.h"

#include "analysis_fixture.h"

#include <gtest/gtest.h>

using namespace analysis;

namespace {
const LegendGreyed kNoneGreyed{};
} // namespace

TEST(TempZoneView, ShowsWindowTimesSlopesPeakAndMaxSlopes) {
    AnalysisFixture f;
    f.preheatProfile(1, 90);
    const ZoneTableTexts rows =
        AnalyzeTempZones(ZoneInputsOf(f.s), kNoneGreyed, ZoneRunKind::View, f.s.Analysis);
    ASSERT_TRUE(rows[0].has_value());
    const ZoneRowTexts& r = *rows[0];
    EXPECT_EQ(r.time[1], "90.0");  // Preheat 1: 160 degrees for 90 s
    EXPECT_EQ(r.slope[1], "+0.7"); // 160 -> 220 over 90 s
    EXPECT_EQ(r.time[3], "11.0");  // Caldro
    EXPECT_EQ(r.peak, "245.3");
    EXPECT_EQ(r.maxRise, "+6.00");
    EXPECT_EQ(r.maxFall, "-14.53");
    EXPECT_FALSE(rows[4].has_value()); // beyond the temperature channels: kept
}

// Every window has its own slope rule: the rising and cooling windows from the entry to the exit
// sample, the Caldro window from the entry to the peak. A profile whose segments rise at
// different rates gives each window a slope the other rule would not give. At 1 s: 90 degrees
// rising 2 per second to 150 (sample 31), 1 per second to 200 (81), 5 per second to the peak of
// 250 (91), then falling 4 per second.
TEST(TempZoneView, EachWindowTakesItsOwnSlopeRule) {
    AnalysisFixture f;
    std::vector<int> v;
    for (int s = 1; s <= 141; ++s) {
        const int t = s <= 31   ? 900 + 20 * (s - 1)
                      : s <= 81 ? 1500 + 10 * (s - 31)
                      : s <= 91 ? 2000 + 50 * (s - 81)
                                : 2500 - 40 * (s - 91);
        v.push_back(t);
    }
    f.setChannel(1, v, 91);
    for (ZoneRunKind kind : {ZoneRunKind::View, ZoneRunKind::RunButton}) {
        const ZoneTableTexts rows =
            AnalyzeTempZones(ZoneInputsOf(f.s), kNoneGreyed, kind, f.s.Analysis);
        ASSERT_TRUE(rows[0].has_value());
        const ZoneRowTexts& r = *rows[0];
        // Temp Rising 6..31, Preheat 1 31..61, Preheat 2 61..81: entry to exit.
        EXPECT_EQ(r.time[0], "25.0");
        EXPECT_EQ(r.slope[0], "+2.0");
        EXPECT_EQ(r.time[1], "30.0");
        EXPECT_EQ(r.slope[1], "+1.0");
        EXPECT_EQ(r.time[2], "20.0");
        EXPECT_EQ(r.slope[2], "+1.0");
        // Caldro: entered at sample 85 (220.0), left at 100 (214.0); its slope runs from the
        // entry to sample 90 (245.0), the peak position, over the 5 s to the peak time of 90 s.
        // From entry to exit it would be -0.4.
        EXPECT_EQ(r.time[3], "15.0");
        EXPECT_EQ(r.slope[3], "+5.0");
        // Cooling: entered at 104 (198.0), left at 116 (150.0). Its entry lies after the peak,
        // so the Caldro rule would form no slope at all.
        EXPECT_EQ(r.time[4], "12.0");
        EXPECT_EQ(r.slope[4], "-4.0");
    }
}

TEST(TempZoneRun, ShowsMaxSlopesWithOneDecimal) {
    AnalysisFixture f;
    f.preheatProfile(1, 90);
    const ZoneTableTexts rows =
        AnalyzeTempZones(ZoneInputsOf(f.s), kNoneGreyed, ZoneRunKind::RunButton, f.s.Analysis);
    EXPECT_EQ(rows[0]->maxRise, "+6.0");
    EXPECT_EQ(rows[0]->maxFall, "-14.5");
}

TEST(TempZoneView, PeakAtFirstSampleLeavesMaxSlopesEmptyButShowsWindows) {
    AnalysisFixture f;
    f.preheatProfile(1, 90);
    f.s.Graph.ChannelMaxTime[1] = 0;
    const ZoneTableTexts rows =
        AnalyzeTempZones(ZoneInputsOf(f.s), kNoneGreyed, ZoneRunKind::View, f.s.Analysis);
    EXPECT_EQ(rows[0]->maxRise, "");
    EXPECT_EQ(rows[0]->maxFall, "");
    EXPECT_EQ(rows[0]->peak, "245.3");
}

struct PartCase {
    const char* name;
    ZoneRunKind kind;
    int channel;
    void (*setup)(AnalysisFixture&, LegendGreyed&);
    bool takesPart;
};

class ZoneParticipation : public ::testing::TestWithParam<PartCase> {};

TEST_P(ZoneParticipation, ChannelsThatTakeNoPartAreBlank) {
    const PartCase& c = GetParam();
    AnalysisFixture f;
    for (int ch = 1; ch <= 8; ++ch)
        f.preheatProfile(ch, 90);
    LegendGreyed greyed{};
    c.setup(f, greyed);
    const ZoneTableTexts rows = AnalyzeTempZones(ZoneInputsOf(f.s), greyed, c.kind, f.s.Analysis);
    ASSERT_TRUE(rows[size_t(c.channel - 1)].has_value());
    const ZoneRowTexts& r = *rows[size_t(c.channel - 1)];
    if (c.takesPart) {
        EXPECT_EQ(r.time[1], "90.0");
        EXPECT_EQ(r.peak, "245.3");
    } else {
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(r.time[size_t(k)], "");
            EXPECT_EQ(r.slope[size_t(k)], "");
        }
        EXPECT_EQ(r.peak, "");
        EXPECT_EQ(r.maxRise, "");
        EXPECT_EQ(r.maxFall, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ZoneParticipation,
    ::testing::Values(
        PartCase{"ViewMaskZero", ZoneRunKind::View, 2,
                 [](AnalysisFixture& f, LegendGreyed&) {
                     f.s.Options.ChannelMask = QStringLiteral("10110000");
                 },
                 false},
        PartCase{"ViewCurveHidden", ZoneRunKind::View, 2,
                 [](AnalysisFixture& f, LegendGreyed&) { f.s.Options.CurveShow(1, 2) = 0; }, false},
        PartCase{"ViewLegendGreyed", ZoneRunKind::View, 2,
                 [](AnalysisFixture&, LegendGreyed& g) { g[1] = true; }, false},
        // No file open, or the run emptied by programming the checker, while the legend box
        // still looks in use: nothing was measured, so no 0.0 and +0.0.
        PartCase{"ViewChannelWithoutSamples", ZoneRunKind::View, 2,
                 [](AnalysisFixture& f, LegendGreyed&) {
                     f.s.Store.at(1, 2).fillSamples(SampleNone);
                     f.s.Graph.ChannelMaxTemp[2] = 0;
                     f.s.Graph.ChannelMaxTime[2] = 0;
                 },
                 false},
        PartCase{"RunIgnoresHiddenCurve", ZoneRunKind::RunButton, 2,
                 [](AnalysisFixture& f, LegendGreyed& g) {
                     f.s.Options.CurveShow(1, 2) = 0;
                     g[1] = true;
                 },
                 true},
        PartCase{"RunMaskZeroIsBlankNotLeftOver", ZoneRunKind::RunButton, 3,
                 [](AnalysisFixture& f, LegendGreyed&) {
                     f.s.Options.ChannelMask = QStringLiteral("11011111");
                 },
                 false},
        // A K42HXZ logger: channels 7 and 8 carry acceleration, not temperature.
        PartCase{"RunSkipsAccelerationChannels", ZoneRunKind::RunButton, 7,
                 [](AnalysisFixture& f, LegendGreyed&) {
                     f.s.PcbTempChannelCount = 6;
                     f.s.Options.ChannelMask = QStringLiteral("11111111");
                 },
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TempZoneRun, SetWithoutSamplesShowsZeroWindowsAndSlopes) {
    AnalysisFixture f;
    f.s.Graph.ChannelMaxTemp[1] = 0;
    f.s.Graph.ChannelMaxTime[1] = 0;
    const ZoneTableTexts rows =
        AnalyzeTempZones(ZoneInputsOf(f.s), kNoneGreyed, ZoneRunKind::RunButton, f.s.Analysis);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(rows[0]->time[size_t(k)], "0.0");
        EXPECT_EQ(rows[0]->slope[size_t(k)], "+0.0");
    }
    EXPECT_EQ(rows[0]->maxRise, "+0.0");
    EXPECT_EQ(rows[0]->maxFall, "0.0");
}

// A fresh specification leaves every window at 0~0, and the table once showed "0.0" and "+0.0"
// for each as if the board had spent no time there. A window left empty shows no figure; one
// with only its lower end at 0 is switched off as before and shows its zeros.
TEST(TempZoneView, AWindowLeftEmptyShowsNoFigure) {
    struct Case {
        const char* what;
        int window; // 1..5
        int low, high;
        bool figure;
    };
    const Case cases[] = {
        {"Preheat 1 at 0~0", 2, 0, 0, false},
        {"Caldro at 0 (it has a lower end only)", 4, 0, 250, false},
        {"Cooling at 0~0", 5, 0, 0, false},
        {"Temp Rising at 0~150", 1, 0, 150, true},
        {"Preheat 2 at 180~200", 3, 180, 200, true},
    };
    for (const ZoneRunKind kind : {ZoneRunKind::View, ZoneRunKind::RunButton})
        for (const Case& c : cases) {
            AnalysisFixture f;
            f.preheatProfile(1, 90);
            f.s.Options.TempRangeLow[c.window] = int16_t(c.low);
            f.s.Options.TempRangeHigh[c.window] = int16_t(c.high);
            const ZoneTableTexts rows =
                AnalyzeTempZones(ZoneInputsOf(f.s), kNoneGreyed, kind, f.s.Analysis);
            ASSERT_TRUE(rows[0]) << c.what;
            const size_t k = size_t(c.window - 1);
            EXPECT_EQ(rows[0]->time[k].isEmpty(), !c.figure) << c.what;
            EXPECT_EQ(rows[0]->slope[k].isEmpty(), !c.figure) << c.what;
            if (c.figure && c.low == 0) {
                EXPECT_EQ(rows[0]->time[k], "0.0") << c.what;
                EXPECT_EQ(rows[0]->slope[k], "+0.0") << c.what;
            }
            // The other windows, the peak and the slopes keep their figures.
            EXPECT_EQ(rows[0]->peak, "245.3") << c.what;
            EXPECT_FALSE(rows[0]->time[c.window == 2 ? 0 : 1].isEmpty()) << c.what;
        }
}

// The box refused when a window's typed pair takes in no temperature is the one typed into, with
// the range the other end leaves it; the other box when no value of that one would do.
TEST(TempZonePair, TheBoxTypedIntoIsRefusedWithTheRangeTheOtherEndLeaves) {
    struct Case {
        const char* name;
        size_t k;
        ZoneLimit typed, stored;
        std::optional<ZonePairRefusal> refusal;
    };
    const Case cases[] = {
        {"upper end typed under the lower",
         1,
         {100, 90},
         {100, 150},
         ZonePairRefusal{true, 101, 3276}},
        {"both ends typed the wrong way",
         1,
         {200, 90},
         {100, 150},
         ZonePairRefusal{false, -3276, 89}},
        {"equal ends typed into the lower",
         1,
         {150, 150},
         {100, 150},
         ZonePairRefusal{false, -3276, 149}},
        {"no upper end above 3276",
         0,
         {3276, 3000},
         {3276, 3276},
         ZonePairRefusal{false, -3276, 2999}},
        {"cooling lower end typed over the upper",
         4,
         {200, 250},
         {200, 120},
         ZonePairRefusal{true, -3276, 199}},
        {"cooling of one temperature",
         4,
         {150, 150},
         {200, 150},
         ZonePairRefusal{false, 151, 3276}},
        {"peak lines that coincide", 5, {240, 240}, {220, 260}, std::nullopt},
        {"peak reversed in its upper end",
         5,
         {220, 200},
         {220, 260},
         ZonePairRefusal{true, 220, 3276}},
        {"a paste's own reversed pair", 1, {150, 100}, {150, 100}, std::nullopt},
        {"caldro", 3, {217, 100}, {217, 0}, std::nullopt},
        {"an end not set", 2, {175, 0}, {100, 150}, std::nullopt},
        {"one degree wide", 2, {149, 150}, {100, 150}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = RefuseZonePair(c.k, c.typed, c.stored);
        ASSERT_EQ(r.has_value(), c.refusal.has_value());
        if (!r)
            continue;
        EXPECT_EQ(r->right, c.refusal->right);
        EXPECT_EQ(r->lo, c.refusal->lo);
        EXPECT_EQ(r->hi, c.refusal->hi);
    }
}

TEST(ZoneLimitLines, SharedLimitIsListedOnceAndZeroAndHugeAreSkipped) {
    OptionsRecord o;
    const int low[5] = {100, 150, 0, 217, 200};
    const int high[5] = {150, 180, 200, 5000, 150};
    for (int k = 1; k <= 5; ++k) {
        o.TempRangeLow[k] = int16_t(low[k - 1]);
        o.TempRangeHigh[k] = int16_t(high[k - 1]);
    }
    o.PeakTempLow = 230;
    o.PeakTempHigh = 250;
    OneBased<int16_t, 12> listed;
    listed[3] = 77;
    const ZoneLinePlan plan = PlanZoneLimitLines(listed, o);
    EXPECT_EQ(plan.erase, std::vector<int>({77}));
    EXPECT_EQ(plan.draw, std::vector<int>({100, 150, 180, 200, 217, 230, 250}));
    EXPECT_EQ(plan.list[1], 100);
    EXPECT_EQ(plan.list[2], 150);
    EXPECT_EQ(plan.list[3], 0); // 150 is listed already
    EXPECT_EQ(plan.list[8], 0); // 5000 degrees has no sample value
}

TEST(ZoneTable, ExampleZoneSlopeAndTimes) {
    AnalysisFixture f;
    OptionsRecord& o = f.s.Options;
    o.LineLength = 3000;
    o.LineSpeed = 80; // 225 s through the oven
    o.ZoneCountMinus1 = 1;
    o.ZoneLength[1] = 500;
    o.ZoneLength[2] = 500;
    o.ZoneUpperTemp[1] = 235.4f;
    o.ZoneLowerTemp[1] = 200;
    o.SampleTimeIdx = 2; // 0.5 s
    ChannelRecord& c1 = f.s.Store.at(1, 1);
    c1.Samples[1] = 250;
    c1.Samples[76] = 1450;
    c1.Samples[151] = 1450;
    const ZoneTable t = BuildZoneTable(ZoneTableInputsOf(f.s));
    EXPECT_EQ(t.transitSeconds, 225);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0].upper, "235");
    EXPECT_EQ(t.rows[0].start, "0.0");
    EXPECT_EQ(t.rows[0].end, "37.5");
    EXPECT_EQ(t.rows[0].slope[0], "3.2");
    EXPECT_EQ(t.rows[1].start, "37.5");
    EXPECT_EQ(t.rows[1].slope[0], "0.0");
    EXPECT_EQ(t.rows[0].slope[1], ""); // 4095: no sample
    EXPECT_EQ(t.closeTop, 1480);
    EXPECT_EQ(t.windowHeight, 2430);
}

TEST(ZoneTable, BoundaryOnHalfASampleRoundsToEven) {
    AnalysisFixture f;
    OptionsRecord& o = f.s.Options;
    // 2 s per sample; 60 mm at 60 cm/min = 6 s... use 50 mm zones at 60 cm/min: 5 s each.
    o.LineSpeed = 60;
    o.LineLength = 100;
    o.ZoneCountMinus1 = 1;
    o.ZoneLength[1] = 50;
    o.ZoneLength[2] = 50;
    o.SampleTimeIdx = 4; // 2 s
    ChannelRecord& c1 = f.s.Store.at(1, 1);
    for (int s = 1; s <= 10; ++s)
        c1.Samples[s] = int16_t(1000 + 100 * s);
    const ZoneTable t = BuildZoneTable(ZoneTableInputsOf(f.s));
    ASSERT_EQ(t.rows.size(), 2u);
    // Zone 1: samples 1 and 3 (2.5 -> 2, + 1) over 5 s; zone 2: samples 4 (3.5 -> 4) and 6.
    EXPECT_EQ(t.rows[0].slope[0], "4.0");
    EXPECT_EQ(t.rows[1].slope[0], "4.0");
}

struct ZoneTableCase {
    const char* name;
    void (*setup)(AnalysisFixture&);
    size_t rows;
    const char* slope1;
    const char* slopeCh;
    int channel;
};

class ZoneTableEdges : public ::testing::TestWithParam<ZoneTableCase> {};

TEST_P(ZoneTableEdges, RowsAndSlopeCells) {
    const ZoneTableCase& c = GetParam();
    AnalysisFixture f;
    OptionsRecord& o = f.s.Options;
    o.LineLength = 1000;
    o.LineSpeed = 100; // 60 s
    o.ZoneCountMinus1 = 0;
    o.ZoneLength[1] = 1000;
    o.ChannelMask = QStringLiteral("11111111");
    f.s.PcbTempChannelCount = 6;
    for (int ch = 1; ch <= 8; ++ch) {
        f.s.Store.at(1, ch).Samples[1] = 500;
        f.s.Store.at(1, ch).Samples[61] = 1100;
    }
    c.setup(f);
    const ZoneTable t = BuildZoneTable(ZoneTableInputsOf(f.s));
    ASSERT_EQ(t.rows.size(), c.rows);
    if (c.rows > 0) {
        EXPECT_EQ(t.rows[0].slope[0], c.slope1);
        EXPECT_EQ(t.rows[0].slope[size_t(c.channel - 1)], c.slopeCh);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ZoneTableEdges,
    ::testing::Values(
        ZoneTableCase{"TemperatureChannelsGetSlopes", [](AnalysisFixture&) {}, 1, "1.0", "1.0", 6},
        ZoneTableCase{"AccelerationChannelIsBlank", [](AnalysisFixture&) {}, 1, "1.0", "", 7},
        ZoneTableCase{
            "MaskZeroIsBlank",
            [](AnalysisFixture& f) { f.s.Options.ChannelMask = QStringLiteral("11011111"); }, 1,
            "1.0", "", 3},
        ZoneTableCase{"LineLengthZeroGivesNoRows",
                      [](AnalysisFixture& f) { f.s.Options.LineLength = 0; }, 0, "", "", 1},
        ZoneTableCase{"LineSpeedZeroShowsTimesButNoSlopes",
                      [](AnalysisFixture& f) { f.s.Options.LineSpeed = 0; }, 1, "", "", 1},
        ZoneTableCase{"ExitBeyondSampleCountHasNoSlopes",
                      [](AnalysisFixture& f) { f.s.ProfileSampleCount = 50; }, 1, "", "", 1},
        ZoneTableCase{"NotConnectedEntryIsBlank",
                      [](AnalysisFixture& f) { f.s.Store.at(1, 2).Samples[1] = 40; }, 1, "1.0", "",
                      2},
        ZoneTableCase{"InvalidEntryStillGivesASlope",
                      [](AnalysisFixture& f) { f.s.Store.at(1, 2).Samples[1] = 3600; }, 1, "1.0",
                      "-4.2", 2},
        ZoneTableCase{"FirstZoneOfLengthZeroFillsNothing",
                      [](AnalysisFixture& f) { f.s.Options.ZoneLength[1] = 0; }, 0, "", "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZoneTable, TwentyFourZonesPlaceTheCloseButtonLowest) {
    AnalysisFixture f;
    f.s.Options.ZoneCountMinus1 = 23;
    const ZoneTable t = BuildZoneTable(ZoneTableInputsOf(f.s));
    EXPECT_EQ(t.zoneCount, 24);
    EXPECT_EQ(t.closeTop, 6760);
    EXPECT_EQ(t.windowHeight, 7710);
}
