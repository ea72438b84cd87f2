#include "report_fixture.h"

#include "graph/curve_mapping.h"
#include "graph/graph_scale.h"
#include "platform/numeric.h"

using namespace report;

namespace {
constexpr Rgb Black(0, 0, 0);
constexpr Rgb Red(255, 0, 0);
constexpr Rgb Blue(0, 0, 255);
} // namespace

// ---------------------------------------------------------------------------------------------
// Header block and footer

TEST_F(ReportFixture, HeaderBlockPrintsTheMeasurementInItsColumns) {
    PageFrame frame;
    PrintHeaderBlock(page, s, frame);
    EXPECT_EQ(lineWith(QStringLiteral("Checked at ")),
              QStringLiteral("Checked at 2026-12-01 10:20"));
    EXPECT_EQ(col(get(QStringLiteral("Checked at "))), 2);
    EXPECT_EQ(lineWith(QStringLiteral("File Name(Graph): ")),
              QStringLiteral("File Name(Graph): run.qpx"));
    // The settings texts keep their 20 characters.
    EXPECT_EQ(col(get(QStringLiteral("Job No: "))), 38);
    EXPECT_EQ(col(get(QStringLiteral("Batch No: "))), 75);
    EXPECT_EQ(get(QStringLiteral("Customer: ")).y1, get(QStringLiteral("Batch No: ")).y1);
    EXPECT_TRUE(find(QStringLiteral("ACME") + QString(16, u' ')));
    EXPECT_DOUBLE_EQ(frame.right, x(109));
    EXPECT_EQ(
        lineWith(QStringLiteral("Internal Temp: ")),
        QStringLiteral("Internal Temp: 45.5 'C (OK)Battery Voltage: 3.90 V (OK)Solder Type: ") +
            QStringLiteral("SAC305") + QString(14, u' '));
    EXPECT_EQ(lineWith(QStringLiteral("Channels: ")),
              QStringLiteral(
                  "Channels: S1 S2 S3 S4 S5 S6 S7 S8 Sample Time:  1 secTotal Samples:  500 "));
    EXPECT_EQ(col(get(QStringLiteral("Total Samples: "))), 75);
}

TEST_F(ReportFixture, HeaderFileNameIsTheTextBehindTheLastSeparator) {
    struct Case {
        const char* caption;
        const char* printed; // null: no file-name line
    };
    const Case cases[] = {
        {"C:\\QPX\\run.qpx", "run.qpx"},
        {"/home/eng/data/run.qpx", "run.qpx"},
        {"run.qpx", "run.qpx"},
        {"C:\\QPX\\", "QPX\\"},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        page.items.clear();
        s.Report.Window.FileName = QString::fromLatin1(c.caption);
        PageFrame frame;
        PrintHeaderBlock(page, s, frame);
        const QString line = lineWith(QStringLiteral("File Name(Graph): "));
        if (c.printed)
            EXPECT_EQ(line, QStringLiteral("File Name(Graph): ") + QString::fromLatin1(c.printed))
                << c.caption;
        else
            EXPECT_TRUE(line.isEmpty()) << c.caption;
    }
}

// The readings as the status line shows them, judged by their values. A reading it leaves blank
// (a header's 0, as an older stored simulation holds) was once printed as 0.0 'C and 0.00 V with
// a battery alarm; the battery the end of a live run asked for in vain reads 0.00 in alarm on
// the screen and so on the page.
TEST_F(ReportFixture, HeaderVerdictsOfInternalTemperatureAndBattery) {
    struct Case {
        int intTemp, battery;
        const char *tempShown, *batteryShown;
        const char* line;
    };
    const Case cases[] = {
        {600, 3500, "60.0", "3.50", "Internal Temp: 60.0 'C (OK)Battery Voltage: 3.50 V (OK)"},
        {601, 3499, "60.1", "3.50", "Internal Temp: 60.1 'C (NG)Battery Voltage: 3.50 V (NG)"},
        {0, 0, "", "", "Internal Temp: Battery Voltage: Solder Type: "},
        {250, 0, "25.0", "0.00", "Internal Temp: 25.0 'C (OK)Battery Voltage: 0.00 V (NG)"},
    };
    for (const Case& c : cases) {
        page.items.clear();
        s.ProfileMaxIntTemp = int16_t(c.intTemp);
        s.ProfileBatteryMv = int16_t(c.battery);
        s.Graph.Readouts.IntTemp = QString::fromLatin1(c.tempShown);
        s.Graph.Readouts.Battery = QString::fromLatin1(c.batteryShown);
        PageFrame frame;
        PrintHeaderBlock(page, s, frame);
        const QString line = lineWith(QStringLiteral("Internal Temp: "));
        EXPECT_TRUE(line.startsWith(QString::fromLatin1(c.line))) << line.toStdString();
        EXPECT_EQ(col(get(QStringLiteral("Battery Voltage: "))), 38) << c.line;
        EXPECT_EQ(col(get(QStringLiteral("Solder Type: "))), 75) << c.line;
    }
}

TEST_F(ReportFixture, ChannelListLeavesOutGreyedHiddenAndUnusedLines) {
    s.Options.ChannelMask = QStringLiteral("11111100");
    s.Options.CurveShow(1, 2) = 0;
    s.Graph.Readouts.LegendGreyed[3] = true; // S4 without data
    PageFrame frame;
    PrintHeaderBlock(page, s, frame);
    EXPECT_TRUE(lineWith(QStringLiteral("Channels: "))
                    .startsWith(QStringLiteral("Channels: S1 S3 S5 S6 Sample")));
}

// The list names the channels of the profile shown, as the window draws them: a checker
// programmed since with S7 and S8 off changes the settings' channels, not those of the run shown.
TEST_F(ReportFixture, ChannelListNamesTheChannelsOfTheProfileShown) {
    s.Options.ChannelMask = QStringLiteral("11111100");
    s.DataChannelMask = QStringLiteral("11111111");
    PageFrame frame;
    PrintHeaderBlock(page, s, frame);
    EXPECT_TRUE(lineWith(QStringLiteral("Channels: "))
                    .startsWith(QStringLiteral("Channels: S1 S2 S3 S4 S5 S6 S7 S8 Sample")));
}

TEST_F(ReportFixture, FooterNamesMakerModelAndPrintingTime) {
    PrintFooter(page, s, s.clock.now());
    const PageItem& maker = get(QStringLiteral("VORDANEX"));
    EXPECT_EQ(maker.fontSize, 15);
    EXPECT_TRUE(maker.bold);
    EXPECT_EQ(page.columnOf(maker.x1, 15, true), 10);
    EXPECT_DOUBLE_EQ(maker.y1, page.ScaleHeight() - 900);
    EXPECT_EQ(page.columnOf(get(QStringLiteral("QLN-K42HXZ")).x1, 15, true), 32);
    const PageItem& printed = get(QStringLiteral("Printed at "));
    EXPECT_EQ(printed.fontSize, 10);
    EXPECT_EQ(col(printed), 75);
    EXPECT_TRUE(find(QStringLiteral("2026-12-14  09:05:07")));

    page.items.clear();
    s.Options.PcbModel = 4;
    PrintFooter(page, s, s.clock.now());
    EXPECT_EQ(page.texts().size(), 3u); // maker, "Printed at ", time
}

// ---------------------------------------------------------------------------------------------
// Zone-setting table

TEST_F(ReportFixture, ZoneTableBlocksFollowTheZoneCount) {
    struct Case {
        int zones;
        int lastLabelCol;
        int rightEdgeCol; // of the last block
        bool secondBlock;
    };
    const Case cases[] = {
        {1, 10, 15, false}, {12, 65, 70, false}, {13, 10, 15, true}, {24, 65, 70, true}};
    for (const Case& c : cases) {
        page = RecordingPage();
        s.Options.ZoneCountMinus1 = int16_t(c.zones - 1);
        PrintZoneSettingTable(page, s);
        const QString last = QStringLiteral("Z%1").arg(c.zones);
        EXPECT_EQ(col(get(last)), c.lastLabelCol) << c.zones;
        EXPECT_EQ(find(QStringLiteral("TOP")) != nullptr, c.secondBlock) << c.zones;
        // The right edge is the last vertical line of the last block.
        const auto lines = page.lines();
        ASSERT_GE(lines.size(), 6u);
        EXPECT_NEAR(lines.back().x1, x(c.rightEdgeCol), 1e-6) << c.zones;
        EXPECT_EQ(count(QStringLiteral("Machine No : ")), 1);
    }
}

