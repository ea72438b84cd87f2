#include "graph/graph_scale.h"
#include "model/device_models.h"
#include "model/profile_store.h"
#include "model/settings_header.h"

#include <gtest/gtest.h>
#include <memory>

using namespace graph;

namespace {
std::unique_ptr<ProfileSet> emptySet(int16_t fill = SampleNone) {
    auto set = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch)
        set->Channels[ch].fillSamples(fill);
    return set;
}
} // namespace

TEST(FullScale, NextHundredAboveThePeakChoosesTheScale) {
    struct Row {
        int peak;
        float full;
        int div, major;
    };
    const Row rows[] = {{0, 500, 55, 5},     {399, 500, 55, 5},   {400, 1000, 55, 5},
                        {999, 2000, 44, 4},  {1899, 2000, 44, 4}, {2500, 3000, 66, 6},
                        {2899, 3000, 66, 6}, {2900, 4000, 44, 4}, {3999, 5000, 55, 5}};
    for (const auto& r : rows) {
        const FullScale f = chooseFullScale(r.peak);
        EXPECT_EQ(f.fullScaleTemp, r.full) << r.peak;
        EXPECT_EQ(f.div, r.div) << r.peak;
        EXPECT_EQ(f.major, r.major) << r.peak;
        EXPECT_EQ(f.div, 11 * f.major);
    }
}

TEST(StartOffset, EarliestCrossingOverTheChannels) {
    auto set = emptySet(200);
    for (int s = 120; s <= 500; ++s)
        set->Channels[1].Samples[s] = 600;
    for (int s = 95; s <= 500; ++s)
        set->Channels[2].Samples[s] = 600;
    EXPECT_EQ(scanStart(*set, 2, 1000, 50, true).offset, 94);
    EXPECT_EQ(scanStart(*set, 2, 1000, 50, true).peak, 600);
}

TEST(StartOffset, CrossingAtTheFirstSampleCountsAsNotFound) {
    auto set = emptySet(200);
    set->Channels[1].fillSamples(600); // at the start temperature from sample 1
    for (int s = 95; s <= 500; ++s)
        set->Channels[2].Samples[s] = 600;
    EXPECT_EQ(scanStart(*set, 2, 1000, 50, true).offset, 94);
    // A channel scanned later that starts above sets it back to 0.
    set->Channels[3].fillSamples(600);
    EXPECT_EQ(scanStart(*set, 3, 1000, 50, true).offset, 0);
}

TEST(ValidSpan, TimeAxisRoundsUpToWholeHundredsWithinTheRecord) {
    auto set = emptySet(500);
    // Valid to the end of an 8000-sample record at 0.5 s: 4100 s, capped to the record.
    EXPECT_EQ(validSampleSpan(*set, 6, 8000, 0), 8001);
    EXPECT_EQ(profileSampleCountFor(8001, 0.5, 8000, true), 8000);
    // Valid for 3000 samples at 0.1 s: 300 s valid gives a 400 s axis.
    for (int s = 3001; s <= 8008; ++s)
        set->Channels[1].Samples[s] = SampleNone;
    auto partial = emptySet();
    for (int s = 1; s <= 3000; ++s)
        partial->Channels[1].Samples[s] = 500;
    EXPECT_EQ(validSampleSpan(*partial, 1, 8000, 0), 3001);
    EXPECT_EQ(profileSampleCountFor(3001, 0.1, 8000, true), 4000);
    EXPECT_EQ(profileSampleCountFor(3001, 0.1, 8000, false), 8000);
}

TEST(CurveLines, AccelerationChannelsTakeXvAndZvWhateverTheOtherModelCounts) {
    struct Row {
        int ch, channels;
        int model;
        int line;
    };
    const Row rows[] = {
        {7, 8, 0, 9}, {8, 8, 0, 10}, {6, 8, 0, 6}, // K42HXZ
        {5, 6, 1, 9}, {6, 6, 1, 10}, {4, 6, 1, 4}, // K44HXZ
        {7, 8, 2, 7}, {8, 8, 2, 8},                // K48HX: no acceleration
        {5, 6, 0, 9}, {6, 6, 0, 10},               // a K42HXZ counted as six channels
    };
    for (const auto& r : rows)
        EXPECT_EQ(VibrationLineOf(r.model, r.channels, r.ch), r.line) << r.ch << "/" << r.channels;
    // Never a line past the ten legend entries, for any channel of any profile.
    for (int channels = 0; channels <= 8; ++channels)
        for (int ch = 1; ch <= 8; ++ch)
            EXPECT_LE(VibrationLineOf(0, channels, ch), 10);
}

TEST(CurveLines, BandSlotsUseTheBandRows) {
    EXPECT_EQ(colourRow(1), 1);
    EXPECT_EQ(colourRow(7), 7);
    EXPECT_EQ(colourRow(8), 4);
    EXPECT_EQ(colourRow(9), 5);
}

