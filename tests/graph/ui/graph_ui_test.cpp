#include "graph_fixture.h"

#include "analysis/analysis_inputs.h"
#include "analysis/profile_stats.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <array>
#include <set>
#include <utility>

using namespace graph;

namespace {
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);
} // namespace

using FullProfileView = GraphFixture;

TEST_F(FullProfileView, WithoutAProfileDrawsTheThreeHundredDegreeFrame) {
    s.ProfileLoaded = false;
    ui->DrawFullProfileGraph();
    EXPECT_FLOAT_EQ(s.Graph.FullScaleTemp, 3000);
    EXPECT_EQ(s.Graph.TempGridDivisions, 66);
    EXPECT_EQ(s.Graph.TempGridMajorEvery, 6);
    EXPECT_EQ(s.ProfileSampleCount, 8000);
    EXPECT_EQ(ui->txtSecStart->text(), "0");
    EXPECT_EQ(ui->txtSecEnd->text(), "800");
    EXPECT_EQ(ui->txtTempStart->text(), "0");
    EXPECT_EQ(ui->txtTempEnd->text(), "300");
    EXPECT_TRUE(s.Live.LiveRunEnded);
    // The left axis is black, a point of the dot grid grey.
    const int axisX = PictureBox::toPixel(19500.0 * 4 / 104);
    EXPECT_EQ(pixel(axisX, 200), Black);
}

TEST_F(FullProfileView, ScalesTheLoadedProfileAndDrawsItsCurves) {
    s.ProfileLoaded = true;
    ui->DrawFullProfileGraph();
    EXPECT_FLOAT_EQ(s.Graph.FullScaleTemp, 3000); // peak 220 degrees
    EXPECT_EQ(s.Graph.ValidSampleSpan, 3001);
    EXPECT_EQ(s.ProfileSampleCount, 4000); // 300 s valid: a 400 s axis
    EXPECT_FLOAT_EQ(s.Graph.ViewTimeEnd, 400);
    EXPECT_EQ(ui->txtSecEnd->text(), "400");
    EXPECT_EQ(s.Graph.ChannelMaxTemp[1], 2200);
    EXPECT_FLOAT_EQ(s.Graph.ChannelMaxTime[1], 149.9f);
    EXPECT_EQ(pixel(at(250, 1400).x(), at(250, 1400).y()), recordColor(lineColor(2)));
    EXPECT_EQ(pixel(at(250, 2200).x(), at(250, 2200).y()), recordColor(lineColor(6)));
    // Acceleration of 0.1 g lies one major division above the temperature 30.0.
    const QPoint xv = at(250, 300 + 300);
    EXPECT_EQ(pixel(xv.x(), xv.y()), recordColor(lineColor(9)));
    EXPECT_FALSE(ui->legendGreyed(0));
    EXPECT_EQ(ui->picLine[0]->pixelAt(300, 90), recordColor(lineColor(1)));
}

TEST_F(FullProfileView, HiddenOrMaskedChannelsGetAGreyLegendBox) {
    s.ProfileLoaded = true;
    s.Options.CurveShow(1, 3) = 0;
    s.DataChannelMask = QStringLiteral("11110111");
    ui->DrawFullProfileGraph();
    EXPECT_TRUE(ui->legendGreyed(2));
    EXPECT_FALSE(ui->chkColor[2]->isChecked());
    EXPECT_TRUE(ui->legendGreyed(4));
    EXPECT_TRUE(ui->chkColor[4]->isChecked());
    EXPECT_EQ(ui->picLine[4]->pixelAt(15, 15), GraphUi::buttonFace());
    EXPECT_NE(pixel(at(250, 1600).x(), at(250, 1600).y()), recordColor(lineColor(3)));
}

// A redraw of another set shows that set's show flags in the legend boxes, but never changes
// which lines the user chose to show in any row: the reference PCB set (row 6, no X-v or Z-v)
// drawn as the active set unticks the X-v and Z-v boxes, and the current sets keep their
// vibration curves; the next redraw of slot 1 ticks them again.
TEST_F(FullProfileView, ARedrawNeverChangesTheLinesChosenToShow) {
    auto& o = s.Options;
    s.ProfileLoaded = true;
    fillKnownProfile(6);
    for (int line : {9, 10}) {
        for (int row : {3, 4, 5, 6})
            o.CurveShow(row, line) = 0;
    }
    const auto before = o.CurveShow;
    s.ShownSlotMask = QStringLiteral("000001000");
    s.ActiveSlot = 5;
    ui->DrawFullProfileGraph();
    ui->DrawProfileCurves();
    EXPECT_FALSE(ui->chkColor[8]->isChecked());
    EXPECT_FALSE(ui->chkColor[9]->isChecked());
    EXPECT_TRUE(o.CurveShow == before);
    for (int row : {1, 2, 7})
        EXPECT_EQ(o.CurveShow(row, 9), -1) << row;

    s.ShownSlotMask = QStringLiteral("100000000");
    s.ActiveSlot = 0;
    ui->DrawFullProfileGraph();
    EXPECT_TRUE(ui->chkColor[8]->isChecked());
    EXPECT_TRUE(o.CurveShow == before);
    // A click of the user's still sets the line in every row.
    ui->chkColor[8]->setChecked(false);
    for (int row = 1; row <= 7; ++row)
        EXPECT_EQ(o.CurveShow(row, 9), 0) << row;
}

// A line the frame's set has no channel on is ticked as that set's row shows it, unless another
// set on the picture draws a curve on it: then as that set shows it. Such a line once kept the
// tick of the picture before (a comparison of eight-channel boards left S7 and S8 ticked beside a
// six-channel board opened next, which a fresh start showed unticked).
TEST_F(FullProfileView, ALineWithoutAChannelOfTheFramesSetIsTickedAsItIsShown) {
    auto& o = s.Options;
    s.ProfileLoaded = true;
    fillKnownProfile(2);
    s.SlotFileName[2] = QStringLiteral("/data/current.qpx");
    struct Case {
        const char* name;
        int line;
        bool combined; // slot 2 drawn beside slot 1, every set from its first sample
        bool ticked;
    };
    const Case cases[] = {
        {"S7 of a six-channel board, hidden in its row", 7, false, false},
        {"X-v of the current set beside boards without vibration", 9, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int row = 1; row <= 7; ++row)
            o.CurveShow(row, c.line) = row == 2 ? -1 : 0;
        ui->showLegendTick(c.line - 1, !c.ticked); // as the picture before left it
        s.ShownSlotMask = c.combined ? QStringLiteral("110000000") : QStringLiteral("100000000");
        s.Tavo.DisplayAllMode = c.combined;
        ui->anyPcbBoxChecked = [&] { return c.combined; };
        ui->DrawFullProfileGraph();
        ui->DrawProfileCurves();
        s.Tavo.DisplayAllMode = false;
        bool drawn = false;
        for (const DrawnCurve& d : s.Graph.Drawn.curves)
            drawn = drawn || d.line == c.line;
        EXPECT_EQ(drawn, c.ticked);
        EXPECT_EQ(ui->chkColor[size_t(c.line - 1)]->isChecked(), c.ticked);
    }
}

TEST_F(FullProfileView, PcbAndTavoModelsOfDifferentChannelCountsStayWithinTheLegend) {
    // An eight-channel K42HXZ PCB profile while a six-channel Tavo model is chosen.
    s.TavoChannelCount = 6;
    s.ProfileLoaded = true;
    ASSERT_NO_THROW(ui->DrawFullProfileGraph());
    ASSERT_NO_THROW(ui->DrawProfileCurves());
    // Channels 5 and 6 are temperatures on S5 and S6, 7 and 8 acceleration on X-v and Z-v.
    EXPECT_EQ(pixel(at(250, 2000).x(), at(250, 2000).y()), recordColor(lineColor(5)));
    const QPoint zv = at(250, 600 + 300);
    EXPECT_EQ(pixel(zv.x(), zv.y()), recordColor(lineColor(10)));
    ASSERT_NO_THROW(ui->ShowLoadedProfile());
    EXPECT_EQ(ui->lblMaxTemp[4]->text(), "200.0");
    EXPECT_EQ(ui->lblMaxTemp[8]->text(), "0.10");
    EXPECT_EQ(ui->lblMaxTemp[9]->text(), "0.20");
}

