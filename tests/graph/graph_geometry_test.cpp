/*
 * Tests the geometry that places the profile graph in the picture and the frame texts drawn around
 * it. Each test builds a PlotGeometry from the picture size in units of fifteen per pixel, plus a
 * ViewWindow of seconds and tenths of a degree. It then checks the mapped coordinates, the label
 * texts and positions, and the zone marks. The FrameTexts tests also run the clash filters
 * (withoutClashes, settleZoneLabels) over those labels with a fixed text measure, and check that
 * no kept label overlaps another.
 */
#include "graph/graph_geometry.h"

#include <gtest/gtest.h>

using namespace graph;

namespace {
// Fifteen units a pixel: 19500 / 15 = 1300 and 7800 / 15 = 520.
const PlotGeometry G{19500, 7800}; // a 1300 x 520 pixel picture

// Keeps only the strings, so a whole scale can be compared with one vector.
std::vector<QString> texts(const std::vector<PlacedText>& v) {
    std::vector<QString> out;
    for (const auto& t : v)
        out.push_back(t.text);
    return out;
}
} // namespace

// The 400 s window takes 10/11 of the width, so its axis runs 40 s further, to 540. Likewise the
// 3000 temperature maximum plus 10 % gives 3300 at y = 0.
TEST(PlotGeometry, WindowFillsTenEleventhsOfThePlot) {
    const ViewWindow w{100, 500, 0, 3000};
    EXPECT_DOUBLE_EQ(G.timeToX(100, w), G.plotLeftX());
    EXPECT_NEAR(G.timeToX(500, w), G.plotLeftX() + G.plotWidth() * 10 / 11, 1e-9);
    EXPECT_NEAR(G.timeToX(540, w), G.plotRightX(), 1e-9); // the axis end shows 10 % more
    EXPECT_NEAR(G.windowY(0, w), G.plotBottomY(), 1e-9);
    EXPECT_NEAR(G.windowY(3300, w), 0, 1e-9);
    EXPECT_NEAR(G.fullScaleY(3000, 3000), G.plotBottomY() / 11, 1e-9);
}

TEST(PlotGeometry, MousePositionIsTheInverseOfTheMapping) {
    const ViewWindow w{40, 440, 500, 2500};
    for (double t : {40.0, 123.4, 440.0}) {
        EXPECT_NEAR(G.mouseTime(G.timeToX(t, w), w), t, 1e-6);
    }
    for (double v : {500.0, 1234.0, 2500.0}) {
        EXPECT_NEAR(G.mouseTemp(G.windowY(v, w), w), v, 1e-6);
    }
}

// Labels are right-aligned: each extra character moves the label 80 units left, from 180 to 100 to
// 20.
TEST(FrameScales, ThreeHundredDegreeScaleLabelsTenSteps) {
    const auto t = texts(temperatureScale(G, 66, 6, 3000));
    const std::vector<QString> want{"0",   "30",  "60",  "90",  "120", "150",
                                    "180", "210", "240", "270", "300"};
    EXPECT_EQ(t, want);
    const auto placed = temperatureScale(G, 66, 6, 3000);
    EXPECT_DOUBLE_EQ(placed[0].x, 180); // one character
    EXPECT_DOUBLE_EQ(placed[1].x, 100); // two
    EXPECT_DOUBLE_EQ(placed[4].x, 20);  // three
    EXPECT_NEAR(placed[0].y, G.plotBottomY() - 60, 1e-9);
}

TEST(FrameScales, FiftyDegreeAccelerationLabelsOneMajorLineHigher) {
    const auto a = accelerationScale(G, 55, 5, 500);
    const std::vector<QString> want{"0.0",  "0.02", "0.03", "0.05", "0.07",
                                    "0.08", "0.1",  "0.12", "0.13", "0.15"};
    EXPECT_EQ(texts(a), want);
    EXPECT_NEAR(a[0].y, G.gridY(5, 55) - 60, 1e-9);
    EXPECT_DOUBLE_EQ(a[0].x, G.SW - 350); // three characters
    EXPECT_DOUBLE_EQ(a[1].x, G.SW - 400); // four
}

// A 125 s axis in ten steps gives 12.5 s steps, so whole and half values alternate.
TEST(FrameScales, TimeLabelsDropTheDecimalPointOfWholeNumbers) {
    const std::vector<QString> whole{"0",   "80",  "160", "240", "320", "400",
                                     "480", "560", "640", "720", "800"};
    EXPECT_EQ(texts(timeScale(G, 800)), whole);
    const auto halves = texts(timeScale(G, 125));
    EXPECT_EQ(halves[1], "12.5");
    EXPECT_EQ(halves[2], "25");
    EXPECT_EQ(halves[3], "37.5");
    EXPECT_EQ(halves[10], "125");
}