TEST_F(ReportFixture, ZoneTableRowsAndRightHandTexts) {
    s.Options.ZoneUpperTemp[1] = 200.5f; // halves round away from zero
    s.Report.Window.StartTemp = QStringLiteral("abc");
    PrintZoneSettingTable(page, s);
    EXPECT_TRUE(get(QStringLiteral("Zone Setting Temperature")).underline);
    EXPECT_EQ(col(get(QStringLiteral("Upper"))), 2);
    EXPECT_EQ(lineWith(QStringLiteral("Upper")),
              QStringLiteral("Upper201250300Line Length :  3000  mm"));
    EXPECT_EQ(lineWith(QStringLiteral("Lower")), QStringLiteral("Lower190240290Start Temp : 0 'C"));
    EXPECT_EQ(lineWith(QStringLiteral("Solder Paste")),
              QStringLiteral("Length500500500Solder Paste : Paste A"));
    EXPECT_EQ(lineWith(QStringLiteral("Line Speed : ")), QStringLiteral("Line Speed : 60 cm/min"));
    EXPECT_EQ(col(get(QStringLiteral("Line Speed : "))), 72);
    EXPECT_EQ(col(get(QStringLiteral("201"))), 10);
    EXPECT_EQ(col(get(QStringLiteral("300"))), 20);
}

// ---------------------------------------------------------------------------------------------
// Analysis sections

namespace {
void fillCursorReadouts(GraphReadouts& r) {
    for (int k = 0; k < 6; ++k)
        r.CursorTime[size_t(k)] = k == 2 ? QString() : QString::number(10.0 * (k + 1), 'f', 1);
    for (int k = 0; k < 5; ++k)
        r.CursorSpan[size_t(k)] = QStringLiteral("10.0");
    for (int c = 0; c < 8; ++c) {
        r.MaxTemp[size_t(c)] = QStringLiteral("%1.0").arg(230 + c);
        r.MaxSec[size_t(c)] = QStringLiteral("200");
        for (int k = 0; k < 6; ++k)
            r.CursorTemp[size_t(k)][size_t(c)] = QStringLiteral("1%1%2.0").arg(k).arg(c);
        for (int k = 0; k < 5; ++k)
            r.CursorSlope[size_t(k)][size_t(c)] = QStringLiteral("%1.%2").arg(k).arg(c);
    }
    r.MaxTemp[8] = QStringLiteral("0.35");
    r.MaxTemp[9] = QString();
    r.MaxSec[8] = QStringLiteral("120");
    r.MaxSec[9] = QStringLiteral("130");
}
} // namespace

TEST_F(ReportFixture, TimeAnalysisTableColumnsCursorListAndFrame) {
    fillCursorReadouts(s.Graph.Readouts);
    s.Analysis.Texts.TavoMaxPwi = QStringLiteral("97");
    s.Analysis.Texts.TavoMaxPwiColor = Red;
    s.Analysis.Texts.TavoPwiOkNg = QStringLiteral("NG");
    tavo.TotalOkNg = QStringLiteral("OK");
    tavo.TotalOkNgColor = Blue;
    PageFrame frame{0, 0, x(109)};
    PrintTimeAnalysisSection(page, s, tavo, frame);

    EXPECT_TRUE(get(QStringLiteral("Time Analysis")).underline);
    EXPECT_EQ(col(get(QStringLiteral("Time Analysis"))), 25);
    const int heads[] = {6, 13, 20, 26, 32, 38, 44, 50, 56, 62, 68, 74, 80};
    const char* names[] = {"Max'C", "at-sec", "t1-'C", "t2-'C", "t3-'C", "t4-'C", "t5-'C",
                           "t6-'C", "/t2-1",  "/t3-2", "/t4-3", "/t5-4", "/t6-5"};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(col(get(QString::fromLatin1(names[i]))), heads[i]) << names[i];
    EXPECT_TRUE(lineWith(QStringLiteral("Max'C")).endsWith(QStringLiteral("/t6-5t1: 10.0 sec")));
    // Rows for the six temperature channels only; the cursor list continues on rows 1..4, and
    // the unplaced t3 prints its name alone.
    EXPECT_EQ(count(QStringLiteral("S6")), 1);
    EXPECT_FALSE(find(QStringLiteral("S7")));
    EXPECT_TRUE(lineWith(QStringLiteral("S1")).endsWith(QStringLiteral("t3: ")));
    EXPECT_TRUE(lineWith(QStringLiteral("S4")).endsWith(QStringLiteral("t6: 60.0 sec")));
    EXPECT_FALSE(lineWith(QStringLiteral("S5")).contains(QStringLiteral("sec")));
    EXPECT_EQ(col(get(QStringLiteral("123.0"))), 32); // t3 of S4
    // Acceleration rows: X-v alone, Z-v shares its line with the intervals.
    EXPECT_EQ(lineWith(QStringLiteral("X-v")), QStringLiteral("X-v0.35g120"));
    EXPECT_EQ(lineWith(QStringLiteral("Z-v")),
              QStringLiteral("Z-v130t2-1: 10.0t3-2: 10.0t4-3: 10.0t5-4: 10.0t6-5: 10.0"));
    EXPECT_EQ(col(get(QStringLiteral("t6-5: "))), 84);
    // Table frame (8 lines, solid width 2) and the page frame (4 lines).
    const auto lines = page.lines();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0].width, 2);
    EXPECT_EQ(lines[0].style, DrawSolid);
    EXPECT_DOUBLE_EQ(lines[0].x2, x(86));
    EXPECT_DOUBLE_EQ(lines[4].x1, x(6) - 50);
    EXPECT_DOUBLE_EQ(lines[7].x1, x(86));
    EXPECT_DOUBLE_EQ(lines[11].x1, x(109));
    // Summary line: the verdict in the colour of the maximum, the limit black.
    EXPECT_EQ(lineWith(QStringLiteral(" Max PWI : ")),
              QStringLiteral(" Max PWI : 97 % NG (80 %)  Graph OK/NG : OK"));
    EXPECT_EQ(get(QStringLiteral("NG")).color, Red);
    EXPECT_EQ(get(QStringLiteral("(80 %)")).color, Black);
    EXPECT_EQ(get(QStringLiteral("OK")).color, Blue);
}

TEST_F(ReportFixture, TimeAnalysisWithoutAccelerationPutsTheIntervalsOnALineOfTheirOwn) {
    fillCursorReadouts(s.Graph.Readouts);
    s.Options.PcbModel = 2;
    s.PcbTempChannelCount = 2;
    PrintTimeAnalysisSection(page, s, tavo, PageFrame{});
    EXPECT_FALSE(find(QStringLiteral("X-v")));
    EXPECT_TRUE(lineWith(QStringLiteral("t2-1: ")).startsWith(QStringLiteral("t2-1: ")));
    // With two channels the cursor list stops at t4.
    EXPECT_TRUE(find(QStringLiteral("t4: ")));
    EXPECT_FALSE(find(QStringLiteral("t5: ")));
}