TEST_F(FullProfileView, CurveStopsAtTheLastSampleOfTheRecord) {
    // Valid to the end, curves starting late: the window runs past sample 8008.
    s.ProfileLoaded = true;
    s.Options.SampleTimeIdx = 3; // 1 s
    for (int ch = 1; ch <= 8; ++ch) {
        s.Store.at(1, ch).fillSamples(500);
        for (int i = 201; i <= 8008; ++i)
            s.Store.at(1, ch).Samples[i] = 1500;
    }
    txtStartTemp->setText(QStringLiteral("100"));
    ASSERT_NO_THROW(ui->DrawFullProfileGraph());
    EXPECT_EQ(s.Graph.StartSampleOffset, 200);
    EXPECT_EQ(s.ProfileSampleCount, 7900);
    ASSERT_NO_THROW(ui->DrawProfileCurves());
}

TEST_F(FullProfileView, StoppedConveyorInTheSimulationViewDrawsNoZoneMarks) {
    s.ProfileLoaded = true;
    ui->simulationViewSelected = [] { return true; };
    ui->cvDeltaIndex = [] { return 60; }; // -30 on a line speed of 20
    s.Options.LineSpeed = 20;
    s.Store.at(1, 1).LineSpeed = 20;
    ASSERT_NO_THROW(ui->DrawFullProfileGraph());
    // No boundary at the top of the picture where the first zone would end.
    s.Options.LineSpeed = 100;
    ui->simulationViewSelected = [] { return false; };
    ui->DrawFullProfileGraph();
    const int x = PictureBox::toPixel(nearest(geom().timeToX(30, view())));
    EXPECT_EQ(pixel(x, 3), Black);
    s.Options.LineSpeed = 20;
    ui->simulationViewSelected = [] { return true; };
    ui->DrawFullProfileGraph();
    EXPECT_EQ(pixel(x, 3), White);
}

using ProfileCurves = GraphFixture;

TEST_F(ProfileCurves, ComparisonSetsAndBandEnvelopes) {
    s.ProfileLoaded = true;
    fillKnownProfile(2);
    fillKnownProfile(4);
    for (int i = 1; i <= 3000; ++i)
        s.Store.at(2, 2).Samples[i] = 500; // the current Tavo set's S2 at 50 degrees
    s.Options.CurveColor(2, 2) = 0x00FF00;
    s.Options.CurveColor(4, 1) = 0xFFFF00;
    s.ShownSlotMask = QStringLiteral("110100000");
    s.SlotFileName[4] = QStringLiteral(" ");
    ui->DrawFullProfileGraph();
    ui->DrawProfileCurves();
    EXPECT_EQ(pixel(at(250, 500).x(), at(250, 500).y()), QColor(0, 255, 0));
    // The high band plots the highest temperature channel (S6 at 220 degrees) for every
    // channel, the last channel drawn (S6, in its own colour) staying on top.
    EXPECT_EQ(pixel(at(250, 2200).x(), at(250, 2200).y()), recordColor(lineColor(6)));
    s.Options.CurveShow(4, 6) = 0;
    s.Options.CurveShow(1, 6) = 0;
    s.Options.CurveShow(4, 5) = 0;
    ui->DrawFullProfileGraph();
    ui->DrawProfileCurves();
    EXPECT_EQ(pixel(at(250, 2200).x(), at(250, 2200).y()), recordColor(lineColor(4)));
}

// The sets drawn are listed under the legend in three rows at most, as many to a row as that
// takes: the room a small screen leaves there holds them, however many are drawn.
TEST_F(ProfileCurves, TheSetsDrawnAreListedInThreeRowsAtMost) {
    s.ProfileLoaded = true;
    auto* grid = qobject_cast<QGridLayout*>(ui->setNameArea()->layout());
    ASSERT_NE(grid, nullptr);
    for (int count = 2; count <= 9; ++count) {
        QString mask(9, u'0');
        for (int slot = 1; slot <= count; ++slot) {
            fillKnownProfile(slot);
            mask[slot - 1] = u'1';
        }
        s.ShownSlotMask = mask;
        ui->DrawFullProfileGraph();
        ui->DrawProfileCurves();
        std::set<int> rows;
        int listed = 0;
        for (int i = 0; i < 9; ++i) {
            if (ui->lblSetRole[size_t(i)]->isHidden())
                continue;
            ++listed;
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(ui->lblSetRole[size_t(i)]), &row, &column, &rowSpan,
                                  &columnSpan);
            rows.insert(row);
        }
        EXPECT_EQ(listed, count) << count;
        EXPECT_LE(rows.size(), 3u) << count;
    }
}

TEST_F(ProfileCurves, SlotWithoutAFileNameDrawsNothing) {
    s.ProfileLoaded = true;
    fillKnownProfile(2);
    for (int i = 1; i <= 3000; ++i)
        s.Store.at(2, 2).Samples[i] = 500;
    s.ShownSlotMask = QStringLiteral("110000000");
    s.SlotFileName[2].clear();
    ui->DrawFullProfileGraph();
    ui->DrawProfileCurves();
    EXPECT_NE(pixel(at(250, 500).x(), at(250, 500).y()), recordColor(lineColor(2)));
    EXPECT_EQ(s.DataTempChannelCount, 6);
    EXPECT_EQ(s.DataChannelMask, "11111111");
}

TEST_F(ProfileCurves, TypedWindowBeforeTimeZeroReadsNoSampleBelowTheFirst) {
    s.ProfileLoaded = true;
    ui->DrawFullProfileGraph();
    ui->txtSecStart->setText(QStringLiteral("-50"));
    ui->txtSecEnd->setText(QStringLiteral("50"));
    ui->txtTempStart->setText(QStringLiteral("100"));
    ui->txtTempEnd->setText(QStringLiteral("200"));
    ASSERT_NO_THROW(ui->sscmdReDisplay_Click());
    EXPECT_FLOAT_EQ(s.Graph.ViewTimeStart, -50);
    EXPECT_GE(ui->HScroll1->value(), 0);
    EXPECT_LE(ui->HScroll1->value(), ui->HScroll1->maximum());
    EXPECT_EQ(pixel(at(25, 1400).x(), at(25, 1400).y()), recordColor(lineColor(2)));
}