TEST(FrameScales, ViewTemperatureLabelsRoundByTheTenthsDigit) {
    // 12.5 degrees shows 13, 12.4 shows 12.
    EXPECT_EQ(viewTemperatureScale(G, {0, 100, 125, 1125})[0].text, "13");
    EXPECT_EQ(viewTemperatureScale(G, {0, 100, 124, 1124})[0].text, "12");
    const auto labels = texts(viewTimeScale(G, {100, 200, 0, 1000}));
    EXPECT_EQ(labels.front(), "100");
    EXPECT_EQ(labels.back(), "200");
    const auto accel = viewAccelerationScale(G, {0, 100, 0, 3000}, 66, 6);
    ASSERT_EQ(accel.size(), 11u);
    EXPECT_EQ(accel.front().text, "0.0");
    EXPECT_EQ(accel.back().text, "1.0");
    EXPECT_NEAR(accel.back().y, G.gridY(60, 66) - 60, 1e-9);
}

// 100 cm/min is 1000 mm/min. A 500 mm zone then takes 30 s, the three zones end at 30, 60 and 120
// s, and zone 3's middle is (60 + 120) / 2 = 90.
TEST(ZoneMarks, ZoneTimesFollowTheConveyorSpeed) {
    const ZoneTable z{100, {500, 500, 1000}}; // 100 cm/min = 16.7 mm/s
    EXPECT_DOUBLE_EQ(zoneEndTime(z, 1), 30);
    EXPECT_DOUBLE_EQ(zoneEndTime(z, 3), 120);
    EXPECT_DOUBLE_EQ(zoneMidTime(z, 3), 90);
}

// A fresh zone table (one zone of length 0) once put "Z1" under the left axis.
TEST(ZoneMarks, AZoneAtTheStartIsLabelledRightOfTheAxis) {
    const ViewWindow w{0, 400, 0, 3000};
    for (double length : {0.0, 10.0, 500.0}) {
        // Zone lengths of 0, 10 and 500 mm each put the single label inside the left axis.
        const auto m = plainZoneMarks(G, w, ZoneTable{100, {length}});
        ASSERT_EQ(m.labels.size(), 1u);
        EXPECT_GT(m.labels[0].x, G.plotLeftX()) << length;
    }
}

// A speed of zero or below gives no finite zone times, and both variants must return empty marks.
TEST(ZoneMarks, StoppedOrReversedConveyorMarksNothing) {
    const std::vector<bool> none;
    for (double speed : {0.0, -5.0}) {
        const ZoneTable z{speed, {500, 500}};
        const ViewWindow w{0, 400, 0, 3000};
        EXPECT_TRUE(plainZoneMarks(G, w, z).boundaryX.empty()) << speed;
        const auto m = windowedZoneMarks(G, w, z, none, false);
        EXPECT_TRUE(m.boundaryX.empty() && m.labels.empty()) << speed;
    }
}

// The axis end is 150 + 10 % of the 100 s window = 160 s. Z2 spans 30..60 and Z4 spans 120..240,
// so both cross an edge and are labelled at it.
TEST(ZoneMarks, WindowedVariantLabelsTheZonesCrossingEitherEdge) {
    // Zones end at 30, 60, 120, 240 s; window 50..150 s, axis end 160 s.
    const ZoneTable z{100, {500, 500, 1000, 2000}};
    const ViewWindow w{50, 150, 0, 3000};
    std::vector<bool> ng{false, false, true, false};
    const auto m = windowedZoneMarks(G, w, z, ng, false);
    ASSERT_EQ(m.boundaryX.size(), 2u); // 60 and 120; 30 is before, 240 after the axis
    EXPECT_DOUBLE_EQ(m.boundaryX[0], nearest(G.timeToX(60, w)));
    ASSERT_EQ(m.labels.size(), 3u);
    EXPECT_EQ(m.labels[0].text, "Z2"); // reaches into the window from the left
    EXPECT_DOUBLE_EQ(m.labels[0].x, G.plotLeftX());
    EXPECT_EQ(m.labels[1].text, "Z3");
    EXPECT_TRUE(m.labels[1].red);
    EXPECT_EQ(m.labels[2].text, "Z4"); // runs past the right end
    EXPECT_DOUBLE_EQ(m.labels[2].x, G.plotRightX() - 300);
}

// The window starts exactly on the 30 s boundary. The strict flag drops that one and keeps only
// 60.
TEST(ZoneMarks, StrictVariantDrawsNoBoundaryOnTheWindowStart) {
    const ZoneTable z{100, {500, 500}}; // ends at 30 and 60 s
    const ViewWindow w{30, 130, 0, 3000};
    EXPECT_EQ(windowedZoneMarks(G, w, z, {}, false).boundaryX.size(), 2u);
    EXPECT_EQ(windowedZoneMarks(G, w, z, {}, true).boundaryX.size(), 1u);
}

