// The printed page read as a reader reads it: filled with the widest values its fields take, no
// two texts share any ink and no mark of the graph strikes through a text.

#include "page_layout_fixture.h"

TEST_F(PageLayout, EveryViewAtItsWidestValuesPrintsWithoutCollisions) {
    struct Case {
        GraphView view;
        int model;
        const char* what;
    };
    const Case cases[] = {
        {GraphView::TimeAnalysis, 0, "Time Analysis, K42HXZ"},
        {GraphView::TimeAnalysis, 2, "Time Analysis, K48HX"},
        {GraphView::TempZone, 0, "Temp Zone, K42HXZ"},
        {GraphView::TempZone, 2, "Temp Zone, K48HX"},
        {GraphView::TavoPwi, 0, "Tavo PWI, K42HXZ"},
        {GraphView::TavoPwi, 2, "Tavo PWI, K48HX"},
        {GraphView::FullTavo, 0, "Full Tavo, K42HXZ"},
        {GraphView::FullTavo, 2, "Full Tavo, K48HX"},
    };
    for (const Case& c : cases) {
        page = RecordingPage();
        fillWidest(c.model);
        s.Report.Window.View = c.view;
        expectClearPage(c.what);
        // The K42HXZ pages carry the acceleration scale the limit lines run through.
        EXPECT_EQ(count(QStringLiteral("0.33")) == 1, c.model == 0) << c.what;
    }
}

TEST_F(PageLayout, TheTextGridFitsThePrintableWidth) {
    // Column 109 is the page frame's right edge; the face is fixed-pitch, so every character of
    // a value takes one column.
    EXPECT_LE(page.columnX(109), page.ScaleWidth() - 300);
    EXPECT_DOUBLE_EQ(page.textWidth(QStringLiteral("1000.0")), 6 * page.columnPitch());
    EXPECT_DOUBLE_EQ(page.textWidth(QStringLiteral("WWWW")),
                     page.textWidth(QStringLiteral("iiii")));
}

TEST_F(PageLayout, AValueWiderThanItsColumnKeepsOneBlankBeforeTheNext) {
    // "1000.0" fills all six columns of t1; t2 then stands one blank behind it, on the same line.
    page.tab(20).text(QStringLiteral("1000.0")).tab(26).text(QStringLiteral("999.9"));
    page.tab(32).text(QStringLiteral("1.0"));
    const auto t = page.texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1].y1, t[0].y1);
    EXPECT_EQ(page.columnOf(t[1].x1), 27);
    EXPECT_EQ(page.columnOf(t[2].x1), 33);
    // A value that ends a blank before the next column leaves that column where it is.
    page.endLine();
    page.tab(20).text(QStringLiteral("999.9")).tab(26).text(QStringLiteral("x"));
    EXPECT_EQ(page.columnOf(page.texts().back().x1), 26);
}

TEST_F(PageLayout, MarksOverTheGraphLeaveAGapAtEveryText) {
    page.CurrentX = 1000;
    page.CurrentY = 1000;
    page.text(QStringLiteral("label"));
    const QRectF box = page.textBox(1000, 1000, QStringLiteral("label"));
    page.lineClearOfText(1200, 0, 1200, 3000); // through the text
    page.lineClearOfText(0, 1100, 5000, 1100); // along it
    page.lineClearOfText(4000, 0, 4000, 3000); // clear of it
    page.pointClearOfText(1100, 1050);         // on it
    page.pointClearOfText(900 - 100, 1050);    // beside it
    int pieces = 0;
    for (const PageItem& l : page.lines()) {
        ++pieces;
        EXPECT_FALSE(page_layout::crosses(l, box))
            << l.x1 << "," << l.y1 << "-" << l.x2 << "," << l.y2;
    }
    EXPECT_EQ(pieces, 5); // two pieces each for the crossing lines, one for the clear one
    EXPECT_EQ(page.points().size(), 1u);
    EXPECT_EQ(page.CurrentX, 900 - 100);
}

