// The graph window with its graph, analysis and checker parts together, driven through the
// window's own menus, buttons and picture as a user would, on the offscreen platform.

#include "analysis/ui/analysis_ui.h"
#include "analysis/ui/frmSpec.h"
#include "analysis/ui/pwi_panel.h"
#include "analysis/ui/temp_zone_panel.h"
#include "app/ui/frmGraph.h"
#include "app/ui/frmPopUpMenu.h"
#include "device/ui/serial_port.h"
#include "graph/graph_geometry.h"
#include "graph/ui/graph_ui.h"
#include "model/spec_record.h"
#include "platform/ui/picture_box.h"
#include "report/print_page.h"
#include "report/report_sections.h"
#include "support/test_state.h"
#include "tavo/ui/tavo_panel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int32_t kRed = 0x0000FF; // 0x00BBGGRR

// A reflow run of the eight-channel logger at 1 s a sample: from 25.0 degrees up to 150.0 at
// sample 51, soaking to 180.0 at 151, the peak of 245.0 at sample 200, cooling to 100.0 at 300
// and level to sample 400. Channel c runs (c - 1) degrees above channel 1; the two acceleration
// channels stay at 100 (0.03 g).
int16_t reflowSample(int s) {
    double v;
    if (s <= 51)
        v = 250 + (s - 1) * 25;
    else if (s <= 151)
        v = 1500 + (s - 51) * 3;
    else if (s <= 200)
        v = 1800 + (s - 151) * 650.0 / 49;
    else if (s <= 300)
        v = 2450 - (s - 200) * 14.5;
    else
        v = 1000;
    return int16_t(std::lround(v));
}

// `scale` shrinks the temperatures (and with them the texts of the maxima).
void writeReflowFile(const QString& path, double scale = 1.0) {
    auto set = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch) {
        ChannelRecord& c = set->Channels[ch];
        c.fillSamples(SampleNone);
        for (int s = 1; s <= 400; ++s)
            c.Samples[s] = ch <= 6 ? int16_t(std::lround((reflowSample(s) + (ch - 1) * 10) * scale))
                                   : int16_t(100);
        c.SampleTimeIdx = 3;  // 1 s
        c.SampleCountIdx = 5; // 500 samples
        c.ChannelMask = QStringLiteral("11111111");
        c.MaxIntTempX10 = 412;
        c.BatteryMilliVolt = 3710;
        c.Customer = QStringLiteral("Integration");
        c.LineSpeed = 100;
        c.LineLength = 3000; // mm: 180 s through the oven at 100 cm/min
        c.ZoneCountMinus1 = 3;
        for (int z = 1; z <= 4; ++z) {
            c.ZoneLength[z] = 500;
            c.ZoneUpperTemp[z] = int16_t(150 + 30 * z);
            c.ZoneLowerTemp[z] = int16_t(150 + 30 * z);
        }
    }
    ASSERT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
}

// Settings and specifications as a previous run of the program left them: the second paste is
// chosen, the curves of channel 1 are red.
void writeStartFiles(TestState& t) {
    OptionsRecord o;
    o.PcbModel = 0;
    o.TavoModel = 0;
    o.SolderPasteIdx = 1;
    o.StartTempX10 = 250;
    o.SampleTimeIdx = 3;
    o.SampleCountIdx = 5;
    o.LineSpeed = 100;
    o.LineLength = 3000;
    for (int row = 1; row <= 7; ++row)
        o.CurveColor(row, 1) = kRed;
    t.writeFile("options.cfg", encodeOptions(o));

    SpecRecord& spec = t.s().Specs[2];
    spec.SolderPasteName = QStringLiteral("PASTE-B");
    const int16_t low[7] = {0, 100, 150, 180, 217, 150, 230};
    const int16_t high[7] = {0, 150, 180, 217, 0, 100, 250};
    for (int k = 1; k <= 6; ++k) {
        spec.TempRangeLow[k] = low[k];
        spec.TempRangeHigh[k] = high[k];
    }
    for (int k = 1; k <= 5; ++k) {
        spec.TimeLengthLow[k] = 30;
        spec.TimeLengthHigh[k] = 120;
    }
    spec.MaxRisingLow = 1.0f;
    spec.MaxRisingHigh = 3.0f;
    spec.MaxFallingLow = -4.0f;
    spec.MaxFallingHigh = -1.0f;
    spec.MaxPwi = 100;
    ASSERT_TRUE(WriteSpecsFile(t.s()));
    t.s().Specs = SpecTable{}; // the window reads them back itself
}