TEST(SampleWindows, PositionsFromTheWindowAndOffset) {
    const SampleWindow w = sampleWindow({10, 110, 0, 3000}, 0.5, 4);
    EXPECT_EQ(w.first, 24);
    EXPECT_EQ(w.last, 244); // 10 + 1.1 x 100 s = 120 s
    EXPECT_EQ(sampleWindow({0, 100000, 0, 1}, 0.1, 0).last, 32767);
    // A typed window far before time 0 is held at the floor, never past what an int holds.
    const SampleWindow early = sampleWindow({-1e12f, 100, 0, 1}, 0.1, 0);
    EXPECT_EQ(early.first, LowestPosition);
    EXPECT_EQ(early.last, 32767);
    EXPECT_EQ(sampleWindow({-50, 50, 0, 1}, 0.5, 3).first, -97);
}

TEST(ScrollRanges, PositionsStayWithinTheBar) {
    // A typed window starting before 0 or late in the profile still gives a value in 0..Max.
    const ScrollSetting early = timeScrollRange({-50, 50, 0, 3000}, 4000, 0.1);
    EXPECT_GE(early.value, 0);
    EXPECT_LE(early.value, early.max);
    const ScrollSetting late = timeScrollRange({390, 400.5f, 0, 3000}, 4000, 0.1);
    EXPECT_LE(late.value, late.max);
    const ScrollSetting low = tempScrollRange({0, 100, -500, 500}, 3000);
    EXPECT_GE(low.value, 0);
    EXPECT_LE(low.value, low.max);
}

TEST(ScrollRanges, TimeBarOfAHalfWindow) {
    const ScrollSetting s = timeScrollRange({200, 400, 0, 3000}, 4000, 0.1);
    EXPECT_EQ(s.largeChange, 5500);
    EXPECT_EQ(s.max, 5500);
    EXPECT_EQ(s.value, 5000);
    EXPECT_EQ(s.smallChange, 500);
    const ScrollSetting t = tempScrollRange({0, 100, 1500, 3000}, 3000);
    EXPECT_EQ(t.largeChange, 2750);
    EXPECT_EQ(t.value, 5500 - 2500 - 2750);
}

TEST(ScrollRanges, StepThatRoundsToNothingIsOne) {
    const ScrollSetting s = timeScrollRange({0, 0.1f, 0, 3000}, 4000, 0.1);
    EXPECT_LT(s.largeChange, 6);
    EXPECT_EQ(s.smallChange, 1);
    // And a move of one unit is then accepted.
    EXPECT_TRUE(timeScrollMove({0, 0.1f, 0, 3000}, 1, 0, 0, 4000, 0.1).has_value());
}

TEST(ScrollMoves, PanningLeftPastZeroClampsTheStart) {
    // 10..110 s of 1000 s: 20 s is 20 / 1100 * 11000 = 200 units.
    const auto w = timeScrollMove({10, 110, 0, 3000}, 300, 500, 100, 10000, 0.1);
    ASSERT_TRUE(w);
    EXPECT_FLOAT_EQ(w->timeStart, 0);
    EXPECT_FLOAT_EQ(w->timeEnd, 90);
}

TEST(ScrollMoves, RefusedMoves) {
    EXPECT_FALSE(timeScrollMove({0, 100, 0, 3000}, 1000, 0, 91, 10000, 0.1));    // not whole steps
    EXPECT_FALSE(timeScrollMove({900, 1000, 0, 3000}, 200, 0, 100, 10000, 0.1)); // past the end
    EXPECT_FALSE(tempScrollMove({0, 100, 1500, 3000}, 0, 500, 250, 3000));       // above full scale
    EXPECT_FALSE(tempScrollMove({0, 100, 0, 1500}, 600, 500, 100, 3000));        // below 0
    const auto down = tempScrollMove({0, 100, 1500, 3000}, 750, 500, 250, 3000);
    ASSERT_TRUE(down);
    EXPECT_FLOAT_EQ(down->tempMin, 1350);
}

TEST(Zoom, ZoomInCentresAndSnapsTheWindow) {
    const ViewWindow w{0, 800, 0, 3000};
    const ViewWindow a = zoomWindow(w, 500, 2173, true, 800);
    EXPECT_FLOAT_EQ(a.timeStart, 320);
    EXPECT_FLOAT_EQ(a.timeEnd, 720);
    EXPECT_FLOAT_EQ(a.tempMin, 1500);
    EXPECT_FLOAT_EQ(a.tempMax, 3000);
    const ViewWindow b = zoomWindow(w, 100, 100, true, 800);
    EXPECT_FLOAT_EQ(b.timeStart, 0);
    EXPECT_FLOAT_EQ(b.timeEnd, 400);
    EXPECT_FLOAT_EQ(b.tempMin, 0);
    EXPECT_FLOAT_EQ(b.tempMax, 1500);
}