// Start alignment moves where curves begin on the screen, never what the analyses read: each
// channel's peak, counted back to the profile's own first sample, stays where it is, whatever the
// other shown sets or the mouse do.
TEST_F(ProfileCurves, StartAlignmentChangesNoAnalysisFigure) {
    s.ProfileLoaded = true;
    for (int ch = 1; ch <= 6; ++ch)
        for (int i = 1; i <= 200; ++i)
            s.Store.at(1, ch).Samples[i] = 200; // 20 s at 20 degrees before the run starts
    fillKnownProfile(2);                        // already warm at its first sample
    s.ShownSlotMask = QStringLiteral("110000000");
    txtStartTemp->setText(QStringLiteral("50"));
    auto peaks = [&] {
        const auto in = analysis::ZoneInputsOf(s);
        std::vector<float> out;
        for (int ch = 1; ch <= 6; ++ch)
            out.push_back(
                analysis::PeakReference(in.channelMaxTime[ch], in.startSampleOffset, 0.1).Time);
        return out;
    };
    auto redraw = [&] {
        ui->DrawFullProfileGraph();
        ui->DrawProfileCurves();
    };
    auto moveMouse = [&] {
        ui->ShowLoadedProfile();
        ui->picGraph_MouseMove(0, 0, nearest(geom().timeToX(120, view())),
                               geom().windowY(1500, view()));
    };
    s.Graph.SyncStartTemp = false;
    redraw();
    const auto unaligned = peaks();
    EXPECT_NEAR(unaligned[0], 150, 0.2); // S1 peaks at sample 1500 of the recording
    s.Graph.SyncStartTemp = true;
    redraw();
    EXPECT_EQ(s.Graph.StartSampleOffset, 200);
    EXPECT_EQ(s.Graph.SlotStartOffset[1], 200);
    EXPECT_EQ(s.Graph.SlotStartOffset[2], 0);
    EXPECT_EQ(peaks(), unaligned);
    moveMouse();
    EXPECT_EQ(peaks(), unaligned);
    // A live run starts its curves from the first sample: no earlier offset carries over.
    ui->DrawLiveGraphFrame();
    EXPECT_EQ(s.Graph.StartSampleOffset, 0);
    EXPECT_EQ(s.Graph.SlotStartOffset[1], 0);
}

using LoadedProfile = GraphFixture;

TEST_F(LoadedProfile, PresentsHeaderLegendMaximaAndCursorMode) {
    auto& h = s.Store.at(1, 1);
    h.SampleTimeIdx = 7;
    h.SampleCountIdx = 6;
    h.LineSpeed = 0;
    h.LineLength = 0;
    h.ZoneCountMinus1 = 0;
    h.ZoneLength[1] = 700;
    s.Options.ZoneLength[2] = 444;
    s.DataChannelMask = QStringLiteral("11111011");
    ui->ShowLoadedProfile();
    EXPECT_EQ(lblSampleTime->text(), "0.1s");
    EXPECT_EQ(lblTotalSamples->text(), "8000");
    EXPECT_EQ(h.LineSpeed, 100);
    EXPECT_EQ(s.Options.LineSpeed, 100);
    EXPECT_EQ(s.Options.LineLength, 1000);
    EXPECT_EQ(s.Options.ZoneLength[1], 700);
    EXPECT_EQ(s.Options.ZoneLength[2], 444); // beyond the profile's zone count
    EXPECT_TRUE(s.ProfileLoaded);
    EXPECT_EQ(s.ShownSlotMask, "100000000");
    EXPECT_EQ(s.ActiveSlot, 0);
    EXPECT_EQ(s.Graph.CursorStep, 1);
    EXPECT_EQ(ui->MousePointer, 0);
    EXPECT_FALSE(ui->HScroll1->isEnabled());
    EXPECT_EQ(ui->lblMaxTemp[0]->text(), "220.0");
    EXPECT_EQ(ui->lblMaxSec[0]->text(), "149.9");
    EXPECT_TRUE(ui->legendGreyed(5));
    EXPECT_EQ(ui->lblMaxTemp[5]->text(), "");
    EXPECT_EQ(ui->lblMaxTemp[8]->text(), "0.10"); // X-v in g
    EXPECT_EQ(lblMaxIntTemp->text(), "45.0");
    EXPECT_EQ(lblBatVolt->text(), "3.60");
}

TEST_F(LoadedProfile, LoggerLabelColoursAtTheirLimits) {
    struct Row {
        int intTemp, battery;
        QColor intBack, batBack;
    };
    const Row rows[] = {{600, 3500, White, White},
                        {601, 3499, QColor(255, 0, 0), QColor(255, 0, 0)}};
    for (const auto& r : rows) {
        s.Store.at(1, 1).MaxIntTempX10 = int16_t(r.intTemp);
        s.Store.at(1, 1).BatteryMilliVolt = int16_t(r.battery);
        ui->ShowLoadedProfile();
        EXPECT_EQ(lblMaxIntTemp->palette().color(QPalette::Window), r.intBack) << r.intTemp;
        EXPECT_EQ(lblBatVolt->palette().color(QPalette::Window), r.batBack) << r.battery;
    }
    // A header of 0 holds no reading: the captions of the profile before once stayed, the
    // battery in its alarm colours. Both are blank, black on white.
    s.Store.at(1, 1).MaxIntTempX10 = 0;
    s.Store.at(1, 1).BatteryMilliVolt = 0;
    ui->ShowLoadedProfile();
    for (QLabel* l : {lblMaxIntTemp, lblBatVolt}) {
        EXPECT_EQ(l->text(), "");
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        EXPECT_EQ(l->palette().color(QPalette::Window), White);
    }
}

using LiveFrame = GraphFixture;

TEST_F(LiveFrame, FixedScaleOverTheProgrammedRecord) {
    s.Options.SampleCountIdx = 5; // 500 samples
    s.Options.SampleTimeIdx = 6;  // 10 s
    ui->DrawLiveGraphFrame();
    EXPECT_EQ(s.ProfileSampleCount, 500);
    EXPECT_FLOAT_EQ(s.Graph.ViewTimeEnd, 5000);
    // The window is the one drawn, 0 to 300 degrees, so readouts and boxes agree with the scale.
    EXPECT_FLOAT_EQ(s.Graph.ViewTempMax, 3000);
    EXPECT_EQ(ui->txtTempEnd->text(), "300");
    EXPECT_EQ(s.Graph.ScalePeakTemp, 3000);
    EXPECT_EQ(s.Graph.TempGridDivisions, 66);
    EXPECT_TRUE(s.Graph.FirstZoomPending);
    EXPECT_EQ(s.Graph.CursorStep, 0);
}

// The Simulation view draws its frames without the acceleration scale ("g" and its labels
// right of the plot); so does the live frame drawn while it is the view.
TEST_F(LiveFrame, TheSimulationViewHasNoAccelerationScale) {
    s.Options.LineLength = 0;
    for (bool simulation : {false, true}) {
        SCOPED_TRACE(simulation);
        ui->simulationViewSelected = [simulation] { return simulation; };
        ui->DrawLiveGraphFrame();
        const QImage img = ui->picGraph->image();
        const graph::PlotGeometry g = geom();
        // Right of the plot, above the time axis: the acceleration scale's column alone.
        const int left = PictureBox::toPixel(g.plotRightX()) + 3;
        const int bottom = PictureBox::toPixel(g.SH * 1040 / 1060 - 80) - 2;
        int ink = 0;
        for (int y = 0; y < bottom; ++y)
            for (int x = left; x < img.width(); ++x)
                ink += qGray(img.pixel(x, y)) < 128;
        EXPECT_EQ(ink > 0, !simulation) << ink;
    }
}