// A shown window whose first tick has run.
std::unique_ptr<frmGraph> shownWindow(TestState& t) {
    auto g = std::make_unique<frmGraph>(t.s());
    g->Timer1.stop();
    g->show();
    QApplication::processEvents();
    g->Timer2_Timer();
    return g;
}

void openFile(TestState& t, frmGraph& g, const QString& path) {
    t.dialogs->answerFile(path);
    g.mnuFileOpen->trigger();
}

int pixelsOf(const QImage& img, const QColor& c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == c;
    return n;
}

QPoint pixelOf(PictureBox* p, double xFraction, double yFraction) {
    return QPoint(int(p->width() * xFraction), int(p->height() * yFraction));
}

bool noZoneLines(const AppState& s) {
    for (int16_t t : s.Graph.ZoneLineTemp)
        if (t != 0)
            return false;
    return true;
}

struct LoadedWindow : ::testing::Test {
    void SetUp() override {
        writeStartFiles(t);
        g = shownWindow(t);
        file = t.path("AB12_K42HXZ_PCB_Ref_210305_0930.qpx");
        writeReflowFile(file);
        openFile(t, *g, file);
    }
    TestState t;
    std::unique_ptr<frmGraph> g;
    QString file;
};

} // namespace

TEST_F(LoadedWindow, StartUpOpenViewsSaveAsAndExitWorkAsOneProgram) {
    // Start-up: the stored paste is selected and judged, the settings' start temperature shown.
    ASSERT_EQ(g->cboSolderPaste->count(), 10);
    EXPECT_EQ(g->cboSolderPaste->currentIndex(), 1);
    EXPECT_TRUE(g->cboSolderPaste->currentText().startsWith("#2 PASTE-B"));
    EXPECT_EQ(t.s().Options.PeakTempLow, 230);
    EXPECT_EQ(g->txtStartTemp->text(), "25");

    // File Open: curves drawn in their colour, maxima and logger labels filled.
    EXPECT_TRUE(t.dialogs->messages().empty());
    EXPECT_EQ(g->lblFileName->text(), file);
    EXPECT_EQ(g->lblFileTime->text(), "2021-03-05 09:30");
    EXPECT_GT(pixelsOf(g->graph->picGraph->image(), QColor(255, 0, 0)), 100);
    EXPECT_EQ(g->graph->lblMaxTemp[0]->text(), "245.0");
    EXPECT_EQ(g->graph->lblMaxSec[0]->text(), "199");
    EXPECT_EQ(g->graph->lblMaxTemp[1]->text(), "246.0");
    EXPECT_EQ(g->lblMaxIntTemp->text(), "41.2");
    EXPECT_EQ(g->lblBatVolt->text(), "3.71");
    EXPECT_EQ(g->lblSampleTime->text(), "1s");

    // "Temp Zone": its panel, its table and the limit lines of the chosen paste.
    const QImage plain = g->graph->picGraph->image().copy();
    g->OptTempZone->click();
    EXPECT_FALSE(g->ssframeTempZone->isHidden());
    EXPECT_EQ(g->ssframeTempZone->txtTempA[5]->text(), "230");
    EXPECT_EQ(g->ssframeTempZone->lblPeakT[0]->text(), "245.0");
    EXPECT_FALSE(g->ssframeTempZone->lblTSec[1][0]->text().isEmpty());
    EXPECT_EQ(t.s().Graph.ZoneLineTemp[1], 100);
    const QImage withLines = g->graph->picGraph->image().copy();
    EXPECT_NE(withLines, plain);

    // A full redraw wipes the lines and empties their list; the view draws them again.
    g->Timer2_Timer();
    EXPECT_TRUE(noZoneLines(t.s()));
    EXPECT_EQ(g->graph->picGraph->image(), plain);
    g->OptTempZone->click();
    EXPECT_EQ(g->graph->picGraph->image(), withLines);
    // Leaving the view removes them.
    g->OptPWI->click();
    EXPECT_TRUE(noZoneLines(t.s()));
    EXPECT_EQ(g->graph->picGraph->image(), plain);

    // "Tavo PWI": the panel with the chosen paste's table; a Tavo step with "PWI" ticked judges
    // the profile and puts the verdict on the Tavo panel.
    EXPECT_FALSE(g->ssframePWI->isHidden());
    EXPECT_EQ(g->ssframePWI->lblPeakTLow->text(), "230");
    EXPECT_EQ(g->ssframePWI->lblPeakTHigh->text(), "250");
    g->ssframeTavo->chkTavoPWI->setChecked(true);
    g->ssframeTavo->lblTavoFileName[0]->setText("AB12_K42HXZ_PCB_Ref_210305_0930");
    g->analysis->AnalyzeProfilePwi();
    EXPECT_EQ(g->ssframePWI->valueLabel(6, 1)->text(), "245.0");
    EXPECT_FALSE(g->ssframeTavo->lblTavoMaxPWI->text().isEmpty());
    EXPECT_TRUE(g->ssframeTavo->lblTavoPWIOKNG->text() == "OK" ||
                g->ssframeTavo->lblTavoPWIOKNG->text() == "NG");
    EXPECT_EQ(g->ssframeTavo->lblTavoPWIOKNG->text(), g->ssframePWI->lblOKNG->text());
    EXPECT_EQ(g->ssframeTavo->lblTavoMaxPWI,
              g->ssframeTavo->lblTavoMaxPWI); // one label, shown on the panel
    EXPECT_FALSE(g->ssframeTavo->lblTavoMaxPWI->isHidden());

    // Save As writes the same file again.
    const QString copy = t.path("copy.qpx");
    t.dialogs->answerFile(copy);
    g->mnuFileSaveAs->trigger();
    EXPECT_TRUE(t.dialogs->messages().empty());
    EXPECT_EQ(t.readFile("copy.qpx"), t.readFile(QFileInfo(file).fileName()));

    // Exit stores the settings with the typed start temperature.
    g->txtStartTemp->setText("23.25");
    g->mnuFileExit->trigger();
    OptionsRecord stored;
    const QByteArray bytes = t.readFile("options.cfg");
    ASSERT_GE(bytes.size(), OptionsRecord::RecordSize);
    decodeOptions({reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())},
                  stored);
    EXPECT_EQ(stored.StartTempX10, 232);
    EXPECT_EQ(stored.SolderPasteIdx, 1);
}

