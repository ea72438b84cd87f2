#include "report/print_page.h"

#include <QRectF>
#include <cmath>
#include <string>
#include <gtest/gtest.h>

using report::PageItem;
using report::PlainNumber;
using report::RecordingPage;

TEST(PlainNumber, SignBlankShortestFormNoLeadingZeroTrailingBlank) {
    struct Case {
        double value;
        const char* printed;
    };
    const Case cases[] = {
        {0.1, " .1 "}, {0.5, " .5 "},    {1, " 1 "},       {10, " 10 "},   {8000, " 8000 "},
        {0, " 0 "},    {-0.25, "-.25 "}, {3000, " 3000 "}, {2.5, " 2.5 "}, {-12, "-12 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlainNumber(c.value), QString::fromLatin1(c.printed)) << c.value;
}

TEST(PrintPage, TabsStopAtColumnsOfTheAverageCharacterWidth) {
    RecordingPage p;
    const double pitch = p.columnPitch();
    ASSERT_GT(pitch, 50);
    ASSERT_LT(pitch, 120);
    p.tab(2).text(QStringLiteral("ab")).tab(38).text(QStringLiteral("cd"));
    const auto t = p.texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_DOUBLE_EQ(t[0].x1, pitch);
    EXPECT_DOUBLE_EQ(t[1].x1, 37 * pitch);
    EXPECT_EQ(p.columnOf(t[1].x1), 38);
    EXPECT_DOUBLE_EQ(t[0].y1, t[1].y1);
}

TEST(PrintPage, TabLeftOfThePositionGoesToThatColumnOnTheNextLine) {
    RecordingPage p;
    p.tab(10).text(QStringLiteral("long text here")).tab(3).text(QStringLiteral("x"));
    const auto t = p.texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_DOUBLE_EQ(t[1].y1, t[0].y1 + p.lineHeight());
    EXPECT_EQ(p.columnOf(t[1].x1), 3);
}

TEST(PrintPage, EndLineMovesOneLineDownToTheLeftAndItemsContinueALine) {
    RecordingPage p;
    p.text(QStringLiteral("a")).text(QStringLiteral("b"));
    const double afterB = p.CurrentX;
    EXPECT_DOUBLE_EQ(afterB, p.textWidth(QStringLiteral("ab")));
    p.endLine();
    EXPECT_EQ(p.CurrentX, 0);
    EXPECT_DOUBLE_EQ(p.CurrentY, p.lineHeight());
    // An empty statement on a fresh line leaves a blank line.
    p.endLine();
    EXPECT_DOUBLE_EQ(p.CurrentY, 2 * p.lineHeight());
}

TEST(PrintPage, FontSizeSetsPitchAndLineHeightAndItemsCarryTheFont) {
    RecordingPage p;
    const double pitch10 = p.columnPitch();
    p.setFontSize(20);
    EXPECT_NEAR(p.columnPitch(), 2 * pitch10, pitch10 * 0.05);
    const double pitch20 = p.columnPitch();
    p.setFontBold(true);
    // The face is fixed-pitch: bold letters keep the grid.
    EXPECT_DOUBLE_EQ(p.columnPitch(), pitch20);
    p.setFontUnderline(true);
    p.text(QStringLiteral("Title"));
    const PageItem it = p.texts().front();
    EXPECT_EQ(it.fontSize, 20);
    EXPECT_TRUE(it.bold);
    EXPECT_TRUE(it.underline);
}

TEST(PrintPage, LinesMoveThePositionToTheirEndAndTakeThePen) {
    RecordingPage p;
    p.DrawWidth = 3;
    p.DrawStyle = report::DrawDotted;
    p.ForeColor = Rgb(255, 0, 0);
    p.lineStep(50, 100, 200, 0);
    EXPECT_EQ(p.CurrentX, 250);
    EXPECT_EQ(p.CurrentY, 100);
    p.lineTo(300, 400, Rgb(0, 0, 255));
    const auto l = p.lines();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].color, Rgb(255, 0, 0));
    EXPECT_EQ(l[0].width, 3);
    EXPECT_EQ(l[0].style, report::DrawDotted);
    EXPECT_EQ(l[1].x1, 250);
    EXPECT_EQ(l[1].color, Rgb(0, 0, 255));
}

// A curve's step keeps off a label on the plot wherever it runs through it, not only where one of
// its ends falls in it: a steep or long step (a zoomed window's few samples) that crossed a g
// label with both ends outside once struck through it. What lies outside the label is drawn, and
// the position moves to the step's end.
TEST(PrintPage, ACurveStepLeavesAGapWhereverItRunsThroughALabel) {
    const QRectF label(1000, 1000, 400, 200);
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
        double drawn; // length drawn
    };
    const Case cases[] = {
        {"across, ends outside", 800, 1100, 1600, 1100, 400},
        {"steeply down through it", 1200, 800, 1200, 1400, 400},
        {"diagonally through it", 900, 900, 1500, 1300, 0}, // checked below: two pieces
        {"from inside", 1200, 1100, 1200, 1500, 300},
        {"wholly inside", 1100, 1050, 1300, 1150, 0},
        {"missing it", 800, 700, 1600, 700, 800},
    };
    for (const Case& c : cases) {
        RecordingPage p;
        p.CurrentX = c.x1;
        p.CurrentY = c.y1;
        p.curveToClearOf({label}, c.x2, c.y2);
        EXPECT_DOUBLE_EQ(p.CurrentX, c.x2) << c.name;
        EXPECT_DOUBLE_EQ(p.CurrentY, c.y2) << c.name;
        double length = 0;
        for (const PageItem& l : p.lines()) {
            length += std::hypot(l.x2 - l.x1, l.y2 - l.y1);
            // No piece reaches into the label.
            for (int k = 1; k < 20; ++k) {
                const double x = l.x1 + (l.x2 - l.x1) * k / 20, y = l.y1 + (l.y2 - l.y1) * k / 20;
                EXPECT_FALSE(label.adjusted(1, 1, -1, -1).contains(x, y)) << c.name;
            }
        }
        if (std::string(c.name) == "diagonally through it") {
            EXPECT_EQ(p.lines().size(), 2u) << c.name;
            EXPECT_GT(length, 100) << c.name;
        } else {
            EXPECT_NEAR(length, c.drawn, 1e-6) << c.name;
        }
    }
}
