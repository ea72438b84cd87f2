#include "report/print_page.h"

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