namespace {
// Text of the picture's 9-point font, roughly: 7 pixels a character, 15 pixels high.
const TextMetrics Font{[](const QString& t) { return 105.0 * t.size(); }, 225};
// Horizontal clearance, in picture units, that the clash filters must leave between texts.
constexpr double Gap = 30;

// Two boxes clash if the first, widened by Gap on each side, meets the second. The address check
// lets apart(kept, kept) skip a label against itself.
bool apart(const std::vector<PlacedText>& a, const std::vector<PlacedText>& b) {
    for (const auto& x : a)
        for (const auto& y : b)
            if (&x != &y && textBox(x, Font).adjusted(-Gap, 0, Gap, 0).intersects(textBox(y, Font)))
                return false;
    return true;
}

// Adds the "sec" caption at its place near the bottom right, so acceleration labels are checked
// against it as well.
std::vector<PlacedText> timeAxis(const std::vector<PlacedText>& times, const PlotGeometry& g) {
    auto out = times;
    out.push_back({QStringLiteral("sec"), g.SW - 400, g.SH * 1040 / 1060 - 100});
    return out;
}
} // namespace

// Whatever size the picture has, no acceleration label prints over the time axis or its
// "sec"; on a picture of ordinary size the whole-profile scale keeps every label.
TEST(FrameTexts, AccelerationScaleNeverOverprintsTheTimeAxis) {
    struct Case {
        const char* name;
        double widthPx, heightPx;
        bool view;
        size_t keptAtLeast;
    };
    const Case cases[] = {
        {"laptop whole profile", 1000, 300, false, 10}, {"laptop view", 1000, 300, true, 10},
        {"large whole profile", 1800, 700, false, 10},  {"large view", 1800, 700, true, 10},
        {"smallest whole profile", 400, 200, false, 5}, {"smallest view", 400, 200, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pixel sizes are turned into picture units at fifteen per pixel, as for G.
        const PlotGeometry g{c.widthPx * 15, c.heightPx * 15};
        const ViewWindow w{0, 4000, 0, 3000};
        const auto accel =
            c.view ? viewAccelerationScale(g, w, 66, 6) : accelerationScale(g, 66, 6, 3000);
        const auto axis = timeAxis(c.view ? viewTimeScale(g, w) : timeScale(g, 4000), g);
        // The time-axis texts are passed as the fixed set; only acceleration labels may be
        // dropped.
        const auto kept = withoutClashes(accel, axis, Font, Gap);
        EXPECT_TRUE(apart(kept, axis));
        EXPECT_GE(kept.size(), c.keptAtLeast);
        EXPECT_LE(kept.size(), accel.size());
    }
}

TEST(FrameTexts, CrowdedZoneLabelsAreThinnedNeverPrintedTogether) {
    // Eight 500 mm zones at 80 cm/min span 300 s; over a 4000 s axis they crowd together.
    const ZoneTable zones{80, {500, 500, 500, 500, 500, 500, 500, 500}};
    struct Case {
        const char* name;
        double axisSeconds;
        size_t fewest, most;
    };
    // Eight 500 mm zones at 800 mm/min take 300 s. A 330 s window leaves room for all eight
    // labels, while a 4000 s axis squeezes them so some must go. Z1 is kept in both cases.
    const Case cases[] = {{"full view of a short run", 330, 8, 8}, {"long run", 4000, 3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewWindow w{0, float(c.axisSeconds), 0, 3000};
        const auto marks = windowedZoneMarks(G, w, zones, {}, false);
        // No fixed texts are given, so only the zone labels compete with one another.
        const auto kept = settleZoneLabels(marks.labels, {}, Font, Gap);
        EXPECT_TRUE(apart(kept, kept));
        EXPECT_GE(kept.size(), c.fewest);
        EXPECT_LE(kept.size(), c.most);
        EXPECT_EQ(kept.front().text, "Z1");
    }
}

TEST(FrameTexts, ZoneRunningPastTheEndIsLabelledLeftOfTheAccelerationCaption) {
    // The caption's left edge is at SW - 200. Z4, placed at SW - 300 and 210 wide, would overlap
    // it.
    const std::vector<PlacedText> fixed{{QStringLiteral("g"), G.SW - 200, 50}};
    const std::vector<PlacedText> labels{{QStringLiteral("Z3"), 5000, 120},
                                         {QStringLiteral("Z4"), G.SW - 300, 120}};
    const auto kept = settleZoneLabels(labels, fixed, Font, Gap);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_DOUBLE_EQ(kept[0].x, 5000);
    // Z4 is two characters, 2 × 105 = 210 wide. It is moved so its right edge ends Gap short of
    // the caption, at SW - 200 - 30 - 210.
    EXPECT_DOUBLE_EQ(kept[1].x, G.SW - 200 - Gap - 210);
    EXPECT_TRUE(apart(kept, fixed));
}
