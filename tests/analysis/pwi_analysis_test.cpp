/*
 * Tests the PWI figures and the grid the analysis builds from them. PwiOfTime, PwiOfPeak and
 * PwiOfSlope give a measured value as a percent of half the spec range, measured from the range's
 * centre, and give no value when the range has no width. ComputePwiGrid takes inputs drawn from
 * the fixture state, the greyed legend flags and the analysis record, which it also writes: window
 * counts, entries, slopes and the item and channel of the largest figure. It returns rows of cells
 * with value and PWI texts, red flags, per-row spreads, the largest figure and an NG verdict. Each
 * test sets specs or channel data on a fresh fixture, builds a profile with preheatProfile or
 * setChannel, then computes.
 */
#include "analysis/pwi_analysis.h"
#include "analysis/zone_analysis.h"

#include "analysis_fixture.h"

#include <gtest/gtest.h>

using namespace analysis;

namespace {
// No legend entry is greyed; the excluded-channel cases grey one on their own copy instead.
const LegendGreyed kNoneGreyed{};

// Items and channels are counted from 1, as the PwiItem constants are, so cell(g, PwiItemT2, 4)
// reads items[PwiItemT2 - 1].cells[3].
const PwiCell& cell(const PwiGrid& g, int item, int ch) {
    return g.items[size_t(item - 1)].cells[size_t(ch - 1)];
}
} // namespace

// The name becomes the test's suffix; an empty expected means the figure is blank.
struct PwiFigureCase {
    const char* name;
    double x;
    int low, high;
    std::optional<double> expected;
};

class PwiOfTimeTest : public ::testing::TestWithParam<PwiFigureCase> {};

// Against 60..120 the centre is 90 and half the range is 30, so 120 gives (120 - 90) / 30 x 100 =
// 100 and 45 gives -150: values outside the range go beyond ±100.
TEST_P(PwiOfTimeTest, IsPercentOfHalfTheRangeFromTheCentre) {
    const auto& c = GetParam();
    const auto got = PwiOfTime(c.x, c.low, c.high);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
        EXPECT_DOUBLE_EQ(*got, *c.expected);
    }
}