// The view window's redraw draws the active set's curves itself, by the profile's channel mask
// and the curve's show flag, as the whole-profile frame does: whether the shown-set mask marks
// the set, whether it has a file name and what an earlier frame left in the legend boxes do not
// count. The shown sets follow with DrawProfileCurves.
TEST_F(ProfileCurves, TheViewWindowDrawsTheActiveSetWhetherOrNotItIsShown) {
    struct Case {
        const char* name;
        const char* shownMask;
        bool fileName, legendGreyed, curveShown, channelOn, drawn;
    };
    const Case cases[] = {
        {"not shown, no file name", "100000000", false, false, true, true, true},
        {"not shown, legend box greyed", "100000000", true, true, true, true, true},
        {"shown", "101000000", true, false, true, true, true},
        {"curve hidden", "100000000", true, false, false, true, false},
        {"channel off in the profile's mask", "100000000", true, false, true, false, false},
    };
    const QColor activeS2(0, 255, 0); // row 3, line 2
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.ProfileLoaded = true;
        fillKnownProfile(1);
        fillKnownProfile(3);
        for (int i = 1; i <= 3000; ++i)
            s.Store.at(3, 2).Samples[i] = 500; // the active set's S2 at 50 degrees
        s.SlotFileName[3] = c.fileName ? QStringLiteral("/data/baseline.qpx") : QString();
        s.Options.CurveColor(3, 2) = 0x00FF00;
        s.Options.CurveShow(3, 2) = c.curveShown ? -1 : 0;
        // The whole profile of the shown active set sets the scale and the legend; the profile's
        // own mask greys the box of a channel it does not hold.
        s.DataChannelMask =
            c.legendGreyed ? QStringLiteral("10111111") : QStringLiteral("11111111");
        s.ShownSlotMask = QStringLiteral("001000000");
        s.ActiveSlot = 2;
        ui->DrawFullProfileGraph();
        if (c.curveShown) {
            ASSERT_EQ(ui->legendGreyed(1), c.legendGreyed);
        }
        s.DataChannelMask = c.channelOn ? QStringLiteral("11111111") : QStringLiteral("10111111");
        s.ShownSlotMask = QString::fromLatin1(c.shownMask);
        ui->DrawGraphView();
        const QPoint active = at(250, 500), main = at(250, 1400);
        EXPECT_EQ(pixel(active.x(), active.y()) == activeS2, c.drawn);
        // Slot 1 is not the active set: the view window leaves it to the shown sets.
        EXPECT_NE(pixel(main.x(), main.y()), recordColor(lineColor(2)));
        // The shown sets are drawn over it, the active set again when it is marked.
        ui->DrawProfileCurves();
        EXPECT_EQ(pixel(active.x(), active.y()) == activeS2, c.drawn);
    }
}

// A zoom draws the active set's curves by the whole-profile frame's rule: the same channels on
// the same lines, only channels the set was read with, none whose legend box that frame greyed.
// The stale records of an earlier read (a K42HXZ reference board read without X-v and Z-v keeps
// the old channels 7 and 8 in the store) and a channel without data stay undrawn, whatever the
// settings' mask says.
TEST_F(ProfileCurves, AZoomDrawsTheActiveSetsCurvesOfTheWholeProfile) {
    struct Case {
        const char* name;
        int channels;
        const char* mask;
        int emptyChannel; // its curve starts at 0: read without data (0: none)
    };
    const Case cases[] = {
        {"K42HXZ with its acceleration channels", 8, "11111111", 0},
        {"K42HXZ board read without its acceleration channels", 6, "11111100", 0},
        {"a channel without data", 8, "11111111", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.ProfileLoaded = true;
        fillKnownProfile(1); // channels 7 and 8 hold acceleration, as an earlier read left them
        if (c.emptyChannel)
            s.Store.at(1, c.emptyChannel).Samples[1] = 0;
        s.DataModel = 0;
        s.DataChannelCount = int16_t(c.channels);
        s.DataTempChannelCount = 6;
        s.DataChannelMask = QString::fromLatin1(c.mask);
        s.Options.ChannelMask = QStringLiteral("11111111");
        ui->DrawFullProfileGraph();
        std::set<std::pair<int, int>> whole; // channel, line
        for (const DrawnCurve& d : s.Graph.Drawn.curves)
            if (d.slot == 1)
                whole.insert({d.channel, d.line});
        // The shown sets' drawing takes the model's mask before the zoom.
        ui->DrawProfileCurves();
        s.Graph.ViewTimeStart = 100;
        s.Graph.ViewTimeEnd = 200;
        s.Graph.ViewTempMin = 0;
        s.Graph.ViewTempMax = 2500;
        ui->DrawGraphView();
        std::set<std::pair<int, int>> zoomed;
        for (const DrawnCurve& d : s.Graph.Drawn.curves)
            if (d.slot == 1) {
                zoomed.insert({d.channel, d.line});
                EXPECT_FALSE(ui->legendGreyed(d.line - 1)) << "line " << d.line;
            }
        EXPECT_EQ(zoomed, whole);
        EXPECT_EQ(zoomed.count({7, 9}) + zoomed.count({8, 10}), c.channels == 8 ? 2u : 0u);
        EXPECT_EQ(zoomed.count({4, 4}), c.emptyChannel == 4 ? 0u : 1u);
    }
}

// Oven-zone labels on the screen: a zone with an NG flag has its label in red on the whole
// profile and in the view window; the live frame marks every zone in black. Zones end at 30, 60
// and 120 s (500, 500 and 1000 mm at 100 cm/min).
using FrameZoneLabels = GraphFixture;

TEST_F(FrameZoneLabels, ZonesFlaggedNgAreLabelledInRedOutsideTheLiveFrame) {
    enum class Frame { Whole, View, Live };
    struct Case {
        const char* name;
        Frame frame;
        std::array<bool, 3> ng; // zones 1..3
    };
    const Case cases[] = {
        {"whole profile, zone 2", Frame::Whole, {false, true, false}},
        {"whole profile, zones 1 and 3", Frame::Whole, {true, false, true}},
        {"view window, zone 2", Frame::View, {false, true, false}},
        {"view window, zones 1 and 3", Frame::View, {true, false, true}},
        {"live frame, every zone", Frame::Live, {true, true, true}},
    };
    // The label strip: labels print from 120 twips down, below the top line (at 100 twips) and
    // between the zone boundaries (from 0 to 150 twips).
    const int top = PictureBox::toPixel(100) + 2, bottom = PictureBox::toPixel(120) + 22;
    auto red = [](const QColor& c) { return c.red() - c.green() > 80 && c.red() - c.blue() > 80; };
    auto black = [](const QColor& c) {
        return c.red() == c.green() && c.green() == c.blue() && c.red() < 100;
    };
    s.ProfileLoaded = true;
    // S1's record colour is red: blue here, so that only a label can be red.
    s.Options.CurveColor(1, 1) = 0xFF0000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.Tavo.ZoneNgFlags.fill(false);
        for (int z = 1; z <= 3; ++z)
            s.Tavo.ZoneNgFlags[z] = c.ng[size_t(z - 1)];
        switch (c.frame) {
        case Frame::Whole:
            ui->DrawFullProfileGraph();
            break;
        case Frame::View:
            ui->DrawFullProfileGraph();
            s.Graph.ViewTimeStart = 20; // zone 1 reaches in from the left
            s.Graph.ViewTimeEnd = 120;
            s.Graph.ViewTempMin = 1000;
            s.Graph.ViewTempMax = 2000;
            ui->DrawGraphView();
            break;
        case Frame::Live:
            ui->DrawLiveGraphFrame();
            break;
        }
        const double ends[4] = {0, 30, 60, 120};
        const QImage img = ui->picGraph->image();
        for (int z = 1; z <= 3; ++z) {
            const double from = std::max<double>(ends[z - 1], s.Graph.ViewTimeStart);
            const int x0 = std::max(PictureBox::toPixel(geom().timeToX(from, view())),
                                    PictureBox::toPixel(geom().plotLeftX())) +
                           3;
            const int x1 = PictureBox::toPixel(geom().timeToX(ends[z], view())) - 3;
            int reds = 0, blacks = 0;
            for (int y = top; y <= bottom; ++y)
                for (int x = x0; x <= x1; ++x) {
                    reds += red(img.pixelColor(x, y));
                    blacks += black(img.pixelColor(x, y));
                }
            const bool wantRed = c.ng[size_t(z - 1)] && c.frame != Frame::Live;
            EXPECT_EQ(reds > 0, wantRed) << "zone " << z;
            EXPECT_EQ(blacks > 0, !wantRed) << "zone " << z;
        }
    }
}

// ---------------------------------------------------------------------------------------------