TEST(Zoom, WindowIsKeptInsideTheRecordAndBelowFiveHundredDegrees) {
    const ViewWindow end = zoomWindow({0, 800, 0, 3000}, 790, 1000, true, 800);
    EXPECT_FLOAT_EQ(end.timeEnd, 800);
    EXPECT_FLOAT_EQ(end.timeStart, 400);
    const ViewWindow out = zoomWindow({0, 400, 3000, 4500}, 100, 4200, false, 800);
    EXPECT_FLOAT_EQ(out.tempMax, 5000);
    EXPECT_FLOAT_EQ(out.tempMin, 2000);
}

// Zoomed out to a window as long as the record (or the 500 degrees) or longer, a click near the
// end moves it back inside: it starts at 0, never a rounding below, where the curves would start a
// sample late against the axis.
TEST(Zoom, AWindowAsLongAsTheRecordStartsAtZero) {
    int checked = 0;
    for (int k = 1; k < 500; ++k) {
        // A 500 s window zoomed out round a point in its later half, on a 1000 s record.
        const ViewWindow w{250.3f, 750.3f, 1000, 3500};
        const double mouse = 500.5 + k * 0.123;
        const ViewWindow out = zoomWindow(w, mouse, 2600 + k * 0.45, false, 1000);
        EXPECT_GE(out.timeStart, 0.0f) << mouse;
        EXPECT_NEAR(out.timeEnd - out.timeStart, 1000, 1e-3) << mouse;
        EXPECT_GE(out.tempMin, 0.0f) << mouse;
        EXPECT_NEAR(out.tempMax - out.tempMin, 5000, 1e-3) << mouse;
        ++checked;
    }
    EXPECT_EQ(checked, 499);
}

TEST(Zoom, InThenOutGivesTheSpansBack) {
    const ViewWindow w{0, 800, 0, 3000};
    const ViewWindow in = zoomWindow(w, 400, 1500, true, 800);
    const ViewWindow out = zoomWindow(in, 400, 1500, false, 800);
    EXPECT_FLOAT_EQ(out.timeEnd - out.timeStart, 800);
    EXPECT_FLOAT_EQ(out.tempMax - out.tempMin, 3000);
}

TEST(Zoom, NarrowTemperatureWindowRefusesZoomingIn) {
    // Refused from 10.0 up to but not including 20.0 degrees (spans in tenths).
    const std::pair<double, bool> cases[] = {
        {375, false}, {200, false},  {199.9, true}, {187.5, true},
        {100, true},  {99.9, false}, {50, false}, // a narrower typed window passes
    };
    for (auto [span, refused] : cases)
        EXPECT_EQ(zoomInRefused(span), refused) << span;
}

TEST(Readouts, ReadingRules) {
    ChannelRecord rec;
    rec.fillSamples(1234);
    rec.Samples[11] = 3500;
    rec.Samples[12] = 3499;
    EXPECT_EQ(readingText(rec, 0, 0.1, 0, true), "123.4");
    EXPECT_EQ(readingText(rec, 1.0, 0.1, 0, true), "");       // sample 11 is 3500
    EXPECT_EQ(readingText(rec, 1.1, 0.1, 0, true), "349.9");  // 3499 is still a reading
    EXPECT_EQ(readingText(rec, 0.1, 0.1, 9, true), "");       // offset 9 gives sample 11
    EXPECT_EQ(readingText(rec, 0, 0.1, 0, false), "");        // channel off
    EXPECT_EQ(readingText(rec, 800.8, 0.1, 0, true), "");     // past sample 8008
    EXPECT_EQ(readingText(rec, -1, 0.1, 0, true), "");        // before sample 1
    EXPECT_EQ(readingText(rec, 10, 0.1, 0, true, 100.0), ""); // beyond the shown profile
}

TEST(Readouts, SlopeFromTheShownTexts) {
    EXPECT_EQ(slopeText("150.0", "100.0", "10.0"), "5.0");
    EXPECT_EQ(slopeText("100.0", "150.0", "10.0"), "-5.0");
    EXPECT_EQ(slopeText("150.0", "100.0", "0.0"), "");
    EXPECT_EQ(slopeText("", "100.0", "10.0"), "");
    EXPECT_EQ(slopeText("150.0", "", "10.0"), "");
}

TEST(LoadedHeader, OutOfRangeFieldsAreReplaced) {
    ChannelRecord h;
    h.SampleTimeIdx = 7;
    h.SampleCountIdx = 6;
    h.ChannelMask = QStringLiteral("2xxxxxxx");
    h.LineSpeed = 0;
    h.ZoneCountMinus1 = 24;
    h.LineLength = 0;
    settings::CheckHeaderForSettings(h, settings::LoadedLineLengthDefault);
    EXPECT_EQ(h.SampleTimeIdx, 0);
    EXPECT_EQ(h.SampleCountIdx, 0);
    EXPECT_EQ(h.ChannelMask.text(), "11111111");
    EXPECT_EQ(h.LineSpeed, 100);
    EXPECT_EQ(h.ZoneCountMinus1, 0);
    EXPECT_EQ(h.LineLength, 1000);
}