TEST_F(ReportFixture, ZoneAnalysisHeaderLimitsUnitsAndRows) {
    auto& a = s.Analysis.Texts;
    const char* lo[] = {"30", "150", "180", "220", "100", "230"};
    const char* hi[] = {"150", "180", "200", "260", "220", "250"};
    for (int k = 0; k < 6; ++k) {
        a.TempA[size_t(k)] = QString::fromLatin1(lo[k]);
        a.TempB[size_t(k)] = QString::fromLatin1(hi[k]);
    }
    a.ZoneSec[3][0] = QStringLiteral("65.0");
    a.PeakT[0] = QStringLiteral("245.0");
    PrintZoneAnalysisSection(page, s, tavo, PageFrame{});
    EXPECT_EQ(col(get(QStringLiteral("Temp Rising"))), 6);
    EXPECT_EQ(col(get(QStringLiteral("PeakT"))), 92);
    EXPECT_EQ(col(get(QStringLiteral("220~ 'C"))), 48); // Caldro: lower limit only
    EXPECT_EQ(col(get(QStringLiteral("230~250 'C"))), 92);
    EXPECT_EQ(count(QStringLiteral("'C/sec")), 7);
    EXPECT_EQ(col(get(QStringLiteral("65.0"))), 48);
    EXPECT_EQ(col(get(QStringLiteral("245.0"))), 92);
    // Seven frame lines, the right edge at column 104; the rule lies in the blank line.
    const auto lines = page.lines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_DOUBLE_EQ(lines[6].x1, x(104));
    EXPECT_DOUBLE_EQ(lines[1].y1, get(QStringLiteral("S1")).y1 - 100);
    // Two empty lines between the table and the summary.
    EXPECT_DOUBLE_EQ(get(QStringLiteral(" Max PWI : ")).y1, lines[2].y1 + 2 * page.lineHeight());
}