class CursorLines : public GraphFixture {
  protected:
    void SetUp() override {
        GraphFixture::SetUp();
        ui->ShowLoadedProfile(); // cursor mode on
    }
    double xOf(double t) const { return nearest(geom().timeToX(t, view())); }
    double yOf(double v) const { return geom().windowY(v, view()); }
    void click(double t) { ui->picGraph_MouseDown(1, 0, xOf(t), yOf(1500)); }
    QColor column(double t, double v) const {
        return pixel(PictureBox::toPixel(xOf(t)), PictureBox::toPixel(yOf(v)));
    }
};

TEST_F(CursorLines, PlacesCursorsWithTimesTemperaturesAndSlopes) {
    const double t1 = s.Graph.ViewTimeStart; // placed where the curve of S1 rises
    (void)t1;
    click(110);
    EXPECT_EQ(s.Graph.CursorStep, 2);
    EXPECT_EQ(ui->lblTTime[0]->text(), ui->lblSec->text());
    const QString temp1 = ui->lblTTemp[0][0]->text();
    EXPECT_FALSE(temp1.isEmpty());
    click(130);
    EXPECT_EQ(s.Graph.CursorStep, 3);
    const double diff = num::Val(ui->lblTDiff[0]->text());
    EXPECT_NEAR(diff, 20, 0.2);
    const double slope = num::Val(ui->lblTSlope[0][0]->text());
    EXPECT_NEAR(slope, (num::Val(ui->lblTTemp[1][0]->text()) - num::Val(temp1)) / diff, 0.06);
    EXPECT_NEAR(slope, 2.0, 0.1);                  // S1 rises 20 tenths per second
    EXPECT_EQ(ui->lblTSlope[0][1]->text(), "0.0"); // flat S2
    EXPECT_EQ(ui->lblTTemp[1][6]->text(), "");     // only the PCB temperature channels
}

TEST_F(CursorLines, CursorLineIsExclusiveOrAndRemovedAgain) {
    const QColor before = column(350, 2500);
    click(350);
    EXPECT_NE(column(350, 2500), before);
    click(360);
    click(370);
    click(380);
    click(390);
    click(395);
    EXPECT_EQ(s.Graph.CursorStep, 7);
    click(100); // the seventh click removes them all
    EXPECT_EQ(s.Graph.CursorStep, 1);
    EXPECT_EQ(column(350, 2500), before);
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(s.Graph.CursorX[k], 0);
    EXPECT_EQ(ui->lblTTime[0]->text(), "");
}

TEST_F(CursorLines, RefusedClicks) {
    click(100);
    ui->picGraph_MouseDown(1, 0, xOf(100), yOf(1500)); // the time of t1 again
    EXPECT_EQ(s.Graph.CursorStep, 2);
    ui->picGraph_MouseDown(1, 0, 100, yOf(1500)); // left of the plot
    EXPECT_EQ(s.Graph.CursorStep, 2);
    s.Live.LiveRunActive = true;
    click(200);
    EXPECT_EQ(s.Graph.CursorStep, 2);
}

TEST_F(CursorLines, CursorBeforeThePreviousShowsAPositiveDifference) {
    click(140);
    click(120);
    EXPECT_GT(num::Val(ui->lblTDiff[0]->text()), 0);
    EXPECT_LT(num::Val(ui->lblTSlope[0][0]->text()), 0); // S1 lower at t2
}

TEST_F(CursorLines, BlankReadingOrZeroDifferenceGivesABlankSlope) {
    click(100);
    ui->lblTSlope[0][0]->setText(QStringLiteral("9.9"));
    click(350); // past the valid data: every reading blank
    EXPECT_EQ(ui->lblTTemp[1][0]->text(), "");
    EXPECT_EQ(ui->lblTSlope[0][0]->text(), "");
    // A click one twip after t3 lists t3's time: it is refused as a click at t3's time is, so
    // no span reads 0.0 (and no second line cancels t3's on the picture).
    click(200);
    const double x = xOf(200) + 1;
    ui->picGraph_MouseDown(1, 0, x, yOf(1500));
    EXPECT_EQ(s.Graph.CursorStep, 4);
    EXPECT_EQ(ui->lblTDiff[2]->text(), "");
}

TEST_F(CursorLines, TrackingLineFollowsTheMouseWithoutARedraw) {
    const QImage clean = ui->picGraph->image().copy();
    const int x = PictureBox::toPixel(xOf(250));
    auto changedRows = [&] {
        int n = 0;
        for (int y = 0; y < clean.height(); ++y)
            n += ui->picGraph->image().pixel(x, y) != clean.pixel(x, y);
        return n;
    };
    ui->picGraph_MouseMove(0, 0, xOf(250), yOf(1500));
    EXPECT_GT(changedRows(), clean.height() / 3);    // a dotted line down the whole picture
    EXPECT_FALSE(ui->lblTTime[0]->text().isEmpty()); // provisional readout of t1
    ui->picGraph_MouseMove(0, 0, xOf(260), yOf(1500));
    EXPECT_EQ(changedRows(), 0);
    ui->Form_MouseMove();
    EXPECT_EQ(ui->lblSec->text(), "");
    EXPECT_EQ(ui->lblTTime[0]->text(), "");
}

TEST_F(CursorLines, OverlaysAndTheirListStayInStepAcrossZoomAndRedraw) {
    const QImage clean = ui->picGraph->image().copy();
    click(100);
    ui->picGraph_MouseMove(0, 0, xOf(250), yOf(1500));
    // Zoom In ends cursor mode: the tracking line leaves the picture, the line placed stays with
    // its listed position and readout until the zoom redraws it.
    const QImage placed = ui->picGraph->image().copy();
    ui->mnuViewZoomIn();
    EXPECT_NE(ui->picGraph->image(), clean);
    EXPECT_NE(ui->picGraph->image(), placed);
    EXPECT_EQ(s.Graph.TrackLineX, 0);
    EXPECT_NE(s.Graph.CursorX[1], 0);
    ui->EnableCursorLines(); // a new placement: the old line leaves the picture and the list
    ui->picGraph_MouseMove(0, 0, xOf(300), yOf(1500));
    ui->DrawFullProfileGraph(); // a repaint forgets every overlay
    ui->DrawProfileCurves();
    EXPECT_EQ(s.Graph.TrackLineX, 0);
    ui->EnableCursorLines();
    ui->picGraph_MouseMove(0, 0, xOf(300), yOf(1500));
    ui->mnuViewCursorOff();
    EXPECT_EQ(ui->picGraph->image(), clean);
}