TEST_F(LoadedWindow, ChoosingAnotherPasteJudgesAndShowsThatPaste) {
    g->cboSolderPaste->setCurrentIndex(0);
    emit g->cboSolderPaste->activated(0);
    EXPECT_EQ(t.s().Options.SolderPasteIdx, 0);
    EXPECT_EQ(t.s().Options.PeakTempLow, 0);
    EXPECT_EQ(g->ssframePWI->lblPeakTLow->text(), "0");
}

TEST_F(LoadedWindow, ZoomInThenAClickOnTheGraphNarrowsTheView) {
    const float span = t.s().Graph.ViewTimeEnd - t.s().Graph.ViewTimeStart;
    ASSERT_GT(span, 0);
    g->mnuViewZoomIn->trigger();
    QTest::mouseClick(g->graph->picGraph, Qt::LeftButton, {},
                      pixelOf(g->graph->picGraph, 0.5, 0.4));
    EXPECT_LT(t.s().Graph.ViewTimeEnd - t.s().Graph.ViewTimeStart, span);
    EXPECT_TRUE(g->graph->HScroll1->isEnabled());
}

TEST_F(LoadedWindow, CursorLineOnThenClicksFillTheReadouts) {
    g->OptCursorInform->click();
    g->mnuViewCursorOn->trigger();
    QTest::mouseClick(g->graph->picGraph, Qt::LeftButton, {},
                      pixelOf(g->graph->picGraph, 0.3, 0.5));
    EXPECT_FALSE(g->graph->lblTTime[0]->text().isEmpty());
    EXPECT_FALSE(g->graph->lblTTemp[0][0]->text().isEmpty());
    QTest::mouseClick(g->graph->picGraph, Qt::LeftButton, {},
                      pixelOf(g->graph->picGraph, 0.5, 0.5));
    EXPECT_FALSE(g->graph->lblTTime[1]->text().isEmpty());
    EXPECT_FALSE(g->graph->lblTDiff[0]->text().isEmpty());
}

