#include "analysis/profile_stats.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

using namespace analysis;

namespace {
// Samples from degrees, sample 1 first; the rest of the record holds no sample.
Samples fromDegrees(std::initializer_list<double> degrees) {
    Samples v;
    v.fill(SampleNone);
    int s = 1;
    for (double d : degrees)
        v[s++] = int16_t(std::lround(d * 10));
    return v;
}
Samples fromTenths(const std::vector<int>& tenths) {
    Samples v;
    v.fill(SampleNone);
    for (size_t i = 0; i < tenths.size(); ++i)
        v[static_cast<long long>(i) + 1] = int16_t(tenths[i]);
    return v;
}
} // namespace

TEST(PeakReference, PositionIsThePeakSampleMinusOneInSinglePrecision) {
    // Peak at sample 10 at 0.1 s: the graph keeps 0.9 s as a float, a hair below 0.9.
    const PeakRef late = PeakReference(0.9f, 0, 0.1);
    EXPECT_LT(late.Position, 9.0);
    EXPECT_NEAR(late.Position, 9.0, 1e-5);
    // Peak at sample 4: 0.3 s is kept a hair above 0.3.
    EXPECT_GT(PeakReference(0.3f, 0, 0.1).Position, 3.0);
    // Start offset: the analysis adds it back, so P stays the peak sample minus one.
    EXPECT_DOUBLE_EQ(PeakReference(5.0f, 3, 1.0).Position, 8.0);
}

struct WindowCase {
    const char* name;
    std::vector<int> tenths;
    int kind; // 1 rising, 4 caldro, 5 cooling
    int low, high;
    double peak;
    WindowScan expected;
};

class WindowScanTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowScanTest, CountsEntryAndExit) {
    const WindowCase& c = GetParam();
    const Samples v = fromTenths(c.tenths);
    const int n = int(c.tenths.size());
    WindowScan got;
    if (c.kind == 1)
        got = ScanRisingWindow(v, n, c.low, c.high, c.peak);
    else if (c.kind == 4)
        got = ScanCaldroWindow(v, n, c.low, c.peak);
    else
        got = ScanCoolingWindow(v, n, c.low, c.high, c.peak);
    EXPECT_EQ(got.Count, c.expected.Count);
    EXPECT_EQ(got.Entry, c.expected.Entry);
    EXPECT_EQ(got.Exit, c.expected.Exit);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowScanTest,
    ::testing::Values(
        WindowCase{"RisingDipBeforePeakCountsAndHighEnds",
                   {1499, 1500, 1505, 1490, 1600, 1800, 2000, 2100},
                   1,
                   150,
                   180,
                   7.0,
                   {4, 2, 6}},
        WindowCase{"RisingLowZeroIsNotMeasured", {1500, 1600, 1900}, 1, 0, 180, 2.0, {0, 0, 0}},
        WindowCase{
            "RisingFirstSampleAtHighEndsAtOnce", {1800, 1500, 1600}, 1, 150, 180, 2.0, {0, 0, 1}},
        WindowCase{"RisingDipAfterPeakNeitherCountsNorEnds",
                   {1500, 1600, 1700, 1490, 1550},
                   1,
                   150,
                   180,
                   2.0,
                   {4, 1, 0}},
        WindowCase{
            "RisingInvalidSampleIsTheExit", {1500, 1550, 4095, 1600}, 1, 150, 180, 9.0, {2, 1, 3}},
        // The float32 peak of sample 10 at 0.1 s lies below 9: a dip at sample 9 is after it.
        WindowCase{"RisingDipAtFloatPeakBorderIsAfterThePeak",
                   {1500, 1510, 1520, 1530, 1540, 1550, 1560, 1570, 1490, 1600},
                   1,
                   150,
                   180,
                   double(0.9f) / 0.1,
                   {9, 1, 0}},
        WindowCase{"RisingDipJustBeforeFloatPeakCounts",
                   {1500, 1510, 1490, 1600},
                   1,
                   150,
                   180,
                   double(0.3f) / 0.1,
                   {4, 1, 0}},
        WindowCase{"CaldroDipBeforePeakCountsFirstDipAfterEnds",
                   {2100, 2200, 2160, 2300, 2250, 2150, 2000},
                   4,
                   217,
                   0,
                   3.0,
                   {4, 2, 6}},
        WindowCase{"CaldroLowZeroIsNotMeasured", {2200, 2300}, 4, 0, 0, 1.0, {0, 0, 0}},
        WindowCase{"CaldroInvalidBeforePeakCountsOnceAndEnds",
                   {2200, 2300, 4095, 2400},
                   4,
                   217,
                   0,
                   3.0,
                   {3, 1, 0}},
        WindowCase{"CoolingCountsFromLowToHigh",
                   {2300, 2400, 2200, 2000, 1800, 1600, 1500, 1400},
                   5,
                   200,
                   150,
                   1.0,
                   {3, 4, 7}},
        WindowCase{"CoolingLowNotAboveHighIsNeverEntered",
                   {2300, 2400, 2200, 2000, 1800, 1600, 1500, 1400},
                   5,
                   150,
                   200,
                   1.0,
                   {0, 0, 4}},
        WindowCase{"CoolingPeakAtFirstSampleReadsSampleOne",
                   {1800, 1600, 1400},
                   5,
                   200,
                   150,
                   0.0,
                   {2, 1, 3}},
        WindowCase{"CoolingClimbBackAboveLowStillCounts",
                   {2400, 1900, 2100, 1900, 1400},
                   5,
                   200,
                   150,
                   0.0,
                   {3, 2, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowSlope, RisingWindowSlopeUsesEntryAndExitSamples) {
    const Samples v = fromDegrees({149.9, 150.0, 150.5, 149.0, 160.0, 180.0, 200.0});
    const WindowScan w = ScanRisingWindow(v, 7, 150, 180, 7.0);
    // (180.0 - 150.0) over 4 s.
    EXPECT_EQ(WindowSlopeText(v, w, 1.0), "+7.5");
    EXPECT_EQ(WindowSlopeText(v, WindowScan{3, 2, 0}, 1.0), "+0.0");
    EXPECT_EQ(WindowSlopeText(v, WindowScan{0, 0, 0}, 1.0), "+0.0");
}

TEST(WindowSlope, SignFollowsTheShownFigure) {
    EXPECT_EQ(SignedSlopeText(-2.3), "-2.3");
    EXPECT_EQ(SignedSlopeText(1.8), "+1.8");
    EXPECT_EQ(SignedSlopeText(0.0), "+0.0");
    EXPECT_EQ(SignedSlopeText(-0.04), "+0.0"); // shows as zero
}

TEST(WindowSlope, CaldroEnteredAtThePeakPositionFormsNoSlope) {
    const Samples v = fromDegrees({210, 220, 216, 230, 225, 215, 200});
    const PeakRef peak = PeakReference(3.0f, 0, 1.0);
    const WindowScan w = ScanCaldroWindow(v, 7, 217, peak.Position);
    // From the entry (220.0 at sample 2) to the sample nearest P (216.0 at sample 3) over 1 s.
    EXPECT_EQ(CaldroSlopeText(v, w, 1.0, peak), "-4.0");
    EXPECT_EQ(CaldroSlopeText(v, WindowScan{2, 3, 0}, 1.0, peak), "+0.0");
    // Float comparison: entry 9 at 0.1 s is not before the float peak time of sample 10.
    const PeakRef late = PeakReference(0.9f, 0, 0.1);
    EXPECT_EQ(CaldroSlopeText(v, WindowScan{1, 9, 0}, 0.1, late), "+0.0");
}

TEST(MaxSlopes, HalfSecondSamplingComparesSamplesFortyApart) {
    std::vector<int> ramp;
    for (int s = 1; s <= 100; ++s)
        ramp.push_back(1000 + 10 * s); // 1 degree per sample = 2 degrees per second
    for (int s = 1; s <= 100; ++s)
        ramp.push_back(2000 - 15 * s);
    const Samples v = fromTenths(ramp);
    EXPECT_FLOAT_EQ(MaxRisingSlope(v, 99.0, 20.0, 0.5), 2.0f);
    // After the peak 1.5 degrees per sample = 3 degrees per second.
    EXPECT_FLOAT_EQ(MaxFallingSlope(v, 200, 99.0, 20.0, 0.5), -3.0f);
}

TEST(MaxSlopes, WindowOfHalfSamplesRoundsPairsToEvenAndDividesByNominalWindow) {
    // 2 s per sample, W = 15 s: w = 7.5, j = s + 7 for odd s and s + 8 for even s.
    std::vector<int> ramp;
    for (int s = 1; s <= 40; ++s)
        ramp.push_back(100 * s % 3500);
    const Samples v = fromTenths(ramp);
    EXPECT_FLOAT_EQ(MaxRisingSlope(v, 30.0, 15.0, 2.0), float(80 / 15.0));
}

TEST(MaxSlopes, NoPairGivesZeroNeverTheWrongSign) {
    const Samples fall = fromDegrees({200, 190, 180, 170, 160, 150, 140, 130, 120, 110, 100, 90});
    EXPECT_EQ(MaxRisingSlope(fall, 11.0, 10.0, 1.0), 0.0f); // only falls before the peak
    const Samples rise = fromDegrees({100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210});
    EXPECT_EQ(MaxFallingSlope(rise, 12, 0.0, 10.0, 1.0), 0.0f);  // never falls
    EXPECT_EQ(MaxRisingSlope(rise, 5.0, 10.0, 1.0), 0.0f);       // peak before one window
    EXPECT_EQ(MaxFallingSlope(rise, 12, 11.0, 10.0, 1.0), 0.0f); // peak at the last sample
    EXPECT_EQ(MaxRisingSlope(rise, 11.0, 0.0, 1.0), 0.0f);       // window without width
}

TEST(MaxSlopes, PairsTouchingAnInvalidSampleArePassedOver) {
    std::vector<int> v(30, 1000);
    v[0] = 900;
    v[10] = 4095; // the pair (1, 11) is passed over
    v[11] = 1200;
    const Samples s = fromTenths(v);
    // Pair (2, 12): 1200 - 1000 over 10 s.
    EXPECT_FLOAT_EQ(MaxRisingSlope(s, 25.0, 10.0, 1.0), 2.0f);
}