// The cursor lines placed before a zoom are on the zoomed picture at their times, each that the
// window shows, so the lines and the readouts (and the page, which prints both) agree; a line
// once left out of the picture with its readouts kept, and the page listed times it marked not.
TEST_F(CursorLines, AZoomDrawsThePlacedLinesAgainAtTheirTimes) {
    click(100);
    click(160);
    click(330);
    const QString t2 = ui->lblTTime[1]->text();
    ui->mnuViewZoomIn();
    ui->picGraph_MouseDown(1, 0, xOf(150), yOf(1500));
    const float end = s.Graph.ViewTimeStart + 1.1f * (s.Graph.ViewTimeEnd - s.Graph.ViewTimeStart);
    ASSERT_LT(s.Graph.ViewTimeStart, 100);
    ASSERT_GT(end, 160);
    ASSERT_LT(end, 330); // t3 lies outside the zoomed window
    EXPECT_NEAR(s.Graph.CursorX[1], geom().timeToX(s.Graph.CursorTime[1], view()), 1e-3);
    EXPECT_NEAR(s.Graph.CursorX[2], geom().timeToX(s.Graph.CursorTime[2], view()), 1e-3);
    EXPECT_EQ(s.Graph.CursorX[3], 0);
    EXPECT_EQ(ui->lblTTime[1]->text(), t2);
    // Zoomed out again, t3 is in the window once more, and so is its line.
    ui->mnuViewZoomOut();
    ui->picGraph_MouseDown(1, 0, xOf(150), yOf(1500));
    ASSERT_GT(s.Graph.ViewTimeStart + 1.1f * (s.Graph.ViewTimeEnd - s.Graph.ViewTimeStart), 330);
    EXPECT_NEAR(s.Graph.CursorX[3], geom().timeToX(s.Graph.CursorTime[3], view()), 1e-3);
    // On the picture: the line is there, in exclusive-or, and leaves with Cursor Off.
    const QImage withLines = ui->picGraph->image().copy();
    ui->mnuViewCursorOff();
    EXPECT_NE(ui->picGraph->image(), withLines);
    EXPECT_EQ(s.Graph.CursorX[1], 0);
    EXPECT_EQ(ui->lblTTime[1]->text(), "");
    // Scrolling the zoomed window keeps them too.
    ui->EnableCursorLines();
    click(s.Graph.ViewTimeStart + 10);
    ui->mnuViewZoomIn();
    const float placedAt = s.Graph.CursorTime[1];
    ui->HScroll1->setValue(ui->HScroll1->value() + ui->HScroll1->singleStep());
    if (placedAt >= s.Graph.ViewTimeStart) {
        EXPECT_NEAR(s.Graph.CursorX[1], geom().timeToX(placedAt, view()), 1e-3);
    } else {
        EXPECT_EQ(s.Graph.CursorX[1], 0);
    }
}

// A cursor stands at the time its readout lists (to 0.1 s): a click a little before a whole time
// lists that time, and a window that starts there shows its line, on the picture as on the page.
TEST_F(CursorLines, ACursorStandsAtTheTimeItLists) {
    // A zoom in halves the span and starts the window at a whole tenth of the new span.
    const double step = (s.Graph.ViewTimeEnd - s.Graph.ViewTimeStart) / 20.0;
    const double start = 3 * step;
    for (double t : {start - 0.03, start + 70.04, start + 80.06, start + 150.55}) {
        ui->picGraph_MouseDown(1, 0, geom().timeToX(t, view()), yOf(1500));
        const int k = s.Graph.CursorStep - 1;
        SCOPED_TRACE(t);
        ASSERT_GE(k, 1);
        EXPECT_EQ(s.Graph.CursorTime[k], float(num::Val(ui->lblTTime[size_t(k - 1)]->text())));
        EXPECT_NEAR(s.Graph.CursorX[k], geom().timeToX(s.Graph.CursorTime[k], view()), 1e-3);
    }
    // Zoomed in where the window starts at t1's listed time.
    ui->mnuViewZoomIn();
    ui->picGraph_MouseDown(1, 0, xOf(start + 5 * step - step / 2), yOf(1500));
    ASSERT_EQ(s.Graph.ViewTimeStart, float(start));
    ASSERT_EQ(num::Val(ui->lblTTime[0]->text()), start);
    EXPECT_NEAR(s.Graph.CursorX[1], geom().timeToX(start, view()), 1e-3);
}

TEST_F(CursorLines, ZoneLimitLinesAreErasedAgain) {
    const QImage clean = ui->picGraph->image().copy();
    ui->AddZoneLimitLine(1, 150);
    ui->AddZoneLimitLine(2, 150); // already listed
    ui->AddZoneLimitLine(3, 217);
    EXPECT_NE(ui->picGraph->image(), clean);
    EXPECT_EQ(s.Graph.ZoneLineTemp[2], 0);
    ui->EraseZoneLimitLines();
    EXPECT_EQ(ui->picGraph->image(), clean);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(s.Graph.ZoneLineTemp[i], 0);
}

// At a new size the picture is painted again with what lay over it: the limit lines at their
// temperatures and the cursor lines at their times, each where a later erase will meet it.
TEST_F(CursorLines, NewSizeKeepsLimitLinesAndCursorsWhereTheyBelong) {
    click(100);
    click(300);
    ui->AddZoneLimitLine(1, 150);
    const QString readout = ui->lblTTime[1]->text();
    ui->picGraph->resize(900, 400);
    ui->RepaintAtCurrentSize();
    ASSERT_EQ(ui->picGraph->image().size(), QSize(900, 400));
    EXPECT_EQ(s.Graph.ZoneLineTemp[1], 150);
    EXPECT_NEAR(s.Graph.CursorX[1], geom().timeToX(s.Graph.CursorTime[1], view()), 1e-3);
    EXPECT_NEAR(s.Graph.CursorX[2], geom().timeToX(s.Graph.CursorTime[2], view()), 1e-3);
    EXPECT_EQ(ui->lblTTime[1]->text(), readout);
    EXPECT_EQ(s.Graph.CursorStep, 3);
    // Removing them leaves the plain picture of the new size.
    const QImage withOverlays = ui->picGraph->image().copy();
    ui->EraseZoneLimitLines();
    ui->mnuViewCursorOff();
    const QImage cleared = ui->picGraph->image().copy();
    EXPECT_NE(cleared, withOverlays);
    // The same picture as a redraw made at this size from the start.
    ui->DrawFullProfileGraph();
    ui->DrawProfileCurves();
    EXPECT_EQ(ui->picGraph->image(), cleared);
}

// A cursor's name once stood at a fixed height above the picture's bottom: on a tall picture
// (a large screen) the time axis and its ticks ran through it. At every height it stands whole
// above the axis, low in the plot.
TEST_F(CursorLines, NamesStandAboveTheTimeAxisAtEveryPictureHeight) {
    for (const int height : {360, 520, 700, 1000}) {
        SCOPED_TRACE(height);
        ui->mnuViewCursorOff();
        ui->picGraph->resize(1300, height);
        ui->RepaintAtCurrentSize();
        ui->mnuViewCursorOn();
        ASSERT_EQ(ui->picGraph->image().height(), height);
        const QImage before = ui->picGraph->image().copy();
        click(100);
        const QImage after = ui->picGraph->image();
        const int line = PictureBox::toPixel(xOf(100));
        QRect name;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < after.width(); ++x)
                if (x != line && after.pixel(x, y) != before.pixel(x, y))
                    name |= QRect(x, y, 1, 1);
        ASSERT_FALSE(name.isEmpty());
        // The axis is two pixels wide, its upper pixel row the one above plotBottomY.
        const int axisTop = PictureBox::toPixel(geom().plotBottomY()) - 1;
        EXPECT_LT(name.bottom(), axisTop) << "name ends at row " << name.bottom();
        // Low in the plot: within two lines of text above the axis.
        EXPECT_GT(name.top(), axisTop - 2 * PictureBox::toPixel(ui->picGraph->TextHeight("t1")));
        EXPECT_GE(name.left(), line);
    }
}

TEST_F(CursorLines, CursorOffRestoresThePenAndPointer) {
    click(100);
    ui->mnuViewCursorOff();
    EXPECT_EQ(s.Graph.CursorStep, 0);
    EXPECT_EQ(ui->MousePointer, 0);
    EXPECT_EQ(ui->picGraph->DrawMode, s.Graph.SavedDrawMode);
    EXPECT_EQ(ui->lblTTime[0]->text(), "");
}

TEST_F(CursorLines, RightClickShowsThePopUpOnce) {
    int shown = 0;
    ui->showPopupMenu = [&](double, double) { ++shown; };
    ui->picGraph_MouseDown(2, 0, 5000, 2000);
    ui->picGraph_MouseDown(2, 0, 5000, 2000);
    EXPECT_EQ(shown, 1);
    s.PopupShown = false;
    ui->picGraph_MouseDown(2, 0, 5000, 2000);
    EXPECT_EQ(shown, 2);
}