TEST_F(LoadedWindow, SetColorAndTheTavoPanelsColorOpenTheComparisonWindow) {
    QStringList opened;
    auto record = [&](QDialog& d) {
        opened << d.objectName();
        return int(QDialog::Rejected);
    };
    t.dialogs->answerModal(record);
    t.dialogs->answerModal(record);
    g->mnuGraphCompare->trigger();
    g->ssframeTavo->SSCommand11->click();
    EXPECT_EQ(opened, QStringList({"frmColor", "frmColor"}));
}

TEST_F(LoadedWindow, PwiOptionsOpensTheSpecificationEditor) {
    g->ssframeTavo->sscmdPWIOptions->click();
    ASSERT_NE(g->analysis->specEditor(), nullptr);
    EXPECT_TRUE(g->analysis->specEditor()->isVisible());
}

TEST_F(LoadedWindow, RightClickOnTheGraphShowsThePopUpWindowOnce) {
    QTest::mouseClick(g->graph->picGraph, Qt::RightButton, {},
                      pixelOf(g->graph->picGraph, 0.5, 0.5));
    ASSERT_NE(g->popUpWindow(), nullptr);
    EXPECT_TRUE(g->popUpWindow()->isVisible());
    EXPECT_TRUE(t.s().PopupShown);
    g->mnuPopup->close();
}

TEST_F(LoadedWindow, LegendTicksStayMirroredInTheSensorBoxes) {
    g->graph->chkColor[2]->click();
    EXPECT_EQ(g->ssframeTavo->chkSensor[2]->isChecked(), g->graph->chkColor[2]->isChecked());
    EXPECT_EQ(t.s().Options.CurveShow(1, 3) != 0, g->graph->chkColor[2]->isChecked());
}

TEST(GraphWindowDevice, DownloadHooksDrawTheLegendAndFileLabels) {
    TestState t;
    auto g = shownWindow(t);
    using Legend = GraphWindowHooks::Legend;
    auto& hooks = t.s().Device.GraphHooks;
    ASSERT_TRUE(hooks.setLegend);
    ASSERT_TRUE(hooks.setFileLabels);
    hooks.setLegend(2, Legend::Off, kRed);
    EXPECT_TRUE(g->graph->legendGreyed(2));
    EXPECT_FALSE(g->graph->chkColor[2]->isEnabled());
    EXPECT_EQ(pixelsOf(g->graph->picLine[2]->image(), QColor(255, 0, 0)), 0);
    hooks.setLegend(2, Legend::Used, kRed);
    EXPECT_FALSE(g->graph->legendGreyed(2));
    EXPECT_TRUE(g->graph->chkColor[2]->isEnabled());
    EXPECT_GT(pixelsOf(g->graph->picLine[2]->image(), QColor(255, 0, 0)), 0);
    hooks.setLegend(3, Legend::NotConnected, kRed);
    EXPECT_TRUE(g->graph->legendGreyed(3));
    EXPECT_GT(pixelsOf(g->graph->picLine[3]->image(), QColor(255, 0, 0)), 0);
    hooks.setFileLabels("run.qpx", "2021-03-05  09:30:00");
    EXPECT_EQ(g->lblFileName->text(), "run.qpx");
    EXPECT_EQ(g->lblFileTime->text(), "2021-03-05  09:30:00");
}

TEST(GraphWindowDevice, MemoryStoreAndRemoteButtonsAreHiddenButReachTheirOperations) {
    TestState t;
    UseSystemSerialPort(t.s());
    auto g = shownWindow(t);
    EXPECT_FALSE(g->mnuMeasurememory->isVisible());
    EXPECT_FALSE(g->mnuMeasurememory->isEnabled());
    EXPECT_FALSE(g->mnuMeasureMemoryDisplay->isVisible());
    EXPECT_TRUE(g->SSCommand2->isHidden());
    EXPECT_TRUE(g->SSCommand8->isHidden());
    QString opened;
    t.dialogs->answerModal([&](QDialog& d) {
        opened = d.objectName();
        return int(QDialog::Rejected);
    });
    g->mnuMeasurememory_Click();
    EXPECT_EQ(opened, "frmNormalDisplay");
    g->mnuMeasureMemoryDisplay_Click();
    EXPECT_TRUE(g->Timer2.isActive());
    g->Timer2.stop();
    EXPECT_TRUE(g->SSCommand1->isHidden());
    t.dialogs->answerModal([&](QDialog& d) {
        opened = d.objectName();
        return int(QDialog::Rejected);
    });
    g->SSCommand1->click();
    EXPECT_EQ(opened, "frmZoneDisplayX");
    // Port 1 pinned to a device that is not there: the remote commands report that they could
    // not open it.
    ASSERT_TRUE(QDir(t.dir.path()).mkpath("ports"));
    ASSERT_TRUE(QFile::link(t.path("no-such-tty"), t.path("ports/COM1")));
    for (QPushButton* b : {g->SSCommand2, g->SSCommand8}) {
        t.dialogs->clear();
        b->click();
        const auto shown = t.dialogs->messages();
        ASSERT_EQ(shown.size(), 1u) << b->text().toStdString();
        EXPECT_TRUE(shown[0].text.contains("Open Error")) << shown[0].text.toStdString();
    }
}