TEST_F(PageLayout, ZoneNamesTooWideForTheirZonesGoBelowTheTicks) {
    // Zones of 60 s and of 4.5 s by turns on a 500 s graph: the short zones are narrower on
    // paper than their names.
    auto& o = s.Options;
    o.ZoneCountMinus1 = 11;
    o.LineSpeed = 200;
    for (int z = 1; z <= 12; ++z)
        o.ZoneLength[z] = int16_t(z % 2 ? 2000 : 150);
    page.CurrentY = 9000;
    PrintGraphAxes(page, s);
    PrintZoneMarks(page, s);
    const double T = s.Report.PrintGraphTop;
    std::vector<QRectF> names;
    for (const PageItem& t : page.texts())
        names.push_back(page.boxOf(t));
    ASSERT_EQ(names.size(), 12u);
    for (size_t i = 0; i < names.size(); ++i) {
        for (size_t j = i + 1; j < names.size(); ++j)
            EXPECT_FALSE(names[i].adjusted(0.5, 0.5, -0.5, -0.5).intersects(names[j])) << i << j;
        for (const PageItem& l : page.lines())
            EXPECT_FALSE(page_layout::crosses(l, names[i])) << i;
        // A long zone's name stays between its ticks at the top; a short zone's goes below them.
        if (i % 2 == 0)
            EXPECT_DOUBLE_EQ(names[i].top(), T + 20) << i;
        else
            EXPECT_GT(names[i].top(), T + 150) << i;
    }
}

// Two texts one above the other, the upper one narrower and inside the width of the lower one,
// and a line along the edge where they meet: each text asks for a gap, the narrow one's inside
// the wide one's. The line starts again only behind the wider gap.
TEST_F(PageLayout, ALineLeavesTheWholeGapOfNestedTexts) {
    page.CurrentX = 2000;
    page.CurrentY = 1000;
    page.text(QStringLiteral("Z3"));
    const double below = 1000 + page.lineHeight();
    page.CurrentX = 1700;
    page.CurrentY = below;
    page.text(QStringLiteral("Z10 and Z11"));
    const QRectF narrow = page.textBox(2000, 1000, QStringLiteral("Z3"));
    const QRectF wide = page.textBox(1700, below, QStringLiteral("Z10 and Z11"));
    ASSERT_GT(narrow.left(), wide.left());
    ASSERT_LT(narrow.right(), wide.right());
    for (const double y : {below, below - 5.0, below + 5.0}) {
        page.items.clear();
        page.lineClearOfText(0, y, 6000, y);
        ASSERT_FALSE(page.lines().empty());
        for (const PageItem& l : page.lines()) {
            EXPECT_FALSE(page_layout::crosses(l, narrow)) << y << ": " << l.x1 << "-" << l.x2;
            EXPECT_FALSE(page_layout::crosses(l, wide)) << y << ": " << l.x1 << "-" << l.x2;
        }
        EXPECT_EQ(page.lines().size(), 2u) << y; // before the texts and behind them
    }
}

// On a low graph the acceleration scale's top label stands high in the plot, where the name of
// a zone that ends at the right edge would go: the name makes room.
TEST_F(PageLayout, ZoneNamesKeepOffTheAccelerationLabels) {
    auto& o = s.Options;
    o.ZoneCountMinus1 = 0;
    o.LineSpeed = 10;
    o.ZoneLength[1] = 1783; // its middle at 535 s, near the right end of a 500 s graph
    page.CurrentY = page.ScaleHeight() - 1000 - 2600;
    PrintGraphAxes(page, s);
    const size_t before = page.items.size();
    PrintZoneMarks(page, s);
    PrintGraphScales(page, s);
    const PageItem& top = get(QStringLiteral("0.9"));
    const QRectF label = page.boxOf(top);
    std::optional<QRectF> name;
    for (size_t i = before; i < page.items.size(); ++i)
        if (page.items[i].kind == PageItem::Text && page.items[i].text == QStringLiteral("Z1"))
            name = page.boxOf(page.items[i]);
    ASSERT_TRUE(name);
    // The name would stand at the right edge, level with the label, were it not moved.
    ASSERT_GT(name->right(), label.left());
    ASSERT_LT(label.top(), s.Report.PrintGraphTop + 20 + page.lineHeight())
        << "the case needs a low graph";
    EXPECT_FALSE(name->adjusted(0.5, 0.5, -0.5, -0.5).intersects(label));
}