// ---------------------------------------------------------------------------------------------

class Zooming : public GraphFixture {
  protected:
    void SetUp() override {
        GraphFixture::SetUp();
        s.Store.at(1, 1).SampleCountIdx = 0;
        ui->ShowLoadedProfile();
        ui->mnuViewCursorOff();
    }
    void zoomAt(double t, double v) {
        ui->picGraph_MouseDown(1, 0, nearest(geom().timeToX(t, view())), geom().windowY(v, view()));
    }
};

TEST_F(Zooming, ZoomInHalvesTheWindowAroundTheClick) {
    ui->mnuViewZoomIn();
    EXPECT_EQ(ui->MousePointer, 5);
    zoomAt(300, 1500);
    EXPECT_EQ(s.Graph.ZoomLevel, 1);
    EXPECT_NEAR(s.Graph.ViewTimeEnd - s.Graph.ViewTimeStart, 200, 1e-3);
    EXPECT_NEAR(s.Graph.ViewTimeStart, 200, 1e-3);
    EXPECT_NEAR(s.Graph.ViewTempMax - s.Graph.ViewTempMin, 1500, 1e-3);
    EXPECT_TRUE(ui->HScroll1->isEnabled());
    EXPECT_EQ(ui->HScroll1->value(), s.Graph.HScrollLast);
    EXPECT_EQ(ui->txtSecStart->text(), "200");
    // S2 at 140 degrees lies in the new window.
    EXPECT_EQ(pixel(at(250, 1400).x(), at(250, 1400).y()), recordColor(lineColor(2)));
}

// A zoomed redraw once set the channel count of the profile in use from its model, so that a
// later File Save wrote channels that no file had filled.
TEST_F(Zooming, RedrawingTheWindowLeavesTheProfilesChannelCountAlone) {
    s.DataChannelCount = 6; // six records read of an eight-channel model's file
    ui->mnuViewZoomIn();
    zoomAt(300, 1500);
    ASSERT_EQ(s.Graph.ZoomLevel, 1);
    EXPECT_EQ(s.DataChannelCount, 6);
    // The window still shows every channel of the model.
    EXPECT_EQ(pixel(at(250, 1400).x(), at(250, 1400).y()), recordColor(lineColor(2)));
}

// Another start temperature on a zoomed picture starts the curves where it puts them, as the
// whole profile drawn with it does, with that profile's maxima and scroll range, in the same
// window: the picture once kept the offset of the start temperature the file was opened with,
// and a fresh start with the new one showed the peaks at other times.
TEST_F(Zooming, AnotherStartTemperatureRealignsTheZoomedPicture) {
    // Six channels from 21..26 degrees up to 171..176 at 150 s and down again: 100 degrees is
    // first reached by channel 6, at sample 740.
    for (int ch = 1; ch <= 6; ++ch)
        for (int i = 1; i <= 3000; ++i)
            s.Store.at(1, ch).Samples[i] = int16_t(200 + 10 * ch + std::min(i, 3000 - i));
    ui->ShowLoadedProfile();
    ui->mnuViewCursorOff();
    ASSERT_EQ(s.Graph.StartSampleOffset, 0);
    ui->mnuViewZoomIn();
    zoomAt(150, 1000);
    ASSERT_EQ(s.Graph.ZoomLevel, 1);
    const ViewWindow zoomed = view();
    auto sameWindow = [](const ViewWindow& a, const ViewWindow& b) {
        return a.timeStart == b.timeStart && a.timeEnd == b.timeEnd && a.tempMin == b.tempMin &&
               a.tempMax == b.tempMax;
    };

    txtStartTemp->setText(QStringLiteral("100"));
    ui->StartTempChanged();
    EXPECT_EQ(s.Graph.StartSampleOffset, 739);
    EXPECT_TRUE(sameWindow(view(), zoomed));
    struct Shown {
        std::string maxima;
        int scrollMax, scrollValue;
        QImage picture;
    };
    auto shown = [&] {
        QStringList maxima;
        for (size_t k = 0; k < 10; ++k)
            maxima << ui->lblMaxTemp[k]->text() + u' ' + ui->lblMaxSec[k]->text();
        return Shown{maxima.join(QStringLiteral(" | ")).toStdString(), ui->HScroll1->maximum(),
                     ui->HScroll1->value(), ui->picGraph->image()};
    };
    const Shown realigned = shown();

    // The whole profile drawn with 100 degrees, then the same window typed in.
    ui->ShowLoadedProfile();
    ui->mnuViewCursorOff();
    ASSERT_EQ(s.Graph.StartSampleOffset, 739);
    const std::string wholeMaxima = shown().maxima;
    ui->txtSecStart->setText(QString::number(zoomed.timeStart));
    ui->txtSecEnd->setText(QString::number(zoomed.timeEnd));
    ui->txtTempStart->setText(QString::number(zoomed.tempMin / 10));
    ui->txtTempEnd->setText(QString::number(zoomed.tempMax / 10));
    ui->sscmdReDisplay_Click();
    ASSERT_TRUE(sameWindow(view(), zoomed));
    const Shown fresh = shown();
    EXPECT_EQ(realigned.maxima, wholeMaxima);
    EXPECT_EQ(realigned.maxima, fresh.maxima);
    EXPECT_EQ(realigned.scrollMax, fresh.scrollMax);
    EXPECT_EQ(realigned.scrollValue, fresh.scrollValue);
    EXPECT_TRUE(realigned.picture == fresh.picture);
}

TEST_F(Zooming, LevelsAreBoundedAtZeroAndFive) {
    ui->mnuViewZoomOut();
    zoomAt(100, 1000);
    EXPECT_EQ(s.Graph.ZoomLevel, 0);
    EXPECT_FLOAT_EQ(s.Graph.ViewTimeEnd, 400);
    ui->mnuViewZoomIn();
    zoomAt(100, 1600);
    EXPECT_EQ(s.Graph.ZoomLevel, 1);
    // A window of 320 degrees typed in: halving it never lands between 10 and 20 degrees, where
    // zooming in is refused, so only the level bound can stop the sixth step.
    s.Graph.ViewTempMin = 0;
    s.Graph.ViewTempMax = 3200;
    for (int i = 0; i < 4; ++i)
        zoomAt(100, 1600);
    EXPECT_EQ(s.Graph.ZoomLevel, 5);
    EXPECT_NEAR(s.Graph.ViewTempMax - s.Graph.ViewTempMin, 200, 1e-3);
    zoomAt(100, 1600);
    EXPECT_EQ(s.Graph.ZoomLevel, 5);
    EXPECT_NEAR(s.Graph.ViewTempMax - s.Graph.ViewTempMin, 200, 1e-3);
}

TEST_F(Zooming, ZoomHundredAsksForARedrawAndLocksZoomUntilThen) {
    int requests = 0;
    ui->requestRedraw = [&] { ++requests; };
    ui->mnuViewZoomIn();
    ui->mnuViewZoom100();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(s.Graph.ViewResetPending);
    EXPECT_FALSE(s.Graph.ZoomInMode);
    ui->mnuViewZoomIn();
    EXPECT_FALSE(s.Graph.ZoomInMode);
}