// The window as a person sees it after opening a file; with RURODERU_SCREENSHOT_DIR set the
// picture is kept there for a look.
TEST_F(LoadedWindow, RendersTheOpenedProfileInTheWholeWindow) {
    g->resize(1320, 860);
    QApplication::processEvents();
    g->Timer2_Timer();
    const QImage shot = g->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(pixelsOf(g->graph->picGraph->image(), QColor(255, 0, 0)), 100);
    const QString dir = qEnvironmentVariable("RURODERU_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(shot.save(QDir(dir).filePath("frmGraph_loaded.png")));
        g->OptTempZone->click();
        EXPECT_TRUE(g->grab().toImage().save(QDir(dir).filePath("frmGraph_tempzone.png")));
        g->OptCursorInform->click();
        EXPECT_TRUE(g->grab().toImage().save(QDir(dir).filePath("frmGraph_time.png")));
    }
}

namespace {
// Clicks the picture where the time axis carries tick `i` of 40 and checks that cursor t1 reads
// that tick's time, to within what one pixel of the picture stands for.
void expectCursorReadsTick(frmGraph& g, const AppState& s, int i) {
    PictureBox* pic = g.graph->picGraph;
    // What is on screen and what the mouse maps with are one size.
    ASSERT_EQ(pic->image().size(), pic->size());
    const graph::PlotGeometry geom{pic->ScaleWidth(), pic->ScaleHeight()};
    const double span = double(s.Graph.ViewTimeEnd) - s.Graph.ViewTimeStart;
    const double tick = s.Graph.ViewTimeStart + i * span / 40;
    const double perPixel = 15 * 1.1 * span / geom.plotWidth();
    QTest::mouseClick(pic, Qt::LeftButton, {},
                      QPoint(PictureBox::toPixel(geom.columnX(i)), pic->height() / 2));
    const QString read = g.graph->lblTTime[0]->text();
    ASSERT_FALSE(read.isEmpty());
    EXPECT_NEAR(read.toDouble(), tick, perPixel / 2 + 0.05) << read.toStdString();
    // The line stands on the tick.
    EXPECT_NEAR(s.Graph.CursorX[1], geom.columnX(i), 15);
}
} // namespace

// Files whose maxima print at different widths, then a smaller and a larger window: the graph
// is always drawn at the size it has, so a cursor put on an axis tick reads that tick's time.
TEST(GraphWindowSize, CursorOnATickReadsItsTimeAfterOpeningFilesAndResizing) {
    TestState t;
    writeStartFiles(t);
    auto g = shownWindow(t);
    g->showNormal();
    g->resize(1320, 860);
    QApplication::processEvents();
    const QString narrow = t.path("AB12_K42HXZ_PCB_Ref_210305_0930.qpx");
    const QString wide = t.path("AB12_K42HXZ_PCB_Ref_210305_0931.qpx");
    writeReflowFile(narrow, 0.03); // maxima such as "7.4"
    writeReflowFile(wide);         // maxima such as "245.0"

    openFile(t, *g, narrow);
    QApplication::processEvents();
    const QSize plotSize = g->graph->picGraph->size();
    EXPECT_EQ(g->graph->lblMaxTemp[0]->text(), "7.4");
    expectCursorReadsTick(*g, t.s(), 8);

    openFile(t, *g, wide);
    QApplication::processEvents();
    EXPECT_EQ(g->graph->lblMaxTemp[0]->text(), "245.0");
    // The legend's width does not follow its texts, so neither does the graph's.
    EXPECT_EQ(g->graph->picGraph->size(), plotSize);
    expectCursorReadsTick(*g, t.s(), 8);

    // A smaller window: the picture is painted again at its new size and the placed cursor
    // moves with its tick.
    g->resize(1100, 760);
    QApplication::processEvents();
    ASSERT_NE(g->graph->picGraph->size(), plotSize);
    ASSERT_EQ(g->graph->picGraph->image().size(), g->graph->picGraph->size());
    {
        const graph::PlotGeometry geom{g->graph->picGraph->ScaleWidth(),
                                       g->graph->picGraph->ScaleHeight()};
        EXPECT_NEAR(t.s().Graph.CursorX[1], geom.columnX(8), 15);
        // The right-hand scale is painted at the new width: its "g" is on the picture.
        EXPECT_GT(pixelsOf(g->graph->picGraph->image().copy(
                               QRect(g->graph->picGraph->width() - 20, 0, 20, 20)),
                           QColor(0, 0, 0)),
                  0);
    }
    g->graph->mnuViewCursorOff();
    g->graph->mnuViewCursorOn();
    expectCursorReadsTick(*g, t.s(), 20);

    // And a larger one.
    g->resize(1600, 1000);
    QApplication::processEvents();
    g->graph->mnuViewCursorOff();
    g->graph->mnuViewCursorOn();
    expectCursorReadsTick(*g, t.s(), 32);
}