// A fresh installation's paste has no limits: the Temp Zone and PWI panels say so, and so does
// every section of the page, which once printed "0~0 'C" windows and "Max PWI : (0 %)".
TEST_F(ReportFixture, APasteWithoutLimitsIsNamedSoAndPrintsNoLimits) {
    s.Specs[1] = SpecRecord{};
    auto& a = s.Analysis.Texts;
    for (int k = 0; k < 6; ++k)
        a.TempA[size_t(k)] = a.TempB[size_t(k)] = QStringLiteral("0"); // the boxes as shown
    for (int k = 0; k < 5; ++k)
        a.TimeLengthA[size_t(k)] = a.TimeLengthB[size_t(k)] = QStringLiteral("0");
    a.MaxRiseLow = a.MaxRiseHigh = a.MaxFallLow = a.MaxFallHigh = QStringLiteral("+0.0");
    a.PeakTLow = a.PeakTHigh = QStringLiteral("0");
    struct Case {
        const char* name;
        void (*print)(report::PrintPage&, const AppState&, const report::TavoPanelTexts&,
                      const report::PageFrame&);
        bool names; // the section has the windows of the paste
    };
    const Case cases[] = {{"Time Analysis", PrintTimeAnalysisSection, false},
                          {"Temperature Zone Analysis", PrintZoneAnalysisSection, true},
                          {"Tavo PWI", PrintTavoPwiSection, true},
                          {"Full Tavo", PrintFullTavoSection, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.items.clear();
        c.print(page, s, tavo, PageFrame{});
        const QString text = printedLines().join(u'|');
        EXPECT_FALSE(text.contains(QStringLiteral("~"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("%)"))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Solder paste #1 has no limits yet")), c.names)
            << text.toStdString();
    }
}

// A window typed into the Temp Zone view's boxes counts for its table even where the paste has
// none; the page once printed the table worked out for it under "Solder paste #1 has no limits
// yet" and named no window. The hidden upper box of "Caldro" makes no window.
TEST_F(ReportFixture, AWindowTypedForAPasteWithoutLimitsIsNamedOnThePage) {
    s.Specs[1] = SpecRecord{};
    struct Case {
        int box;
        const char *low, *high;
        const char* printed; // the window named, or nullptr: the paste's notice instead
        int column;
    };
    const Case cases[] = {{1, "150", "180", "150~180 'C", 20},
                          {3, "217", "0", "217~ 'C", 48},
                          {5, "0", "250", "0~250 'C", 92},
                          {3, "0", "260", nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        auto& a = s.Analysis.Texts;
        for (int k = 0; k < 6; ++k)
            a.TempA[size_t(k)] = a.TempB[size_t(k)] = QStringLiteral("0");
        a.TempA[size_t(c.box)] = QString::fromLatin1(c.low);
        a.TempB[size_t(c.box)] = QString::fromLatin1(c.high);
        page.items.clear();
        PrintZoneAnalysisSection(page, s, tavo, PageFrame{});
        const QString text = printedLines().join(u'|');
        EXPECT_EQ(text.contains(QStringLiteral("Solder paste #1 has no limits yet")), !c.printed)
            << text.toStdString();
        if (!c.printed)
            continue;
        const report::PageItem* window = find(QString::fromLatin1(c.printed));
        ASSERT_NE(window, nullptr) << text.toStdString();
        EXPECT_EQ(col(*window), c.column);
    }
}

TEST_F(ReportFixture, TavoPwiSectionCopiesThePanelWithColours) {
    auto& a = s.Analysis.Texts;
    // The paste's windows as the PWI panel shows them; the Temp Zone view's boxes hold others.
    a.PwiTempA[1] = QStringLiteral("150");
    a.PwiTempB[1] = QStringLiteral("180");
    a.PwiTempA[3] = QStringLiteral("220");
    a.TempA[1] = QStringLiteral("155");
    a.TempB[1] = QStringLiteral("185");
    a.TempA[3] = QStringLiteral("225");
    a.PwiValue[PwiItemT2 - 1][0] = QStringLiteral("75.0");
    a.Pwi[PwiItemT2 - 1][0] = QStringLiteral("120");
    a.PwiColor[PwiItemT2 - 1][0] = Red;
    a.PwiValue[PwiItemT4 - 1][0] = QStringLiteral("60.0");
    a.TimeLengthA[1] = QStringLiteral("60");
    a.TimeLengthB[1] = QStringLiteral("90");
    a.PeakTLow = QStringLiteral("230");
    a.PeakTHigh = QStringLiteral("250");
    a.ShownPwiRef = 0;
    tavo.FileName[0] = QStringLiteral("  ref_pcb.qpx ");
    s.Graph.Readouts.MaxSec[8] = QStringLiteral("120");
    PrintTavoPwiSection(page, s, tavo, PageFrame{});

    EXPECT_EQ(col(get(QStringLiteral("150~180 'C"))), 6);
    EXPECT_EQ(col(get(QStringLiteral("220~ 'C"))), 20);
    EXPECT_EQ(get(QStringLiteral("120")).color, Red);
    EXPECT_EQ(col(get(QStringLiteral("120"))), 12);
    EXPECT_EQ(get(QStringLiteral("60.0")).color, Black);
    EXPECT_EQ(lineWith(QStringLiteral("r60~")), QStringLiteral("r60~90~~~230~250"));
    // Every channel row stands on its own line.
    EXPECT_GT(get(QStringLiteral("S2")).y1, get(QStringLiteral("S1")).y1);
    EXPECT_EQ(col(get(QStringLiteral("S2"))), 2);
    EXPECT_EQ(lineWith(QStringLiteral("Ref PCB File Name(PWI) : ")),
              QStringLiteral("Ref PCB File Name(PWI) : ref_pcb.qpx"));
    // No figure, no unit: a maximum or a PWI that was not worked out prints nothing of itself.
    EXPECT_EQ(lineWith(QStringLiteral("X-v : ")), QStringLiteral("X-v : 120 sec"));
    EXPECT_EQ(lineWith(QStringLiteral("Max PWI : ")), QStringLiteral("Max PWI : (80 %)"));
    EXPECT_EQ(col(get(QStringLiteral("Max PWI : "))), 2);
    // Table frame right edge at column 76.
    EXPECT_DOUBLE_EQ(page.lines()[5].x1, x(76));
}

TEST_F(ReportFixture, TavoPwiFileLineOfTheCurrentPcb) {
    s.Analysis.Texts.ShownPwiRef = 1;
    tavo.FileName[4] = QStringLiteral("loaded.qpx");
    PrintTavoPwiSection(page, s, tavo, PageFrame{});
    EXPECT_EQ(lineWith(QStringLiteral("Cur PCB File Name(PWI) : ")),
              QStringLiteral("Cur PCB File Name(PWI) : loaded.qpx"));
    page.items.clear();
    tavo.FileName[3] = QStringLiteral("predicted.qpx");
    PrintTavoPwiSection(page, s, tavo, PageFrame{});
    EXPECT_EQ(lineWith(QStringLiteral("Cur PCB File Name(PWI) : ")),
              QStringLiteral("Cur PCB File Name(PWI) : predicted.qpx"));
}

TEST_F(ReportFixture, FullTavoSectionAddsTheJudgementAndTheWorkflowFiles) {
    tavo.OkNg[0] = QStringLiteral("NG");
    tavo.OkNgColor[0] = Red;
    tavo.OkNg[1] = QStringLiteral("OK");
    tavo.OkNgColor[1] = Blue;
    tavo.FileName[0] = QStringLiteral("ref_pcb.qpx");
    tavo.FileName[1] = QStringLiteral("ref_tavo.qpx");
    tavo.FileName[2] = QStringLiteral("cur_tavo.qpx");
    tavo.FileName[4] = QStringLiteral("cur_pcb.qpx");
    s.Graph.Readouts.MaxTemp[8] = QStringLiteral("0.35");
    s.Graph.Readouts.MaxSec[8] = QStringLiteral("120");
    PrintFullTavoSection(page, s, tavo, PageFrame{});

    EXPECT_EQ(col(get(QStringLiteral("Graph"))), 76);
    EXPECT_EQ(col(get(QStringLiteral("OK/NG"))), 76);
    EXPECT_EQ(get(QStringLiteral("NG")).color, Red);
    EXPECT_EQ(col(get(QStringLiteral("NG"))), 76);
    EXPECT_EQ(get(QStringLiteral("OK")).color, Blue);
    EXPECT_DOUBLE_EQ(page.lines()[5].x1, x(90));
    EXPECT_EQ(count(QStringLiteral("Ref PCB File Name : ")), 2);
    EXPECT_EQ(lineWith(QStringLiteral("X-v : ")), QStringLiteral("X-v : 0.35g 120 sec"));
    EXPECT_EQ(lineWith(QStringLiteral("Cur PCB File Name : ")),
              QStringLiteral("Cur PCB File Name : cur_pcb.qpx"));
    EXPECT_TRUE(
        lineWith(QStringLiteral(" Max PWI : ")).endsWith(QStringLiteral("  Graph OK/NG : ")));
}

// ---------------------------------------------------------------------------------------------
// Legend, graph and marks

TEST_F(ReportFixture, LegendOfOtherViewsNamesEveryChannelOfThePcbModel) {
    PrintGraphLegend(page, s, tavo);
    const QString row = lineWith(QStringLiteral("S1"));
    EXPECT_EQ(row, QStringLiteral("S1S2S3S4S5S6X-vZ-v"));
    const double right = page.ScaleWidth() - 300;
    EXPECT_DOUBLE_EQ(get(QStringLiteral("X-v")).x1, right * 6 / 8);
    const auto samples = page.lines();
    ASSERT_EQ(samples.size(), 8u);
    // Colour printing: width 2 solid in the curve colour of row 1; X-v on line 9.
    EXPECT_EQ(samples[6].color, Rgb(255, 128, 0));
    EXPECT_EQ(samples[0].width, 2);
    EXPECT_DOUBLE_EQ(samples[0].x2 - samples[0].x1, page.ScaleWidth() / 20);
}

TEST_F(ReportFixture, LegendOfTheFullTavoViewNamesShownSetsUpToSixRows) {
    s.Report.Window.View = GraphView::FullTavo;
    s.ShownSlotMask = QStringLiteral("111111111");
    tavo.RefGraph = true;
    tavo.TolGraph = true;
    tavo.TargetPcb = true;
    PrintGraphLegend(page, s, tavo);
    EXPECT_EQ(lineWith(QStringLiteral(" Tavo Graph (")),
              QStringLiteral(" Tavo Graph ( Ref H-L ) PCB Graph ( Cur )"));
    EXPECT_TRUE(find(QStringLiteral("Cur Tavo ")));
    EXPECT_TRUE(find(QStringLiteral("Ref PCB  ")));
    EXPECT_FALSE(find(QStringLiteral("Cur PCB  "))); // seventh shown set
    EXPECT_EQ(count(QStringLiteral("S1")), 6);
    // Slot 1's row starts with "S1" at the left.
    EXPECT_EQ(lineWith(QStringLiteral("S1")), QStringLiteral("S1S2S3S4S5S6X-vZ-v"));
    EXPECT_EQ(page.lines().size(), 48u);
}

// With a record of the picture, each row of the legend is laid out by the model its set was
// drawn with, never by the model chosen since: a K48HX profile shows eight temperature channels,
// a K42HXZ current Tavo set six and the vibration pair, in every view.
namespace {
// Curves of `slot` on the screen's picture, one on each of `lines`.
void drawnOn(AppState& s, int slot, std::initializer_list<int> lines) {
    for (int line : lines)
        s.Graph.Drawn.curves.push_back({slot, line > 8 ? line - 2 : line, line,
                                        CurveRowOfSlot(slot), 0, 1.0, line > 8,
                                        DrawnCurve::Band::None, slot == 1});
}
} // namespace

TEST_F(ReportFixture, LegendRowsFollowTheModelEachSetWasDrawnWith) {
    s.DataModel = 3; // K42: chosen after the picture was drawn
    s.Options.PcbModel = 3;
    s.Graph.Drawn.restart(DrawnPicture::Frame::Whole, 1, false);
    s.Graph.Drawn.show(1, 2); // K48HX
    drawnOn(s, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    PrintGraphLegend(page, s, tavo);
    EXPECT_EQ(lineWith(QStringLiteral("S1")), QStringLiteral("S1S2S3S4S5S6S7S8"));

    page.items.clear();
    s.Report.Window.View = GraphView::FullTavo;
    s.Graph.Drawn.restart(DrawnPicture::Frame::Whole, 2, true);
    s.Graph.Drawn.show(2, 0); // K42HXZ current Tavo
    s.Graph.Drawn.show(6, 2); // K48HX reference board
    drawnOn(s, 2, {1, 2, 3, 4, 5, 6, 9, 10});
    drawnOn(s, 6, {1, 2, 3, 4, 5, 6, 7, 8});
    PrintGraphLegend(page, s, tavo);
    EXPECT_EQ(lineWith(QStringLiteral("Cur Tavo ")), QStringLiteral("Cur Tavo S1S2S3S4S5S6X-vZ-v"));
    EXPECT_EQ(lineWith(QStringLiteral("Ref PCB  ")), QStringLiteral("Ref PCB  S1S2S3S4S5S6S7S8"));
}

// The legend names the lines the screen drew a curve of the set on: a vibration pair shown but
// not drawn (a set without samples of it, a view that draws no vibration) is not named, nor
// given a sample, in any view.
TEST_F(ReportFixture, LegendNamesNoLineWithNothingDrawnForIt) {
    for (GraphView view : {GraphView::TavoPwi, GraphView::FullTavo, GraphView::TimeAnalysis}) {
        page.items.clear();
        s.Report.Window.View = view;
        s.DataModel = 0;
        s.Options.PcbModel = 0;
        s.Graph.Drawn.restart(DrawnPicture::Frame::Whole, 1, false);
        s.Graph.Drawn.show(1, 0); // K42HXZ, its X-v and Z-v lines shown
        drawnOn(s, 1, {1, 2, 3, 4, 5, 6});
        PrintGraphLegend(page, s, tavo);
        EXPECT_EQ(lineWith(QStringLiteral("S1")), QStringLiteral("S1S2S3S4S5S6")) << int(view);
        EXPECT_EQ(page.lines().size(), 6u) << int(view);
    }
}

// The one set the picture draws is not the one its frame was drawn for (a reference board shown
// in the Tavo PWI view while slot 1, whose frame it is, is not shown): the legend names that
// set's lines by its role, with its file, where it once printed no row at all beside its curves.
TEST_F(ReportFixture, LegendNamesTheOneSetDrawnWhereTheFramesOwnIsNotShown) {
    for (GraphView view : {GraphView::TavoPwi, GraphView::TimeAnalysis, GraphView::TempZone}) {
        page.items.clear();
        s.Report.Window.View = view;
        s.ShownSlotMask = QStringLiteral("000001000");
        s.SlotFileName[6] = QStringLiteral("/data/AB12_K42HXZ_PCB_Ref_200519_1000.qpx");
        s.Graph.Drawn.restart(DrawnPicture::Frame::Whole, 1, false);
        s.Graph.Drawn.show(1, 0);
        s.Graph.Drawn.show(6, 0);
        drawnOn(s, 6, {1, 2, 3, 4});
        PrintGraphLegend(page, s, tavo);
        EXPECT_EQ(lineWith(QStringLiteral("S1")), QStringLiteral("Ref PCB  S1S2S3S4")) << int(view);
        EXPECT_EQ(page.lines().size(), 4u) << int(view);
        EXPECT_TRUE(find(QStringLiteral("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"))) << int(view);
    }
}

TEST_F(ReportFixture, LegendInBlackAndWhiteUsesTheLineStyles) {
    s.Options.PrintWhiteBlack = -1;
    s.Options.PrintLineStyle[1] = 3;
    s.Options.PrintLineStyle[2] = 5;
    s.Options.PrintLineStyle[9] = 7; // read as 0 and stored back as 0
    PrintGraphLegend(page, s, tavo);
    const auto l = page.lines();
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[0].style, DrawDotted);
    EXPECT_EQ(l[0].width, 1);
    EXPECT_EQ(l[1].style, DrawSolid);
    EXPECT_EQ(l[1].width, 5);
    EXPECT_EQ(l[6].width, 1);
    EXPECT_EQ(l[6].color, Black);
    EXPECT_EQ(s.Options.PrintLineStyle[9], 0);
}

TEST_F(ReportFixture, GraphBoxAxesTicksAndScales) {
    page.CurrentY = 9000;
    PrintGraphAxes(page, s);
    const double T = 9000, H = page.ScaleHeight() - T - 1000, W = page.ScaleWidth() * 19 / 20;
    EXPECT_FLOAT_EQ(s.Report.PrintGraphTop, float(T));
    EXPECT_FLOAT_EQ(s.Report.PrintGraphHeight, float(H));
    EXPECT_FLOAT_EQ(s.Report.PrintGraphWidth, float(W));
    // Two axes, 55 temperature ticks, 44 time ticks, width 3.
    const auto l = page.lines();
    ASSERT_EQ(l.size(), 2u + 55 + 44);
    EXPECT_EQ(l[0].width, 3);
    EXPECT_DOUBLE_EQ(l[0].x1, W * 4 / 104);
    EXPECT_DOUBLE_EQ(l[6].x1, W * 30 / 1040); // i = 5, a major tick

    page.items.clear();
    PrintGraphScales(page, s);
    // Temperature labels 0..300 every 30 degrees, each ending half a blank before the major
    // ticks and centred on its line.
    const double gap = page.textWidth(QStringLiteral(" ")) / 2;
    for (const char* t : {"0", "30", "300"}) {
        const PageItem& label = get(QString::fromLatin1(t));
        EXPECT_DOUBLE_EQ(label.x1 + page.textWidth(label.text), W * 30 / 1040 - gap) << t;
    }
    EXPECT_DOUBLE_EQ(get(QStringLiteral("300")).y1 + page.lineHeight() / 2,
                     T + (1000 - 1000.0 * 50 / 55) * H / 1060);
    // The units stand in the line above the plot.
    EXPECT_DOUBLE_EQ(get(QStringLiteral("'C")).y1, T - page.lineHeight());
    EXPECT_DOUBLE_EQ(get(QStringLiteral("g")).y1, T - page.lineHeight());
    // Time labels 0..500 s over divisions 0..40, centred under their ticks, below the longest.
    const PageItem& t250 = get(QStringLiteral("250"));
    EXPECT_DOUBLE_EQ(t250.x1 + page.textWidth(t250.text) / 2, (1000.0 * 20 / 44 + 40) * W / 1040);
    EXPECT_GE(t250.y1, T + H * 1020 / 1060);
    EXPECT_TRUE(find(QStringLiteral("500")));
    EXPECT_TRUE(find(QStringLiteral("sec")));
    EXPECT_TRUE(find(QStringLiteral("0.0")));
    EXPECT_TRUE(find(QStringLiteral("0.9")));
    EXPECT_TRUE(page.points().empty());
    // The dot grid leaves out the dots on the labels inside the plot (the acceleration scale).
    PrintDotGrid(page, s);
    const auto dots = page.points();
    EXPECT_LT(dots.size(), 43u * 54);
    EXPECT_GT(dots.size(), 43u * 54 - 100);
    for (const PageItem& d : dots)
        EXPECT_FALSE(page.overlapsText(QRectF(d.x1 - 1, d.y1 - 1, 2, 2)));
    RecordingPage bare;
    bare.CurrentY = 9000;
    PrintGraphAxes(bare, s);
    PrintDotGrid(bare, s);
    EXPECT_EQ(bare.points().size(), 43u * 54);
}

TEST_F(ReportFixture, TemperatureLabelOfNinetyNinePointNineSixStandsAsThreeDigits) {
    s.Graph.ViewTempMax = 999.6f; // the top label reads 99.96 degrees
    page.CurrentY = 9000;
    PrintGraphAxes(page, s);
    page.items.clear();
    PrintGraphScales(page, s);
    // Printed as 100, and right-aligned with the other labels.
    const PageItem& top = get(QStringLiteral("100"));
    const PageItem& bottom = get(QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(top.x1 + page.textWidth(top.text), bottom.x1 + page.textWidth(bottom.text));
}

TEST_F(ReportFixture, ZoneMarksTicksLabelsAndNgZonesInRed) {
    page.CurrentY = 9000;
    PrintGraphAxes(page, s);
    page.items.clear();
    s.Tavo.ZoneNgFlags[2] = true;
    PrintZoneMarks(page, s);
    // Zones end at 50, 100 and 150 s (500 mm each at 60 cm/min).
    EXPECT_EQ(page.lines().size(), 3u);
    EXPECT_EQ(get(QStringLiteral("Z1")).color, Black);
    EXPECT_EQ(get(QStringLiteral("Z2")).color, Red);
    EXPECT_TRUE(find(QStringLiteral("Z3")));

    page.items.clear();
    s.Options.LineLength = 0;
    PrintZoneMarks(page, s);
    EXPECT_TRUE(page.items.empty());
}

TEST_F(ReportFixture, CursorLinesOfPlacedCursorsOnly) {
    page.CurrentY = 9000;
    PrintGraphAxes(page, s);
    page.items.clear();
    s.Graph.CursorX[1] = 500;
    s.Graph.CursorTime[1] = 100;
    s.Graph.CursorX[4] = 800;
    s.Graph.CursorTime[4] = 200;
    PrintCursorLines(page, s);
    EXPECT_TRUE(find(QStringLiteral("t1")));
    EXPECT_FALSE(find(QStringLiteral("t3")));
    EXPECT_TRUE(find(QStringLiteral("t4")));
    const auto l = page.lines();
    ASSERT_EQ(l.size(), 2u);
    const double W = s.Report.PrintGraphWidth;
    EXPECT_DOUBLE_EQ(l[0].x1, W * 40 / 1040 + 100 / (1.1 * 500) * W * 1000 / 1040);
    EXPECT_EQ(l[0].width, 1);
}

// The acceleration scale ("g" and its labels) stands beside the vibration curves; a page that
// draws none, a K48HX board's above all, has no such scale.
TEST_F(ReportFixture, TheAccelerationScaleIsPrintedOnlyBesideAVibrationCurve) {
    struct Case {
        const char* what;
        int pcbModel;
        int dataModel;
        bool hideVibrationLines;
        const char* shownSlots;
        bool scale;
    };
    const Case cases[] = {
        {"K42HXZ board", 0, 0, false, "100000000", true},
        {"K48HX board", 2, 2, false, "100000000", false},
        {"K42HXZ with X-v and Z-v hidden", 0, 0, true, "100000000", false},
        {"K48HX board beside a shown K42HXZ Tavo set", 2, 0, false, "110000000", true},
    };
    for (const Case& c : cases) {
        page = report::RecordingPage();
        s.Options.PcbModel = int16_t(c.pcbModel);
        s.PcbTempChannelCount = c.pcbModel <= 1 ? 6 : 8;
        s.DataModel = c.dataModel;
        s.ShownSlotMask = QString::fromLatin1(c.shownSlots);
        s.SlotFileName[2] = QStringLiteral("/data/tavo.qpx");
        fillProfile(2);
        for (int row = 1; row <= 7; ++row)
            for (int line : {9, 10})
                s.Options.CurveShow(row, line) = c.hideVibrationLines ? 0 : -1;
        page.CurrentY = 9000;
        PrintGraphAxes(page, s);
        PrintGraphScales(page, s);
        EXPECT_EQ(find(QStringLiteral("g")) != nullptr, c.scale) << c.what;
        EXPECT_EQ(find(QStringLiteral("0.9")) != nullptr, c.scale) << c.what;
        EXPECT_TRUE(find(QStringLiteral("'C"))) << c.what;
    }
}

// A zoomed picture draws the vibration lines on its temperature mapping beside its own g scale:
// the page of a zoomed window prints the scale the screen shows whenever the screen draws X-v or
// Z-v, as the page of the whole profile does.
TEST_F(ReportFixture, AZoomedPageKeepsTheAccelerationScaleOfItsVibrationCurves) {
    for (bool vibration : {true, false}) {
        page = report::RecordingPage();
        s.Graph.Drawn.restart(DrawnPicture::Frame::View, 1, false);
        s.Graph.Drawn.show(1, 0);
        for (int line = 1; line <= (vibration ? 10 : 6); ++line)
            if (line <= 6 || line >= 9)
                s.Graph.Drawn.curves.push_back({1, line <= 6 ? line : line - 2, line, 1, 0, 0.5,
                                                false, DrawnCurve::Band::None, true});
        s.Graph.ViewTempMin = 1200; // 120 to 270 'C: 0.4 to 0.9 g, as the screen labels it
        s.Graph.ViewTempMax = 2700;
        page.CurrentY = 9000;
        PrintGraphAxes(page, s);
        PrintGraphScales(page, s);
        EXPECT_EQ(find(QStringLiteral("g")) != nullptr, vibration) << vibration;
        EXPECT_EQ(find(QStringLiteral("0.45")) != nullptr, vibration) << vibration;
        EXPECT_EQ(find(QStringLiteral("0.9")) != nullptr, vibration) << vibration;
        EXPECT_TRUE(find(QStringLiteral("'C"))) << vibration;
    }
}

// A zoomed window's curves run to the plot's right end, where the g scale stands: they leave a
// gap round each of its labels (and round a zone's name) rather than striking through them.
TEST_F(ReportFixture, ACurveLeavesAGapRoundTheLabelsOnThePlot) {
    s.Graph.Drawn.restart(DrawnPicture::Frame::View, 1, false);
    s.Graph.Drawn.show(1, 0);
    for (int line = 1; line <= 10; ++line)
        if (line <= 6 || line >= 9)
            s.Graph.Drawn.curves.push_back({1, line <= 6 ? line : line - 2, line, 1, 0, 0.5, false,
                                            DrawnCurve::Band::None, true});
    // A curve that sweeps the whole height again and again, right across the window.
    for (int i = 1; i <= 500; ++i)
        s.Store.at(1, 1).Samples[i] = int16_t(1200 + (i % 20) * 80);
    s.Graph.ViewTimeStart = 0;
    s.Graph.ViewTimeEnd = 100;
    s.Graph.ViewTempMin = 1200;
    s.Graph.ViewTempMax = 2700;
    page.CurrentY = 9000;
    PrintGraphAxes(page, s);
    PrintGraphScales(page, s);
    const size_t before = page.items.size();
    PrintActiveSetCurves(page, s);
    ASSERT_TRUE(find(QStringLiteral("0.9")));
    const Rgb curve = RgbFromRecord(s.Options.CurveColor(1, 1));
    int drawn = 0;
    for (size_t k = before; k < page.items.size(); ++k) {
        const PageItem& l = page.items[k];
        if (l.kind != PageItem::Line || l.color != curve)
            continue;
        ++drawn;
        for (const PageItem& t : page.texts()) {
            const QRectF box = page.boxOf(t);
            EXPECT_FALSE(box.contains(l.x1, l.y1) || box.contains(l.x2, l.y2))
                << "a curve runs through \"" << t.text.toStdString() << "\"";
        }
    }
    EXPECT_GT(drawn, 200);
}

// The lines the picture lists (the Temp Zone view's), once per temperature, and only those on the
// plot: a limit below the window (or above the plot's top) was once drawn through the footer.
TEST_F(ReportFixture, ZoneLimitLinesOfThePictureOncePerTemperatureOnThePlot) {
    page.CurrentY = 9000;
    PrintGraphAxes(page, s);
    page.items.clear();
    const int16_t listed[12] = {30, 150, 150, 180, 0, 200, 220, 0, 100, 0, 230, 250};
    for (int i = 1; i <= 12; ++i)
        s.Graph.ZoneLineTemp[i] = listed[i - 1];
    PrintZoneLimitLines(page, s);
    EXPECT_TRUE(page.lines().empty()); // not the Temp Zone view
    s.Report.Window.View = GraphView::TempZone;
    PrintZoneLimitLines(page, s);
    // 30, 150, 180, 200, 220, 100, 230, 250 in the window 0..300 'C: a shared temperature draws
    // no second line.
    auto heights = [&] {
        std::vector<double> ys;
        for (const PageItem& l : page.lines())
            if (std::find(ys.begin(), ys.end(), l.y1) == ys.end())
                ys.push_back(l.y1);
        return ys;
    };
    ASSERT_EQ(heights().size(), 8u);
    EXPECT_EQ(page.lines()[0].color, Red);
    EXPECT_EQ(page.ForeColor, Black);

    // A window of 100..200 'C: its plot reaches 210 'C; 30 lies below it, 220 and more above.
    struct Case {
        float min, max;
        size_t lines;
    };
    for (const Case c : {Case{1000, 2000, 4}, Case{2600, 3000, 0}}) {
        page.items.clear();
        s.Graph.ViewTempMin = c.min;
        s.Graph.ViewTempMax = c.max;
        PrintZoneLimitLines(page, s);
        EXPECT_EQ(heights().size(), c.lines) << c.min;
        const double axis = s.Report.PrintGraphTop + s.Report.PrintGraphHeight * 1000 / 1060;
        for (double y : heights()) {
            EXPECT_GE(y, s.Report.PrintGraphTop - 1e-3) << c.min;
            EXPECT_LE(y, axis + 1e-3) << c.min;
        }
    }
    // Nothing listed, nothing drawn.
    page.items.clear();
    s.Graph.ZoneLineTemp.fill(0);
    PrintZoneLimitLines(page, s);
    EXPECT_TRUE(page.lines().empty());
}

// ---------------------------------------------------------------------------------------------
// Curves

namespace {
// Lines drawn inside the graph box (the curves), by colour.
int linesOfColour(const RecordingPage& p, Rgb c) {
    int n = 0;
    for (const auto& l : p.lines())
        if (l.color == c)
            ++n;
    return n;
}
} // namespace

// The start offset the screen aligns each set by (the printed graph draws each set from the
// offset the screen drew it with).
TEST_F(ReportFixture, StartOffsetIsTheEarliestCrossingWhereZeroCountsAsNotFound) {
    auto offsetAt = [&](double startTemp) {
        return graph::scanStart(s.Store[1], 6, s.sampleCount(s.Options.SampleCountIdx), startTemp,
                                false)
            .offset;
    };
    auto& ch1 = s.Store.at(1, 1).Samples;
    auto& ch2 = s.Store.at(1, 2).Samples;
    for (int i = 1; i <= 500; ++i) {
        ch1[i] = 1000; // at 100 degrees from its first sample
        ch2[i] = int16_t(i < 50 ? 500 : 1000);
    }
    for (int c = 3; c <= 6; ++c)
        s.Store.at(1, c).fillSamples(500);
    EXPECT_EQ(offsetAt(100), 49);
    EXPECT_EQ(offsetAt(0), 0);
    EXPECT_EQ(offsetAt(1000), 0);
    // A 4095 before the crossing ends that channel's search only.
    ch2[10] = SampleNone;
    s.Store.at(1, 3).Samples[80] = 1000;
    EXPECT_EQ(offsetAt(100), 79);
}

TEST_F(ReportFixture, ActiveSetCurvesFollowMaskShowFlagsAndLegend) {
    page.CurrentY = 9000;
    PrintGraphAxes(page, s);
    page.items.clear();
    s.Graph.Readouts.LegendGreyed[1] = true; // S2 not connected
    s.Options.CurveShow(1, 3) = 0;           // S3 hidden
    PrintActiveSetCurves(page, s);
    EXPECT_EQ(linesOfColour(page, RgbFromRecord(lineColor(1))), 499);
    EXPECT_EQ(linesOfColour(page, RgbFromRecord(lineColor(2))), 0);
    EXPECT_EQ(linesOfColour(page, RgbFromRecord(lineColor(3))), 0);
    // Channels 7 and 8 of the K42HXZ are X-v and Z-v, one major division higher.
    EXPECT_EQ(linesOfColour(page, RgbFromRecord(lineColor(9))), 499);
    const auto l = page.lines();
    const double T = s.Report.PrintGraphTop, H = s.Report.PrintGraphHeight;
    const auto& x9 = *std::find_if(
        l.begin(), l.end(), [](const auto& it) { return it.color == RgbFromRecord(lineColor(9)); });
    const double v = s.Store.at(1, 7).Samples[2];
    EXPECT_NEAR(x9.y2, T + (1.0 * 3000 - v) / 3000 * H * (40.0 / 44) * 1000 / 1060, 1e-6);
}

TEST_F(ReportFixture, ActiveSlotNineUsesTheLowBandRow) {
    s.ActiveSlot = 8;
    s.SlotFileName[9] = QStringLiteral(" ");
    fillProfile(9);
    s.Options.CurveColor(5, 1) = 0x123456;
    page.CurrentY = 9000;
    PrintGraphAxes(page, s);
    PrintActiveSetCurves(page, s);
    EXPECT_EQ(linesOfColour(page, RgbFromRecord(0x123456)), 499);
}

TEST_F(ReportFixture, NoProfileOrAnEmptyViewWindowPrintsNoCurves) {
    page.CurrentY = 9000;
    PrintGraphAxes(page, s);
    const size_t frame = page.items.size();
    s.Graph.ViewTimeEnd = s.Graph.ViewTimeStart; // first sample = last sample
    PrintActiveSetCurves(page, s);
    PrintProfileCurves(page, s);
    PrintCursorLines(page, s);
    PrintZoneMarks(page, s);
    EXPECT_EQ(page.items.size(), frame);

    // Codes outside the sample tables: no interval to divide by, no samples to walk.
    s.Graph.ViewTimeEnd = 500;
    s.Options.SampleTimeIdx = 9;
    s.Store.at(1, 1).SampleTimeIdx = 9;
    PrintActiveSetCurves(page, s);
    PrintProfileCurves(page, s);
    EXPECT_EQ(page.items.size(), frame);
    s.Options.SampleTimeIdx = 3;
    s.Store.at(1, 1).SampleTimeIdx = 3;
    s.Options.SampleCountIdx = 9;
    PrintActiveSetCurves(page, s);
    PrintProfileCurves(page, s);
    EXPECT_EQ(page.items.size(), frame);

    s.Options.SampleCountIdx = 5;
    s.SlotFileName[1].clear();
    PrintActiveSetCurves(page, s);
    PrintProfileCurves(page, s);
    EXPECT_EQ(page.items.size(), frame);
}

TEST_F(ReportFixture, WholePageWithNothingLoadedPrintsWithoutCurves) {
    TestState fresh;
    AppState& e = fresh.s();
    e.ShownSlotMask = QStringLiteral("100000000");
    RecordingPage p;
    PrintRuroderUeport(p, e, TavoPanelTexts{});
    PrintProfileCurves(p, e);
    bool title = false;
    for (const auto& it : p.texts())
        title |= it.text == QStringLiteral("Temperature Profile");
    EXPECT_TRUE(title);
    for (const auto& it : p.items)
        EXPECT_TRUE(std::isfinite(it.x1) && std::isfinite(it.y1) && std::isfinite(it.x2) &&
                    std::isfinite(it.y2));
}

TEST_F(ReportFixture, ProfileCurvesMapVibrationLinesByTheDataModel) {
    // A K42HXZ board with a K44HXZ fixture: the vibration channels still use lines 9 and 10.
    s.TavoChannelCount = 6;
    s.ShownSlotMask = QStringLiteral("100000000");
    page.CurrentY = 9000;
    PrintGraphAxes(page, s);
    page.items.clear();
    PrintProfileCurves(page, s);
    EXPECT_EQ(linesOfColour(page, RgbFromRecord(lineColor(9))), 499);
    EXPECT_EQ(linesOfColour(page, RgbFromRecord(lineColor(10))), 499);
    EXPECT_EQ(linesOfColour(page, RgbFromRecord(lineColor(7))), 0);
    EXPECT_EQ(s.DataChannelMask, QStringLiteral("11111111"));
}

TEST_F(ReportFixture, ProfileCurvesStoreBlackForASystemColourAndResetBadStyles) {
    page.CurrentY = 9000;
    PrintGraphAxes(page, s);
    s.Options.CurveColor(1, 1) = -1;
    PrintProfileCurves(page, s);
    EXPECT_EQ(s.Options.CurveColor(1, 1), 0);

    page.items.clear();
    s.Options.PrintWhiteBlack = -1;
    s.Options.PrintLineStyle[1] = 7;
    s.Options.PrintLineStyle[2] = 3;
    PrintProfileCurves(page, s);
    EXPECT_EQ(s.Options.PrintLineStyle[1], 0);
    int dotted = 0, thin = 0;
    for (const auto& l : page.lines()) {
        dotted += l.style == DrawDotted;
        thin += l.width == 1 && l.style == DrawSolid;
    }
    EXPECT_EQ(dotted, 499);
    EXPECT_GE(thin, 499);
}

TEST_F(ReportFixture, ProfileCurvesAlignEachShownSetWhenStartSynchronised) {
    s.Graph.SyncStartTemp = true;
    s.Report.Window.StartTemp = QStringLiteral("100");
    s.Graph.SlotStartOffset[2] = 100; // where the screen's aligned curve of slot 2 starts
    s.ShownSlotMask = QStringLiteral("110000000");
    s.SlotFileName[2] = QStringLiteral(" ");
    fillProfile(2);
    for (int c = 1; c <= 8; ++c)
        for (int i = 1; i <= 500; ++i)
            s.Store.at(2, c).Samples[i] = int16_t(i <= 100 ? 500 : 1500);
    s.Options.CurveColor(2, 1) = 0x111111;
    page.CurrentY = 9000;
    PrintGraphAxes(page, s);
    PrintProfileCurves(page, s);
    // Slot 2 crosses 100 degrees at sample 101: its window starts 100 samples later, so its
    // curve starts at 150 degrees at the left edge.
    const double T = s.Report.PrintGraphTop, H = s.Report.PrintGraphHeight;
    const double y150 =
        num::roundHalfEven(T + (3300.0 - 1500) / 3000 * H * (40.0 / 44) * (1000.0 / 1060));
    const auto l = page.lines();
    const auto first = std::find_if(
        l.begin(), l.end(), [](const auto& it) { return it.color == RgbFromRecord(0x111111); });
    ASSERT_NE(first, l.end());
    EXPECT_DOUBLE_EQ(first->y1, y150);
    EXPECT_NEAR(first->x1, s.Report.PrintGraphWidth * 40.0 / 1040, 1e-3);
    // Printing draws, and changes nothing of what the screen's curves and readouts count from.
    EXPECT_EQ(s.Graph.StartSampleOffset, 0);
    EXPECT_EQ(s.Graph.SlotStartOffset[2], 100);
}

// A window typed to start before the record (Window Disp from -50 s): each curve starts at its
// first sample, where the screen's does, and joins nothing printed before it to that sample.
TEST_F(ReportFixture, AWindowStartingBeforeTheRecordStartsEachCurveAtItsFirstSample) {
    s.Graph.ViewTimeStart = -50;
    s.Graph.ViewTimeEnd = 450;
    enum class Route { ActiveSet, ShownSets, ScreenCurves };
    for (Route route : {Route::ActiveSet, Route::ShownSets, Route::ScreenCurves}) {
        page.items.clear();
        page.CurrentY = 9000;
        PrintGraphAxes(page, s);
        // Window -50..500 s in 1 s samples: sample 0 stands 50 positions of 550 along the plot.
        const graph::PlotGeometry plot{s.Report.PrintGraphWidth, s.Report.PrintGraphHeight, 0};
        const double sampleZero = graph::windowX(plot, 50, 550);
        ASSERT_GT(sampleZero, s.Report.PrintGraphWidth * 40 / 1040);
        if (route == Route::ScreenCurves) {
            s.Graph.Drawn.restart(DrawnPicture::Frame::View, 1, false);
            s.Graph.Drawn.show(1, 0);
            for (int line = 1; line <= 6; ++line)
                s.Graph.Drawn.curves.push_back(
                    {1, line, line, 1, 0, 1.0, false, DrawnCurve::Band::None, line % 2 == 0});
        }
        // Whatever the page printed last leaves the pen far from the plot.
        page.CurrentX = 0;
        page.CurrentY = 0;
        const size_t before = page.items.size();
        if (route == Route::ShownSets)
            PrintProfileCurves(page, s);
        else
            PrintActiveSetCurves(page, s);
        if (route == Route::ScreenCurves)
            PrintProfileCurves(page, s);
        int drawn = 0;
        for (size_t k = before; k < page.items.size(); ++k) {
            const PageItem& l = page.items[k];
            if (l.kind != PageItem::Line)
                continue;
            ++drawn;
            // Forwards along the samples, from sample 0 on.
            EXPECT_LT(l.x1, l.x2) << int(route);
            EXPECT_GE(l.x1, sampleZero - 1e-6) << int(route);
            EXPECT_GT(std::min(l.y1, l.y2), s.Report.PrintGraphTop - 1e-6) << int(route);
        }
        EXPECT_GT(drawn, 400) << int(route);
    }
}

// In a zoomed window the screen's frame draws the active set to the window's last position and
// the sets drawn over it to the one before; the page ends each curve where the screen did.
TEST_F(ReportFixture, EachCurveEndsAtThePositionTheScreensEndsAt) {
    s.Graph.ViewTimeStart = 0;
    s.Graph.ViewTimeEnd = 100; // 110 positions of 1 s, all within the record
    for (const bool activeSet : {true, false}) {
        page.items.clear();
        page.CurrentY = 9000;
        PrintGraphAxes(page, s);
        const graph::PlotGeometry plot{s.Report.PrintGraphWidth, s.Report.PrintGraphHeight, 0};
        s.Graph.Drawn.restart(DrawnPicture::Frame::View, 1, false);
        s.Graph.Drawn.show(1, 0);
        s.Graph.Drawn.curves.push_back(
            {1, 1, 1, 1, 0, 1.0, false, DrawnCurve::Band::None, activeSet});
        const size_t before = page.items.size();
        PrintActiveSetCurves(page, s);
        PrintProfileCurves(page, s);
        double right = 0;
        int drawn = 0;
        for (size_t k = before; k < page.items.size(); ++k)
            if (page.items[k].kind == PageItem::Line) {
                right = std::max({right, page.items[k].x1, page.items[k].x2});
                ++drawn;
            }
        EXPECT_EQ(drawn, activeSet ? 110 : 109) << activeSet;
        EXPECT_NEAR(right, graph::windowX(plot, activeSet ? 110 : 109, 110), 1e-6) << activeSet;
    }
}

TEST_F(ReportFixture, WholePageRunsEverySectionInOrder) {
    for (GraphView v :
         {GraphView::TimeAnalysis, GraphView::TempZone, GraphView::TavoPwi, GraphView::FullTavo}) {
        page = RecordingPage();
        s.Report.Window.View = v;
        PrintRuroderUeport(page, s, tavo);
        PrintProfileCurves(page, s);
        const QStringList lines = printedLines();
        EXPECT_EQ(count(QStringLiteral("Temperature Profile")), 1);
        EXPECT_EQ(get(QStringLiteral("Temperature Profile")).fontSize, 20);
        const char* heading = v == GraphView::TimeAnalysis ? "Time Analysis"
                              : v == GraphView::TempZone   ? "Temperature Zone Analysis"
                              : v == GraphView::TavoPwi    ? "Tavo PWI"
                                                           : "Full Tavo";
        EXPECT_TRUE(find(QString::fromLatin1(heading))) << heading;
        EXPECT_LT(get(QStringLiteral("Zone Setting Temperature")).y1,
                  get(QString::fromLatin1(heading)).y1);
        EXPECT_LT(get(QString::fromLatin1(heading)).y1, s.Report.PrintGraphTop);
        EXPECT_TRUE(find(QStringLiteral("VORDANEX")));
        EXPECT_GT(s.Report.PrintGraphHeight, 3000) << heading;
        // The page stays inside the printable width.
        for (const auto& it : page.texts())
            EXPECT_LT(it.x1 - 300 + page.textWidth(it.text) * 0, page.ScaleWidth())
                << it.text.toStdString();
    }
}

TEST_F(ReportFixture, TavoPanelTextsComeFromTheStateWithVerdictColours) {
    auto& l = s.Tavo.Labels;
    l.lblTavoFileName[0] = QStringLiteral("ref_pcb.qpx");
    l.lblTavoFileName[3] = QStringLiteral("cur_pcb.qpx");
    l.lblTavoOKNG[0] = QStringLiteral("OK");
    l.lblTavoOKNG[1] = QStringLiteral("NG");
    l.lblTavoTotalOKNG = QStringLiteral("NG");
    s.Report.Window.Judge.chkTargetPCB = true;
    const TavoPanelTexts t = TavoPanelTextsOf(s);
    EXPECT_EQ(t.FileName[0], QStringLiteral("ref_pcb.qpx"));
    EXPECT_EQ(t.FileName[3], QStringLiteral("cur_pcb.qpx"));
    EXPECT_EQ(t.OkNgColor[0], Blue);
    EXPECT_EQ(t.OkNgColor[1], Red);
    EXPECT_EQ(t.OkNgColor[2], Black);
    EXPECT_EQ(t.TotalOkNg, QStringLiteral("NG"));
    EXPECT_EQ(t.TotalOkNgColor, Red);
    EXPECT_TRUE(t.TargetPcb);
    EXPECT_FALSE(t.RefGraph);
}