TEST_F(Zooming, ScrollingMovesTheWindowInWholeSteps) {
    ui->mnuViewZoomIn();
    zoomAt(100, 1500);
    const float start = s.Graph.ViewTimeStart;
    ui->EnableCursorLines();
    ui->picGraph_MouseMove(0, 0, 9000, 3000);
    ui->AddZoneLimitLine(1, 150);
    const int step = ui->HScroll1->singleStep();
    ui->HScroll1->setValue(ui->HScroll1->value() + step);
    EXPECT_GT(s.Graph.ViewTimeStart, start);
    // The repaint took the tracking line along with its entry; the zone-limit line stands in the
    // new window at its temperature, listed.
    EXPECT_EQ(s.Graph.TrackLineX, 0);
    EXPECT_EQ(s.Graph.ZoneLineTemp[1], 150);
    EXPECT_EQ(s.Graph.HScrollLast, ui->HScroll1->value());
    // A move that is not a whole number of steps is refused and the bar returns.
    const int last = ui->HScroll1->value();
    const float kept = s.Graph.ViewTimeStart;
    ui->HScroll1->setValue(last + 1);
    EXPECT_EQ(ui->HScroll1->value(), last);
    EXPECT_FLOAT_EQ(s.Graph.ViewTimeStart, kept);
    // The temperature bar refuses to lift the window above the full scale.
    const float top = s.Graph.ViewTempMax;
    ui->VScroll1->setValue(0);
    EXPECT_LE(s.Graph.ViewTempMax, s.Graph.FullScaleTemp + 0.1f);
    (void)top;
    EXPECT_GE(ui->VScroll1->value(), 0);
}

TEST_F(Zooming, TypedWindowTurnsCursorsOnAndBlocksZoom) {
    ui->txtSecStart->setText(QStringLiteral("100"));
    ui->txtSecEnd->setText(QStringLiteral("200"));
    ui->txtTempStart->setText(QStringLiteral("100"));
    ui->txtTempEnd->setText(QStringLiteral("200"));
    ui->sscmdReDisplay_Click();
    EXPECT_FLOAT_EQ(s.Graph.ViewTimeStart, 100);
    EXPECT_FLOAT_EQ(s.Graph.ViewTempMax, 2000);
    EXPECT_TRUE(s.Graph.ViewResetPending);
    EXPECT_EQ(s.Graph.CursorStep, 1);
    EXPECT_TRUE(ui->VScroll1->isEnabled());
    ui->mnuViewZoomIn();
    EXPECT_FALSE(s.Graph.ZoomInMode);
    // An end not after its start is refused by the box's name and changes nothing.
    ui->txtSecEnd->setText(QStringLiteral("50"));
    ui->sscmdReDisplay_Click();
    EXPECT_FLOAT_EQ(s.Graph.ViewTimeEnd, 200);
    ASSERT_FALSE(ts.dialogs->messages().empty());
    EXPECT_EQ(ts.dialogs->messages().back().text, "Window end time is not above the start time !");
}

// Enter in a box of the typed window did nothing: the window was taken by "Window Disp " alone.
// Enter in any of the four boxes takes the window typed, as the button does.
TEST_F(Zooming, EnterInAWindowBoxTakesTheWindowTyped) {
    QLineEdit* boxes[] = {ui->txtSecStart, ui->txtSecEnd, ui->txtTempStart, ui->txtTempEnd};
    for (int entered = 0; entered < 4; ++entered) {
        SCOPED_TRACE(entered);
        const char* typed[] = {"100", "200", "100", "200"};
        for (int b = 0; b < 4; ++b)
            boxes[b]->setText(QString::fromLatin1(typed[b]));
        boxes[entered]->setText(QString::number(entered == 1 || entered == 3 ? 250 : 120));
        QTest::keyClick(boxes[entered], Qt::Key_Return);
        EXPECT_FLOAT_EQ(s.Graph.ViewTimeStart, entered == 0 ? 120 : 100);
        EXPECT_FLOAT_EQ(s.Graph.ViewTimeEnd, entered == 1 ? 250 : 200);
        EXPECT_FLOAT_EQ(s.Graph.ViewTempMin, entered == 2 ? 1200 : 1000);
        EXPECT_FLOAT_EQ(s.Graph.ViewTempMax, entered == 3 ? 2500 : 2000);
        EXPECT_TRUE(s.Graph.ViewResetPending);
    }
}

// "1e38" once made the view infinite: the curves vanished and the boxes read 0. A number that
// is not finite or lies beyond any window the picture can show is refused with a message, as is
// a box that holds no number ("abc" once counted as 0 and the window was silently ignored) and
// an end not above its start; each message names the box.
TEST_F(ProfileCurves, TypedWindowThatDoesNotFitIsRefusedWithAMessage) {
    s.ProfileLoaded = true;
    ui->DrawFullProfileGraph();
    const ViewWindow before = view();
    struct Case {
        int box; // 0 time start, 1 time end, 2 temperature start, 3 temperature end
        const char* text;
        const char* message;
    } cases[] = {
        {3, "1e38", "Window end temperature is out of range !\nAllowed: -3276.7 to 3276.7 'C"},
        {2, "-1e38", "Window start temperature is out of range !\nAllowed: -3276.7 to 3276.7 'C"},
        {1, "1e38", "Window end time is out of range !\nAllowed: -1000000 to 1000000 sec"},
        {0, "-1e999", "Window start time is out of range !\nAllowed: -1000000 to 1000000 sec"},
        {1, "1e999", "Window end time is out of range !\nAllowed: -1000000 to 1000000 sec"},
        {3, "3276.8", "Window end temperature is out of range !\nAllowed: -3276.7 to 3276.7 'C"},
        {0, "abc", "Window start time is not a number !"},
        {2, "", "Window start temperature is not a number !"},
        {1, "12s", "Window end time is not a number !"},
        {1, "-5", "Window end time is not above the start time !"},
        {3, "0", "Window end temperature is not above the start temperature !"},
    };
    QLineEdit* boxes[] = {ui->txtSecStart, ui->txtSecEnd, ui->txtTempStart, ui->txtTempEnd};
    for (const Case& c : cases) {
        const char* fine[] = {"0", "100", "0", "300"};
        for (int b = 0; b < 4; ++b)
            boxes[b]->setText(QString::fromLatin1(b == c.box ? c.text : fine[b]));
        ts.dialogs->clear();
        ui->sscmdReDisplay_Click();
        const auto m = ts.dialogs->messages();
        ASSERT_EQ(m.size(), 1u) << c.text;
        EXPECT_EQ(m[0].text, c.message) << c.text;
        EXPECT_EQ(m[0].title, "Alarm Message");
        EXPECT_EQ(view().tempMax, before.tempMax) << c.text;
        EXPECT_EQ(view().timeEnd, before.timeEnd) << c.text;
    }
    // The largest window that fits is shown.
    for (int b = 0; b < 4; ++b)
        boxes[b]->setText(
            QString::fromLatin1(std::array{"0", "1e6", "-3276.7", "3276.7"}[size_t(b)]));
    ts.dialogs->clear();
    ui->sscmdReDisplay_Click();
    EXPECT_TRUE(ts.dialogs->messages().empty());
    EXPECT_FLOAT_EQ(s.Graph.ViewTempMax, 32767);
    EXPECT_TRUE(std::isfinite(s.Graph.ViewTimeEnd));
}

TEST_F(ProfileCurves, TypedWindowFarBeforeTimeZeroIsDrawnWithoutWalkingTheEmptyPositions) {
    s.ProfileLoaded = true;
    ui->DrawFullProfileGraph();
    ui->txtSecStart->setText(QStringLiteral("-1e6"));
    ui->txtSecEnd->setText(QStringLiteral("100"));
    ui->txtTempStart->setText(QStringLiteral("0"));
    ui->txtTempEnd->setText(QStringLiteral("300"));
    ui->sscmdReDisplay_Click();
    EXPECT_FLOAT_EQ(s.Graph.ViewTimeStart, -1e6f);
    EXPECT_EQ(s.Graph.ViewFirstSample, -32768);
    EXPECT_EQ(s.Graph.ViewLastSample, 32767);
    EXPECT_EQ(ui->txtSecEnd->text(), "100");
}