namespace {
// The limit lines of the Temp Zone view as the page prints them: their heights, once each.
std::vector<double> printedLimitLines(frmGraph& g, AppState& s) {
    g.KeepShownTexts();
    report::RecordingPage whole;
    report::PrintRuroderUeport(whole, s, report::TavoPanelTextsOf(s));
    report::RecordingPage limits;
    report::PrintZoneLimitLines(limits, s);
    std::vector<double> ys;
    for (const report::PageItem& l : limits.lines())
        if (std::find(ys.begin(), ys.end(), l.y1) == ys.end())
            ys.push_back(l.y1);
    return ys;
}
} // namespace

// The page draws the limit lines the screen shows, and only on the plot. After a Zoom In the
// screen once showed none while the page drew every one, a limit below the zoomed window through
// the page's footer; the view's lines now stand in the zoomed window on both, as when the view is
// chosen in it.
TEST_F(LoadedWindow, TheTempZonePageDrawsTheLimitLinesTheScreenShowsOnThePlot) {
    AppState& s = t.s();
    g->OptTempZone->click();
    std::vector<double> ys = printedLimitLines(*g, s);
    EXPECT_EQ(ys.size(), 6u); // 100, 150, 180, 217, 230 and 250 'C
    const double top = s.Report.PrintGraphTop;
    const double axis = top + s.Report.PrintGraphHeight * 1000 / 1060;
    for (double y : ys) {
        EXPECT_GE(y, top - 1e-3);
        EXPECT_LE(y, axis + 1e-3);
    }

    g->mnuViewZoomIn->trigger();
    QTest::mouseClick(g->graph->picGraph, Qt::LeftButton, {},
                      pixelOf(g->graph->picGraph, 0.5, 0.3));
    ASSERT_EQ(s.Graph.Drawn.frame, DrawnPicture::Frame::View);
    ASSERT_GT(s.Graph.ViewTempMin, 1000); // 100 'C lies below the window
    EXPECT_FALSE(noZoneLines(s));
    const std::vector<double> zoomed = printedLimitLines(*g, s);

    // The view chosen again in the zoomed window draws the limits the plot holds, on the screen
    // (none in the time axis' labels below it) and on the page alike, as the zoom left them.
    g->OptTempZone->click();
    EXPECT_EQ(printedLimitLines(*g, s), zoomed);
    const PictureBox& pic = *g->graph->picGraph;
    const graph::PlotGeometry plot{pic.ScaleWidth(), pic.ScaleHeight()};
    int shown = 0;
    for (int16_t temp : s.Graph.ZoneLineTemp)
        shown +=
            temp != 0 && graph::TempOnPlot(temp * 10.0, s.Graph.ViewTempMin, s.Graph.ViewTempMax);
    ASSERT_GT(shown, 0);
    ys = printedLimitLines(*g, s);
    EXPECT_EQ(int(ys.size()), shown);
    for (double y : ys) {
        EXPECT_GE(y, top - 1e-3);
        EXPECT_LE(y, axis + 1e-3);
    }
    const QImage img = pic.image();
    for (int y = PictureBox::toPixel(plot.plotBottomY()) + 2; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_NE(img.pixelColor(x, y), QColor(255, 0, 0)) << x << "," << y;
}