// Both blank cases have low equal to high, so half the range is zero and no figure can be formed.
INSTANTIATE_TEST_SUITE_P(
    Figures, PwiOfTimeTest,
    ::testing::Values(PwiFigureCase{"AtHigh", 120, 60, 120, 100.0},
                      PwiFigureCase{"AtLow", 60, 60, 120, -100.0},
                      PwiFigureCase{"AtCentre", 90, 60, 120, 0.0},
                      PwiFigureCase{"BelowLow", 45, 60, 120, -150.0},
                      PwiFigureCase{"LowEqualsHighIsBlank", 60, 60, 60, std::nullopt},
                      PwiFigureCase{"EmptySpecIsBlank", 0, 0, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// 245.3 against 230..250 is 5.3 / 10 x 100 = 53, checked within 1e-4 because the centre is held in
// single precision; the slope 2.1 against 1..3 gives about 10.
TEST(PwiFigures, PeakAndSlopesUseSinglePrecisionCentre) {
    EXPECT_NEAR(*PwiOfPeak(245.3, 230, 250), 53.0, 1e-4);
    EXPECT_FALSE(PwiOfPeak(240, 240, 240).has_value());
    const auto rise = PwiOfSlope(2.1f, 1.0f, 3.0f);
    ASSERT_TRUE(rise.has_value());
    EXPECT_FLOAT_EQ(*rise, (2.1f - 2.0f) * 100.0f / 1.0f);
    EXPECT_FALSE(PwiOfSlope(1.0f, 2.5f, 2.5f).has_value());
}

// T2 times of 120, 60, 90 and 45 s against a 60..120 window give 100, -100, 0 and -150; only the
// last is red, and the spread is 120 - 45 = 75.0.
TEST(PwiGrid, PreheatTimesPeakAndVerdict) {
    AnalysisFixture f;
    f.preheatProfile(1, 120);
    f.preheatProfile(2, 60);
    f.preheatProfile(3, 90);
    f.preheatProfile(4, 45);
    const PwiGrid g = ComputePwiGrid(PwiInputsOf(f.s), kNoneGreyed, f.s.Analysis);

    const char* values[] = {"120.0", "60.0", "90.0", "45.0"};
    const char* pwis[] = {"100", "-100", "0", "-150"};
    for (int ch = 1; ch <= 4; ++ch) {
        EXPECT_EQ(cell(g, PwiItemT2, ch).value.text, values[ch - 1]);
        EXPECT_EQ(cell(g, PwiItemT2, ch).pwi.text, pwis[ch - 1]);
        EXPECT_EQ(cell(g, PwiItemT2, ch).pwiRed, ch == 4);
        EXPECT_EQ(cell(g, PwiItemPeak, ch).value.text, "245.3");
        EXPECT_EQ(cell(g, PwiItemPeak, ch).pwi.text, "53");
    }
    EXPECT_EQ(g.items[PwiItemT2 - 1].spread.text, "75.0");
    EXPECT_EQ(g.items[PwiItemPeak - 1].spread.text, "0.0");
    // The analysis record is indexed [window][channel]; window 2's count for channel 4 matches its
    // 45 s preheat.
    EXPECT_EQ(f.s.Analysis.TempWindowCount[2][4], 45);
    EXPECT_EQ(f.s.Analysis.TempWindowEntry[2][1], 6);
    // Rise from 160 to 220 over the 10 s window; fall from the peak to 100.
    EXPECT_EQ(cell(g, PwiItemMaxRise, 1).value.text, "6.00");
    EXPECT_FLOAT_EQ(f.s.Analysis.MaxRiseSlope[1], 6.0f);
    EXPECT_EQ(cell(g, PwiItemMaxFall, 1).value.text, "-14.53");
    EXPECT_EQ(cell(g, PwiItemMaxFall, 1).pwi.text, "-45");
    // T2 of channel 4 is the largest.
    EXPECT_EQ(g.maxPwiText, "150");
    EXPECT_TRUE(g.ng);
    EXPECT_EQ(f.s.Analysis.ShownMaxPwiItem, PwiItemT2);
    EXPECT_EQ(f.s.Analysis.ShownMaxPwiChannel, 4);
    // Rows beyond the temperature channels are not written.
    EXPECT_FALSE(cell(g, PwiItemT2, 5).value.write);
}

// Items 1, 3 and 5 are not written at all, so the panel keeps whatever those labels hold; only
// items 2, 4, 6, 7 and 8 carry figures.
TEST(PwiGrid, UnselectedWindowsKeepTheirLabels) {
    AnalysisFixture f;
    f.preheatProfile(1, 90);
    const PwiGrid g = ComputePwiGrid(PwiInputsOf(f.s), kNoneGreyed, f.s.Analysis);
    for (int item : {1, 3, 5}) {
        EXPECT_FALSE(cell(g, item, 1).value.write) << item;
        EXPECT_FALSE(g.items[size_t(item - 1)].spread.write) << item;
    }
    for (int item : {2, 4, 6, 7, 8})
        EXPECT_TRUE(cell(g, item, 1).value.write) << item;
}

// A figure equal to the limit passes: 150 against 150 is OK, while against 149 it is NG and its
// cell is red.
TEST(PwiGrid, MaximumEqualToLimitIsOkOneAboveIsNg) {
    for (int limit : {150, 149}) {
        AnalysisFixture f;
        f.s.Specs[1].MaxPwi = int16_t(limit);
        f.preheatProfile(1, 45);
        const PwiGrid g = ComputePwiGrid(PwiInputsOf(f.s), kNoneGreyed, f.s.Analysis);
        EXPECT_EQ(g.maxPwiText, "150");
        EXPECT_EQ(g.ng, limit == 149);
        EXPECT_EQ(cell(g, PwiItemT2, 1).pwiRed, limit == 149);
    }
}

// Each case changes the fixture or the greyed flags before the grid is computed; capture-free
// lambdas convert to this pointer.
struct ExcludedCase {
    const char* name;
    void (*exclude)(AnalysisFixture&, LegendGreyed&);
};

class PwiExcludedChannel : public ::testing::TestWithParam<ExcludedCase> {};

// Channel 2 carries the only figure beyond the limit (45 s gives -150), so once it is excluded the
// verdict is OK. Its cells are written empty rather than left alone, and the T2 spread comes from
// channel 1 alone, 0.0.
TEST_P(PwiExcludedChannel, HasEmptyCellsAndTakesNoPart) {
    AnalysisFixture f;
    f.preheatProfile(1, 90);
    f.preheatProfile(2, 45); // the only figure beyond the limit
    LegendGreyed greyed{};
    GetParam().exclude(f, greyed);
    const PwiGrid g = ComputePwiGrid(PwiInputsOf(f.s), greyed, f.s.Analysis);
    for (int item : {2, 4, 6, 7, 8}) {
        EXPECT_TRUE(cell(g, item, 2).value.write);
        EXPECT_EQ(cell(g, item, 2).value.text, "");
        EXPECT_EQ(cell(g, item, 2).pwi.text, "");
    }
    EXPECT_EQ(g.items[PwiItemT2 - 1].spread.text, "0.0");
    EXPECT_FALSE(g.ng);
    EXPECT_NE(f.s.Analysis.ShownMaxPwiChannel, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PwiExcludedChannel,
    ::testing::Values(
        ExcludedCase{"MaskZero",
                     [](AnalysisFixture& f, LegendGreyed&) {
                         // The second character is the second channel; a '0' there drops channel 2
                         // from the analysis.
                         f.s.DataChannelMask = QStringLiteral("10110000");
                     }},
        ExcludedCase{"CurveHidden",
                     [](AnalysisFixture& f, LegendGreyed&) { f.s.Options.CurveShow(1, 2) = 0; }},
        ExcludedCase{"LegendGreyed", [](AnalysisFixture&, LegendGreyed& g) { g[1] = true; }},
        ExcludedCase{"PeakAtFirstSample",
                     [](AnalysisFixture& f, LegendGreyed&) { f.s.Graph.ChannelMaxTime[2] = 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

// The first computation leaves figures in the analysis record; the second, with no channel
// selected, must write its spreads empty rather than leave the old ones, and must report 0 and OK.
TEST(PwiGrid, NoChannelAnalysedBlanksCellsAndSpreadAndIsOk) {
    AnalysisFixture f;
    f.preheatProfile(1, 45);
    ComputePwiGrid(PwiInputsOf(f.s), kNoneGreyed, f.s.Analysis); // a previous profile's figures
    f.s.DataChannelMask = QStringLiteral("00000000");
    const PwiGrid g = ComputePwiGrid(PwiInputsOf(f.s), kNoneGreyed, f.s.Analysis);
    for (int item : {2, 4, 6, 7, 8}) {
        EXPECT_EQ(cell(g, item, 1).value.text, "");
        EXPECT_TRUE(g.items[size_t(item - 1)].spread.write);
        EXPECT_EQ(g.items[size_t(item - 1)].spread.text, ""); // never the previous figure
    }
    EXPECT_EQ(g.maxPwiText, "0");
    EXPECT_FALSE(g.ng);
    EXPECT_EQ(f.s.Analysis.ShownMaxPwiItem, 0);
}

// Values of four digits are formatted in full, and the spread is 1200 - 1100 = 100.0.
TEST(PwiGrid, SpreadCountsValuesOfAThousandAndMore) {
    AnalysisFixture f;
    f.s.Specs[1].TimeLengthLow[2] = 1000;
    f.s.Specs[1].TimeLengthHigh[2] = 1300;
    f.preheatProfile(1, 1200);
    f.preheatProfile(2, 1100);
    const PwiGrid g = ComputePwiGrid(PwiInputsOf(f.s), kNoneGreyed, f.s.Analysis);
    EXPECT_EQ(cell(g, PwiItemT2, 1).value.text, "1200.0");
    EXPECT_EQ(g.items[PwiItemT2 - 1].spread.text, "100.0");
}

// With low equal to high, the time is still shown, and the PWI cell is written empty; the blank
// figure can never become the largest one shown.
TEST(PwiGrid, RangeWithoutWidthGivesBlankFigureOutsideTheVerdict) {
    AnalysisFixture f;
    f.s.Specs[1].TimeLengthLow[2] = 90;
    f.s.Specs[1].TimeLengthHigh[2] = 90;
    f.preheatProfile(1, 45);
    const PwiGrid g = ComputePwiGrid(PwiInputsOf(f.s), kNoneGreyed, f.s.Analysis);
    EXPECT_EQ(cell(g, PwiItemT2, 1).value.text, "45.0");
    EXPECT_TRUE(cell(g, PwiItemT2, 1).pwi.write);
    EXPECT_EQ(cell(g, PwiItemT2, 1).pwi.text, "");
    EXPECT_NE(f.s.Analysis.ShownMaxPwiItem, PwiItemT2);
}

// A blank record yields windows of 0..0, so T2 reads 0.0 and every PWI is empty; with no figure,
// the largest is 0 and the verdict is OK.
TEST(PwiGrid, EmptySpecificationOfAFirstStartGivesBlankFigures) {
    AnalysisFixture f;
    f.s.Specs[1] = SpecRecord();
    ResetWindowSelect(f.s.Specs);
    CopySelectedSpecToOptions(f.s);
    f.preheatProfile(1, 90);
    const PwiGrid g = ComputePwiGrid(PwiInputsOf(f.s), kNoneGreyed, f.s.Analysis);
    for (int item : {2, 4, 6, 7, 8})
        EXPECT_EQ(cell(g, item, 1).pwi.text, "") << item;
    EXPECT_EQ(cell(g, PwiItemT2, 1).value.text, "0.0"); // window 0..0 is not measured
    EXPECT_EQ(g.maxPwiText, "0");
    EXPECT_FALSE(g.ng);
}

TEST(PwiGrid, SlopeWindowWithoutWidthGivesBlankSlopeFigures) {
    AnalysisFixture f;
    f.s.Specs[1].DeltaTIdx = -1; // 5 x -1 + 5 = 0 s
    f.preheatProfile(1, 90);
    const PwiGrid g = ComputePwiGrid(PwiInputsOf(f.s), kNoneGreyed, f.s.Analysis);
    EXPECT_EQ(cell(g, PwiItemMaxRise, 1).value.text, "0.00");
    EXPECT_EQ(cell(g, PwiItemMaxRise, 1).pwi.text, "");
    EXPECT_EQ(cell(g, PwiItemMaxFall, 1).pwi.text, "");
}

// Equal magnitudes keep the cell judged first, so T4 of channel 3 wins over the peak of channel 1.
TEST(PwiGrid, EqualMagnitudesKeepTheEarliestCell) {
    AnalysisFixture f;
    // T4 of channel 3: 11 s against 60..120 gives -263; the peak of channel 1 at 213.7 against
    // 230..250 gives -263 as well. T4 is judged first.
    f.s.Specs[1].TimeLengthLow[4] = 60;
    f.s.Specs[1].TimeLengthHigh[4] = 120;
    // Samples are in tenths of a degree, so 2137 is a peak of 213.7, which gives (213.7 - 240) /
    // 10 x 100 = -263; 11 s against 60..120 gives -263.3, shown as -263.
    std::vector<int> one(5, 1400);
    one.insert(one.end(), 90, 1600);
    one.insert(one.end(), 90, 2300); // caldro 90 s: PWI 0
    one.push_back(2137);
    one.insert(one.end(), 10, 1000);
    f.setChannel(1, one, 5 + 90 + 90 + 1);
    f.preheatProfile(3, 90);
    const PwiGrid g = ComputePwiGrid(PwiInputsOf(f.s), kNoneGreyed, f.s.Analysis);
    ASSERT_EQ(cell(g, PwiItemT4, 3).pwi.text, "-263");
    ASSERT_EQ(cell(g, PwiItemPeak, 1).pwi.text, "-263");
    EXPECT_EQ(f.s.Analysis.ShownMaxPwiItem, PwiItemT4);
    EXPECT_EQ(f.s.Analysis.ShownMaxPwiChannel, 3);
}

// At 0.1 s per sample with a start offset of one sample, a peak at sample 11 is stored as
// 0.9 s (single precision, 0.89999998). The PWI statistics add the offset in double precision:
// P = 9.9999998, so sample 10 lies after the peak position and a drop below the caldro
// temperature there ends the window. The "Temp Zone" view holds the sum in single precision
// (exactly 1.0 s, P = 10), so for it the same drop still counts.
TEST(PwiGrid, PeakPositionAddsTheStartOffsetInDoublePrecision) {
    AnalysisFixture f;
    f.s.Options.SampleTimeIdx = 0; // 0.1 s
    f.s.Graph.StartSampleOffset = 1;
    std::vector<int> v = {1000, 1000, 1000, 1000, 1000, 2200, 2200, 2200, 2200, 2100, 2453};
    v.insert(v.end(), 5, 2200);
    v.insert(v.end(), 5, 1000);
    f.setChannel(1, v, 11);
    // (11 - 1 - 1) x 0.1 is stored as a float, just under 0.9, which is what the comment above
    // relies on.
    f.s.Graph.ChannelMaxTime[1] = float((11 - 1 - 1) * 0.1);
    f.s.DataTempChannelCount = 1;
    f.s.PcbTempChannelCount = 1;

    // This is the PWI run, so the window ends at sample 10 after 4 samples.
    ComputePwiGrid(PwiInputsOf(f.s), kNoneGreyed, f.s.Analysis);
    EXPECT_EQ(f.s.Analysis.TempWindowEntry[4][1], 6);
    EXPECT_EQ(f.s.Analysis.TempWindowCount[4][1], 4);
    EXPECT_EQ(f.s.Analysis.TempWindowExit[4][1], 10);

    // The Temp Zone view overwrites the same fields; with its single-precision position, the drop
    // at sample 10 still counts, so the window runs on to 17.
    AnalyzeTempZones(ZoneInputsOf(f.s), kNoneGreyed, ZoneRunKind::View, f.s.Analysis);
    EXPECT_EQ(f.s.Analysis.TempWindowCount[4][1], 11);
    EXPECT_EQ(f.s.Analysis.TempWindowExit[4][1], 17);
}

// Slope limits a hair apart (0 and 1e-30 in specs.cfg) once made the figure overflow an int and
// passed the run as OK with a 33-digit PWI beside "Max PWI 100". The figure cannot be shown: the
// cell is blank and red, and the verdict is NG.
TEST(PwiGrid, AFigureBeyondWhatACellShowsIsBlankAndNeverOk) {
    // A high end of 1e-30 or 1e-7 leaves half a range so small that the figure cannot fit a cell.
    // Both must still be judged, shown blank and red, make the run NG, and keep maxPwi within a
    // 16-bit value.
    for (float high : {1e-30f, 1e-7f}) {
        AnalysisFixture f;
        f.s.Specs[1].MaxRisingLow = 0;
        f.s.Specs[1].MaxRisingHigh = high;
        f.s.Specs[1].MaxPwi = 100;
        f.preheatProfile(1, 90);
        const PwiGrid g = ComputePwiGrid(PwiInputsOf(f.s), kNoneGreyed, f.s.Analysis);
        const PwiCell& rise = cell(g, PwiItemMaxRise, 1);
        EXPECT_TRUE(rise.judged) << high;
        EXPECT_EQ(rise.pwi.text, "") << high;
        EXPECT_TRUE(rise.pwiRed) << high;
        EXPECT_TRUE(g.ng) << high;
        EXPECT_NE(f.s.Analysis.ShownMaxPwiItem, PwiItemMaxRise) << high;
        EXPECT_LE(g.maxPwi, 32767) << high;
    }
}

// The largest figure a cell shows is judged as a number, not through an integer.
TEST(PwiGrid, LargeShownFiguresAreJudgedExactly) {
    // 60..61 has centre 60.5 and half range 0.5, so 90 s gives (90 - 60.5) / 0.5 x 100 = 5900, one
    // above the limit of 5899, hence NG.
    AnalysisFixture f;
    f.s.Specs[1].TimeLengthLow[2] = 60;
    f.s.Specs[1].TimeLengthHigh[2] = 61; // half a second: 90 s lies 5900 % out
    f.s.Specs[1].MaxPwi = 5899;
    f.preheatProfile(1, 90);
    const PwiGrid g = ComputePwiGrid(PwiInputsOf(f.s), kNoneGreyed, f.s.Analysis);
    EXPECT_EQ(cell(g, PwiItemT2, 1).pwi.text, "5900");
    EXPECT_EQ(g.maxPwiText, "5900");
    EXPECT_TRUE(g.ng);
}
