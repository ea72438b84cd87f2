// The checker model chosen while a file is shown: the window and the page present the file as a
// program started with that model presents it once it has opened the file, whatever model the
// file was read with before.

#include "analysis/ui/temp_zone_panel.h"
#include "app/ui/frmGraph.h"
#include "device/serial_protocol.h"
#include "device/ui/frmChecker.h"
#include "graph/ui/frmColor.h"
#include "graph/ui/graph_ui.h"
#include "model/device_models.h"
#include "model/settings_header.h"
#include "platform/numeric.h"
#include "platform/ui/picture_box.h"
#include "report/print_page.h"
#include "report/report_sections.h"
#include "support/memory_line.h"
#include "support/reflow_run.h"
#include "support/test_state.h"
#include "support/ui/printed_page.h"
#include "support/ui/shown_controls.h"
#include "tavo/ui/frmTavoFileLoad.h"
#include "tavo/ui/simulation_view.h"
#include "tavo/ui/tavo_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

namespace {

const char* const kModel[] = {"K42HXZ", "K44HXZ", "K48HX", "K42"};

// A graph window started with the settings `o` in its options.cfg, shown at one size, at one
// time.
std::unique_ptr<frmGraph> startedWithSettings(TestState& t, const OptionsRecord& o) {
    t.s().Options = o;
    t.s().clock.setFixed(QDateTime(QDate(2020, 5, 19), QTime(15, 30)));
    WriteSettingsFile(t.s());
    auto g = std::make_unique<frmGraph>(t.s());
    g->Timer1.stop();
    g->Timer2_Timer();
    g->setWindowState(Qt::WindowNoState);
    g->resize(1366, 740);
    g->show();
    return g;
}

// ... as the window stands once it has opened: its 200-ms tick has drawn its first picture, the
// empty live-run frame.
std::unique_ptr<frmGraph> standingWithSettings(TestState& t, const OptionsRecord& o) {
    auto g = startedWithSettings(t, o);
    g->Timer1_Timer();
    return g;
}

// ... with `model` chosen and the Tavo logger `tavoModel`.
std::unique_ptr<frmGraph> startedWith(TestState& t, int model, int tavoModel = 0) {
    OptionsRecord o;
    ApplyFailureDefaults(o);
    o.PcbModel = int16_t(model);
    o.TavoModel = int16_t(tavoModel);
    o.DataDir = t.dir.path(); // where the file pickers look
    return startedWithSettings(t, o);
}

// The start-up ticks the legend's lines by the models; the lines shown since are the user's
// choice: a fresh start shows those `walked` shows.
void showLinesOf(const AppState& walked, AppState& fresh, frmGraph& g) {
    for (int row = 1; row <= 7; ++row)
        for (int line = 1; line <= 10; ++line)
            fresh.Options.CurveShow(row, line) = walked.Options.CurveShow(row, line);
    for (int k = 0; k < 10; ++k)
        g.graph->showLegendTick(k, fresh.Options.CurveShow(1, k + 1) != 0);
}

// File Open of `path`; a run of another model is opened all the same (the question's first
// button).
void open(TestState& t, frmGraph& g, const QString& path) {
    t.dialogs->answerFile(path);
    g.mnuFileOpen_Click();
}

// The rows of the Temp Zone table, shown or not: the view shows them once it is chosen.
QStringList zoneTableOf(const TempZonePanel& p) {
    QStringList rows;
    for (size_t c = 0; c < 8; ++c) {
        QStringList row;
        for (size_t k = 0; k < 5; ++k)
            row << p.lblTSec[k][c]->text() << p.lblTSlope[k][c]->text();
        row << p.lblPeakT[c]->text() << p.lblMaxRise[c]->text() << p.lblMaxFall[c]->text();
        rows << QStringLiteral("S%1: %2").arg(c + 1).arg(row.join(QLatin1Char('|')));
    }
    return rows;
}

// What the window shows, the Temp Zone table it holds, and what the page prints: its texts
// where they stand, and its lines (the zone marks, the legend's samples, the curves) with their
// colours, in the order they are printed.
struct Sight {
    ShownControls window;
    QStringList zoneTable;
    QStringList page;
};
Sight sightOf(frmGraph& g, AppState& s) {
    const auto page = PrintedPage(g, s);
    Sight out{ShownControlsOf(g), zoneTableOf(*g.ssframeTempZone), {}};
    for (const report::PageItem& i : page->items) {
        if (i.kind == report::PageItem::Text)
            out.page << QStringLiteral("%1 at %2, %3")
                            .arg(i.text)
                            .arg(std::lround(i.x1))
                            .arg(std::lround(i.y1));
        else if (i.kind == report::PageItem::Line)
            out.page << QStringLiteral("line %1, %2 to %3, %4 in %5 %6 %7 %8")
                            .arg(std::lround(i.x1))
                            .arg(std::lround(i.y1))
                            .arg(std::lround(i.x2))
                            .arg(std::lround(i.y2))
                            .arg(i.color.r)
                            .arg(i.color.g)
                            .arg(i.color.b)
                            .arg(i.width);
    }
    return out;
}

// The window, its Temp Zone table and the page agree with a fresh start's but for the mouse's
// read-outs.
void expectSameSight(const Sight& walked, const Sight& fresh) {
    static const QRegularExpression mouse(QStringLiteral("(^|/)lbl(Sec|Temp)$"));
    const QStringList differ = ShownDifferences(
        walked.window, fresh.window, [](const QString& c) { return mouse.match(c).hasMatch(); });
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(walked.zoneTable, fresh.zoneTable);
    for (qsizetype i = 0; i < std::max(walked.page.size(), fresh.page.size()); ++i)
        if (walked.page.value(i) != fresh.page.value(i)) {
            ADD_FAILURE() << "the page prints \"" << walked.page.value(i).toStdString()
                          << "\" where a fresh start's prints \""
                          << fresh.page.value(i).toStdString() << "\" (item " << i << ")";
            return;
        }
}

// The channels the page's "Channels:" line names ("S1", "S2", ...).
QStringList channelsNamed(const Sight& sight) {
    QStringList named;
    bool inLine = false;
    for (const QString& text : sight.page) {
        if (text.startsWith(QStringLiteral("Channels: ")))
            inLine = true;
        else if (inLine && text.startsWith(QStringLiteral("Sample Time: ")))
            break;
        else if (inLine)
            named << text.section(QLatin1Char(' '), 0, 0);
    }
    return named;
}

// The next Tavo picker loads the first run it lists.
void pickFirstRun(TestState& t) {
    t.dialogs->answerModal([](QDialog& d) {
        auto& picker = dynamic_cast<frmTavoFileLoad&>(d);
        picker.File1->setCurrentRow(0);
        picker.sscmdFileLoad_Click();
        return picker.result();
    });
}

// The Simulation view chosen and its Load Original PCB picker's first run loaded.
void loadOriginalPcb(TestState& t, frmGraph& g) {
    g.OptSimulation->click();
    pickFirstRun(t);
    g.ssframeSimulation->sscmdLoadOrigPCB->click();
}

struct ModelChange {
    int readWith, chosen;
};
const ModelChange kChanges[] = {{1, 2}, {0, 2}, {3, 2}, {2, 3}, {2, 1}, {1, 3}};

} // namespace

// A file read with one model, then another chosen: the Temp Zone table lists the file's channels
// as that model reads them, on the screen and the page, as a start with that model lists them.
// The table once counted the channels by the new model while slot 1 held what the first read:
// channels 7 and 8 of a K48HX board read as a six-channel model showed 0.0, or the X-v and Z-v of
// a file opened before (45.0, 120.0), where a start shows the board's own.
TEST(GraphWindowModelChoice, TheTempZoneTableListsTheFileAsTheModelChosenReadsIt) {
    for (const ModelChange& c : kChanges) {
        SCOPED_TRACE(std::string("read as ") + kModel[c.readWith] + ", then " + kModel[c.chosen]);
        TestState t;
        auto g = startedWith(t, 0);
        // A K42HXZ run opened first, its X-v and Z-v in slot 1's channels 7 and 8.
        auto before = std::make_unique<ProfileSet>();
        for (int ch = 1; ch <= 8; ++ch) {
            before->Channels[ch].fillSamples(SampleNone);
            for (int i = 1; i <= 1000; ++i)
                before->Channels[ch].Samples[i] = int16_t(ch <= 6 ? 1500 : ch == 7 ? 450 : 1200);
        }
        ASSERT_TRUE(WriteProfileDataFile(t.path(QStringLiteral("before.qpx")), *before, 8).ok);
        open(t, *g, t.path(QStringLiteral("before.qpx")));
        const QString run = WriteReflowRun(t, 2, 2);
        g->OptPCBProfile[size_t(c.readWith)]->click();
        open(t, *g, run);
        g->OptTempZone->click();
        g->OptPCBProfile[size_t(c.chosen)]->click();
        const Sight walked = sightOf(*g, t.s());

        TestState freshState;
        auto fresh = startedWith(freshState, c.chosen);
        showLinesOf(t.s(), freshState.s(), *fresh);
        open(freshState, *fresh, run);
        fresh->OptTempZone->click();
        expectSameSight(walked, sightOf(*fresh, freshState.s()));
        if (c.chosen == 2) {
            for (size_t k : {6, 7})
                EXPECT_EQ(g->ssframeTempZone->lblPeakT[k]->text(),
                          QStringLiteral("%1.0").arg(205 + 5 * k))
                    << k;
        }
    }
}

// A run of another checker model than the one chosen (its channels read as that model's), the
// comparison window's "OK" and Tavo Clear: the verdict boxes S1..S8 of the Full Tavo panel, the
// legend and the page are those of the channels the model reads, as a start opening the run
// with that model shows them. The comparison window counts connected the channels slot 1 holds
// samples of (not S7 and S8 of a six-channel run read as a K48HX), and Tavo Clear once showed the
// boxes by that mask, where a start shows the model's. The same with a model chosen while the
// run is shown.
TEST(GraphWindowModelChoice, TavoClearShowsTheVerdictBoxesOfTheChannelsTheModelReads) {
    struct Case {
        int recorded, readWith, chosen;
    };
    const Case cases[] = {{3, 2, 2}, {1, 0, 0}, {1, 2, 2}, {3, 0, 0}, {2, 1, 2}, {2, 3, 1}};
    auto storeComparison = [](TestState& t, frmGraph& g) {
        t.dialogs->answerModal([](QDialog& d) {
            auto& c = dynamic_cast<frmColor&>(d);
            c.sscmdStore_Click();
            return c.result();
        });
        g.graph->mnuGraphCompare();
        g.ssframeTavo->sscmdTavoClear->click();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("a ") + kModel[c.recorded] + " run read as " + kModel[c.readWith] +
                     ", " + kModel[c.chosen] + " chosen");
        TestState t;
        auto g = startedWith(t, c.readWith);
        const QString run = WriteReflowRun(t, c.recorded, c.recorded);
        open(t, *g, run);
        g->OptPCBProfile[size_t(c.chosen)]->click();
        storeComparison(t, *g);

        TestState freshState;
        auto fresh = startedWith(freshState, c.chosen);
        showLinesOf(t.s(), freshState.s(), *fresh);
        open(freshState, *fresh, run);
        for (const char* view : {"OptTempZone", "OptTavo"}) {
            SCOPED_TRACE(view);
            g->findChild<QRadioButton*>(QString::fromLatin1(view))->click();
            fresh->findChild<QRadioButton*>(QString::fromLatin1(view))->click();
            expectSameSight(sightOf(*g, t.s()), sightOf(*fresh, freshState.s()));
        }
        const int temps = DeviceModelTable(c.chosen).tempChannelCount;
        for (size_t k = 0; k < 8; ++k)
            EXPECT_EQ(g->ssframeTavo->lblTavoOKNG[k]->isHidden(), int(k) >= temps) << k;
    }
}

// A model chosen while a comparison stands (here a simulation drawn over the run, its baseline
// named) leaves the comparison's sets and slot 1 as they were read. Once Tavo Clear lets go of the
// comparison, the run shown is read as the model chosen reads it, on the screen and the page, as a
// start with that model opening the run shows it. It once stayed as the model before had read it:
// S7 and S8 of a board read as a six-channel model without samples.
TEST(GraphWindowModelChoice, AfterTavoClearTheRunShowsAsTheModelChosenMeanwhileReadsIt) {
    for (const ModelChange& c : kChanges) {
        SCOPED_TRACE(std::string("read as ") + kModel[c.readWith] + ", then " + kModel[c.chosen]);
        TestState t;
        auto g = startedWith(t, c.readWith);
        // The Load Original PCB picker lists the runs named for the model chosen.
        const QString run = WriteReflowRun(t, 2, c.readWith);
        open(t, *g, run);
        loadOriginalPcb(t, *g);
        g->ssframeSimulation->sscmdDispSimGraph->click();
        ASSERT_TRUE(g->ssframeSimulation->simulated());
        g->OptPCBProfile[size_t(c.chosen)]->click();
        g->OptTempZone->click();
        g->ssframeTavo->sscmdTavoClear->click();

        TestState freshState;
        auto fresh = startedWith(freshState, c.chosen);
        showLinesOf(t.s(), freshState.s(), *fresh);
        open(freshState, *fresh, run);
        fresh->OptTempZone->click();
        expectSameSight(sightOf(*g, t.s()), sightOf(*fresh, freshState.s()));
    }
}

// A model chosen while a run is shown presents it as a program started with the models then
// chosen presents it once it has opened the run, the X-v and Z-v lines included: the start lays
// them out by the Tavo logger's model. A K42 run whose records 7 and 8 hold temperatures, read
// with a K48HX Tavo logger, then the K42HXZ board chosen, once showed X-v and Z-v maxima of
// 0.80 g read from those temperatures, where a start with those models shows neither line.
TEST(GraphWindowModelChoice, TheVibrationLinesShowAsAStartWithTheModelsChosenShowsThem) {
    struct Case {
        const char* name;
        int recorded, named; // the run's checker, and the model its name carries
        int pcb, tavo;       // the models the window starts with
        bool choosesTavo;    // the Tavo logger's model is chosen, else the board's
        int chosen;
        bool zoomed = false; // the picture is zoomed in before the model is chosen
    };
    const Case cases[] = {
        {"a K42 board with temperatures in records 7 and 8, then the K42HXZ board", 2, 3, 3, 2,
         false, 0},
        {"a K42HXZ run, then the K48HX Tavo logger", 0, 0, 0, 0, true, 2},
        {"a K42HXZ run read as K48HX, then the K44HXZ Tavo logger", 0, 0, 2, 2, true, 1},
        {"a K44HXZ run read as K48HX, then the K44HXZ board", 1, 1, 2, 0, false, 1},
        // A zoomed picture keeps its window; the maxima beside the legend are the whole
        // profile's, those of the X-v and Z-v lines the model shows now among them.
        {"zoomed: a K42HXZ run beside the K48HX Tavo logger, then the K42HXZ Tavo logger", 0, 0,
         0, 2, true, 0, true},
        {"zoomed: a K44HXZ run beside the K48HX Tavo logger, then the K44HXZ Tavo logger", 1, 1,
         1, 2, true, 1, true},
        {"zoomed: a K42HXZ run, then the K48HX Tavo logger", 0, 0, 0, 0, true, 2, true},
    };
    // Zoom In, then a click in the middle of the picture.
    auto zoomIn = [](frmGraph& g) {
        QApplication::processEvents();
        if (!g.mnuViewZoomIn->isEnabled())
            ADD_FAILURE() << "Zoom In is not offered";
        g.mnuViewZoomIn->trigger();
        const PictureBox& pic = *g.graph->picGraph;
        g.graph->picGraph_MouseDown(1, 0, pic.ScaleWidth() / 2, pic.ScaleHeight() * 0.4);
        QApplication::processEvents();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestState t;
        auto g = startedWith(t, c.pcb, c.tavo);
        const QString run = WriteReflowRun(t, c.recorded, c.named);
        open(t, *g, run);
        if (c.zoomed)
            zoomIn(*g);
        (c.choosesTavo ? static_cast<QRadioButton*>(g->OptTavoProfile[size_t(c.chosen)])
                       : g->OptPCBProfile[size_t(c.chosen)])
            ->click();
        QApplication::processEvents();

        TestState freshState;
        auto fresh = startedWith(freshState, c.choosesTavo ? c.pcb : c.chosen,
                                 c.choosesTavo ? c.chosen : c.tavo);
        open(freshState, *fresh, run);
        QApplication::processEvents();
        if (c.zoomed) {
            zoomIn(*fresh);
            ASSERT_EQ(t.s().Graph.ViewTimeStart, freshState.s().Graph.ViewTimeStart);
            ASSERT_EQ(t.s().Graph.ViewTimeEnd, freshState.s().Graph.ViewTimeEnd);
        }
        expectSameSight(sightOf(*g, t.s()), sightOf(*fresh, freshState.s()));
    }
}

// A simulation shown over the reference board "1. Load Ref PCB" read, then another view: the
// board comes back as the step showed it, read without its X-v and Z-v as the workflow reads a
// reference board (the lines ticked, no maximum beside them), on the window and the page, as
// when no simulation was made. The sequence a walk once failed at: Load Original PCB twice,
// "3. Cur Tavo" in the Tavo PWI view, "1. Load Ref PCB", Simulate and the Full Tavo view.
TEST(GraphWindowModelChoice, LeavingTheSimulationViewShowsTheReferenceBoardAsStepOneShowedIt) {
    auto walk = [](TestState& t, bool simulate) {
        auto g = startedWith(t, ModelK42HXZ, ModelK42HXZ);
        WriteReflowRun(t, ModelK42HXZ, ModelK42HXZ);
        loadOriginalPcb(t, *g);
        loadOriginalPcb(t, *g);
        g->OptPWI->click();
        g->ssframeTavo->sscmdConvCurTargetGraph->click();
        pickFirstRun(t);
        g->ssframeTavo->sscmdLoadPCB->click();
        if (simulate) {
            g->OptSimulation->click();
            g->ssframeSimulation->cboCVDelta->setCurrentIndex(14); // +16 cm/min
            g->ssframeSimulation->chkSimGraph->setChecked(true);
            g->ssframeSimulation->sscmdDispSimGraph->click();
            EXPECT_TRUE(g->ssframeSimulation->simulated());
        }
        g->OptTavo->click();
        QApplication::processEvents();
        return g;
    };
    TestState t, plain;
    auto g = walk(t, true);
    auto without = walk(plain, false);
    for (size_t k : {8u, 9u}) {
        EXPECT_TRUE(g->graph->chkColor[k]->isChecked()) << k;
        EXPECT_EQ(g->graph->lblMaxTemp[k]->text(), "") << k;
    }
    EXPECT_EQ(g->graph->lblMaxTemp[0]->text(), "205.0");
    // The two windows differ in their folders alone.
    Sight simulated = sightOf(*g, t.s()), unsimulated = sightOf(*without, plain.s());
    for (Sight* sight : {&simulated, &unsimulated}) {
        TestState& in = sight == &simulated ? t : plain;
        for (auto& [control, shown] : sight->window)
            shown.replace(in.dir.path(), QStringLiteral("<folder>"));
        for (QString& text : sight->page)
            text.replace(in.dir.path(), QStringLiteral("<folder>"));
    }
    expectSameSight(simulated, unsimulated);
}

namespace {
// A run of the K42HXZ checker with its logger's readings (34.5 'C inside, 2.950 V).
QString writeRunWithReadings(TestState& t) {
    const QString path = WriteReflowRun(t, 0, 0);
    auto set = std::make_unique<ProfileSet>();
    EXPECT_TRUE(ReadProfileDataFile(path, *set, 8).ok);
    for (int ch = 1; ch <= 8; ++ch) {
        (*set)[ch].MaxIntTempX10 = 345;
        (*set)[ch].BatteryMilliVolt = 2950;
    }
    EXPECT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
    return path;
}

// The checker programmed from its window, which takes every setting it is sent: the sampling time
// `sampleTimeIdx`, the channel boxes as the window proposes them but those in `unticked`.
void programChecker(AppState& s, frmGraph& g, int sampleTimeIdx, std::vector<int> unticked = {}) {
    MemoryLine& line = UseMemoryLine(s);
    line.answer = CheckerThatHoldsWhatItIsSent();
    frmChecker* w = ShowProgramChecker(s, &g);
    ASSERT_NE(w, nullptr);
    w->cboSampleTime->setCurrentIndex(sampleTimeIdx);
    for (int box : unticked)
        w->sschkChannel[size_t(box)]->setChecked(false);
    EXPECT_EQ(w->sscmdStartTx_Click(), program::CheckerProgramming::Result::Done);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
// One of the redraws that follow ("as emptied" is none), done alike in each window.
void redrawAlike(const char* redraw, std::initializer_list<frmGraph*> windows) {
    for (frmGraph* w : windows) {
        if (std::string(redraw) == "Zoom 100%") {
            w->mnuViewZoom100->trigger();
            w->Timer2_Timer();
        } else if (std::string(redraw) == "a new size") {
            w->resize(1300, 720);
        }
    }
}
} // namespace

// Program Checker's OK empties the run shown, which no longer matches the checker: nothing of it
// stays on the window or the page (its curves, the maxima beside the legend, Int. Temp and
// Battery, the cursor read-outs, the Temp Zone table), as a program started with the settings
// the checker now holds shows them before a file is opened. Only "File:" once went blank; the
// rest showed the run that was removed.
TEST(GraphWindowModelChoice, ProgramCheckerOkLeavesNothingOfTheRunItEmptied) {
    for (const char* view : {"OptTempZone", "OptCursorInform", "OptPWI"}) {
        SCOPED_TRACE(view);
        TestState t;
        auto g = startedWith(t, 0);
        open(t, *g, writeRunWithReadings(t));
        g->findChild<QRadioButton*>(QString::fromLatin1(view))->click();
        ASSERT_FALSE(g->lblMaxIntTemp->text().isEmpty());
        ASSERT_FALSE(g->graph->lblMaxTemp[0]->text().isEmpty());
        programChecker(t.s(), *g, 4);
        QApplication::processEvents();
        const Sight emptied = sightOf(*g, t.s());

        TestState freshState;
        auto fresh = standingWithSettings(freshState, t.s().Options);
        fresh->findChild<QRadioButton*>(QString::fromLatin1(view))->click();
        QApplication::processEvents();
        expectSameSight(emptied, sightOf(*fresh, freshState.s()));
        for (QLabel* l :
             std::initializer_list<QLabel*>{g->lblFileName, g->lblMaxIntTemp, g->lblBatVolt,
                                            g->graph->lblMaxTemp[0], g->graph->lblMaxSec[0]})
            EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
        EXPECT_TRUE(t.s().Graph.Drawn.curves.empty());
    }
}

// Tavo Clear shows the verdict boxes and the legend by the channels of the model chosen without
// writing them into the settings: the channels the checker was programmed with stay, and Program
// Checker proposes them again. Tavo Clear once wrote the model's channels over them.
TEST(GraphWindowModelChoice, TavoClearKeepsTheChannelsTheCheckerWasProgrammedWith) {
    TestState t;
    auto g = startedWith(t, 2, 2);
    open(t, *g, WriteReflowRun(t, 2, 2));
    programChecker(t.s(), *g, 3, {4, 5, 6, 7});
    ASSERT_EQ(t.s().Options.ChannelMask.text(), "11110000");
    g->ssframeTavo->sscmdTavoClear->click();
    EXPECT_EQ(t.s().Options.ChannelMask.text(), "11110000");
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_FALSE(g->ssframeTavo->lblTavoOKNG[k]->isHidden()) << k;
        EXPECT_TRUE(g->graph->chkColor[k]->isChecked()) << k;
    }
    frmChecker* w = ShowProgramChecker(t.s(), g.get());
    for (size_t k = 0; k < 8; ++k)
        EXPECT_EQ(w->sschkChannel[k]->isChecked(), k < 4) << k;
    w->close();
}

// The page names the channels the window shows. A K48HX checker programmed with S7 and S8 off,
// then a K48HX reference board loaded by "1. Load Ref PCB" and Tavo Clear: the window draws all
// eight channels of the board, by the model's channels, where the page once listed S1 to S6 by
// the checker's settings.
TEST(GraphWindowModelChoice, ThePageNamesTheChannelsTheWindowDraws) {
    TestState t;
    auto g = startedWith(t, ModelK48HX, ModelK42HXZ);
    const QString run = WriteReflowRun(t, ModelK48HX, ModelK48HX);
    open(t, *g, run);
    programChecker(t.s(), *g, 3, {6, 7});
    ASSERT_EQ(t.s().Options.ChannelMask.text(), "11111100");
    t.dialogs->answerModal([&](QDialog&) {
        auto set = std::make_unique<ProfileSet>();
        EXPECT_TRUE(ReadProfileDataFile(run, *set, 8).ok);
        t.s().Store[SlotMain] = *set;
        t.s().SlotFileName[SlotMain] = run;
        g->lblFileName->setText(run);
        g->graph->ShowLoadedProfile();
        return int(QDialog::Accepted);
    });
    g->OptTavo->click();
    g->ssframeTavo->sscmdLoadPCB->click();
    auto expectPageNamesDrawnLines = [&](const char* at) {
        SCOPED_TRACE(at);
        std::set<int> drawn;
        for (const DrawnCurve& c : t.s().Graph.Drawn.curves)
            if (c.slot == 1 && c.line >= 1 && c.line <= 8)
                drawn.insert(c.line);
        const Sight sight = sightOf(*g, t.s());
        std::set<int> named;
        for (const QString& name : channelsNamed(sight))
            named.insert(name.mid(1, 1).toInt());
        EXPECT_EQ(named, drawn);
    };
    expectPageNamesDrawnLines("after step 1");
    g->ssframeTavo->sscmdTavoClear->click();
    expectPageNamesDrawnLines("after Tavo Clear");
    EXPECT_EQ(t.s().Options.ChannelMask.text(), "11111100");
}

// After Program Checker's OK no later redraw brings back anything of the run it emptied: Zoom
// 100% and a new size show the window as a start with the settings the checker now holds shows
// it before a file is opened. Zoom 100% once brought back the run's Int. Temp and Battery on the
// window and the page ("Internal Temp: 34.5 'C (OK)") from the set's header, and the mouse
// read-out beside the window boxes stayed.
TEST(GraphWindowModelChoice, ProgramCheckerOkLeavesNothingForALaterRedrawToBringBack) {
    for (const char* view : {"OptTavo", "OptTempZone", "OptCursorInform"}) {
        SCOPED_TRACE(view);
        TestState t;
        auto g = startedWith(t, 0);
        open(t, *g, writeRunWithReadings(t));
        g->findChild<QRadioButton*>(QString::fromLatin1(view))->click();
        g->graph->lblSec->setText(QStringLiteral("120.0"));
        g->graph->lblTemp->setText(QStringLiteral("180.0"));
        programChecker(t.s(), *g, 4);
        QApplication::processEvents();
        EXPECT_TRUE(g->graph->lblSec->text().isEmpty());
        EXPECT_TRUE(g->graph->lblTemp->text().isEmpty());

        TestState freshState;
        auto fresh = standingWithSettings(freshState, t.s().Options);
        fresh->findChild<QRadioButton*>(QString::fromLatin1(view))->click();
        QApplication::processEvents();
        for (const char* redraw : {"as emptied", "Zoom 100%", "a new size"}) {
            SCOPED_TRACE(redraw);
            redrawAlike(redraw, {g.get(), fresh.get()});
            QApplication::processEvents();
            const Sight emptied = sightOf(*g, t.s());
            expectSameSight(emptied, sightOf(*fresh, freshState.s()));
            EXPECT_TRUE(g->lblMaxIntTemp->text().isEmpty());
            EXPECT_TRUE(g->lblBatVolt->text().isEmpty());
            EXPECT_TRUE(emptied.page.filter(QStringLiteral("34.5")).isEmpty());
            EXPECT_TRUE(emptied.page.filter(QStringLiteral("2.95")).isEmpty());
        }
    }
}

// The window Program Checker's OK empties is the window a start shows before a file is opened,
// once its window stands, through every later redraw, in every view: the picture (the empty
// live-run frame over the checker's whole record from 0 to 300 'C, its oven zones marked as that
// frame marks them), no legend box greyed, the page's "Channels:" naming the channels in use and
// its legend row of the channels' lines, and no row of the run in the Temp Zone table, whether
// its view is shown or not. The emptied set was once drawn as a profile holding nothing (a frame
// of 0 to 100 s and 0 to 50 'C, every box greyed, no channel named); then as the whole-profile
// frame of the start's first redraw, whose top line and zone marks stood elsewhere than a
// standing start's, and whose page printed no legend row; and the Temp Zone table kept the run's
// rows until its view was chosen again.
TEST(GraphWindowModelChoice, ProgramCheckerOkShowsTheFrameAndLegendOfAStart) {
    for (const char* view : {"OptTempZone", "OptCursorInform", "OptTavo", "OptPWI"}) {
        SCOPED_TRACE(view);
        TestState t;
        auto g = startedWith(t, 0);
        open(t, *g, writeRunWithReadings(t));
        // The run's rows in the Temp Zone table, then the view chosen.
        g->OptTempZone->click();
        ASSERT_FALSE(g->ssframeTempZone->lblPeakT[0]->text().isEmpty());
        g->findChild<QRadioButton*>(QString::fromLatin1(view))->click();
        programChecker(t.s(), *g, 4);
        QApplication::processEvents();
        const OptionsRecord& o = t.s().Options;
        // What the checker now holds: its whole record, at its sample time.
        const double record = num::Val(t.s().SampleCountName[o.SampleCountIdx + 1]) *
                              num::Val(t.s().SampleTimeName[o.SampleTimeIdx + 1]);
        ASSERT_GT(record, 100);

        // A start with the settings the checker now holds, its window standing, in the same view.
        TestState startState;
        auto start = standingWithSettings(startState, o);
        start->findChild<QRadioButton*>(QString::fromLatin1(view))->click();
        QApplication::processEvents();

        for (const char* redraw : {"as emptied", "Zoom 100%", "a new size"}) {
            SCOPED_TRACE(redraw);
            redrawAlike(redraw, {g.get(), start.get()});
            QApplication::processEvents();
            for (AppState* st : {&t.s(), &startState.s()}) {
                SCOPED_TRACE(st == &t.s() ? "emptied" : "start");
                EXPECT_DOUBLE_EQ(st->Graph.ViewTimeStart, 0);
                EXPECT_DOUBLE_EQ(st->Graph.ViewTimeEnd, record);
                EXPECT_DOUBLE_EQ(st->Graph.ViewTempMin, 0);
                EXPECT_DOUBLE_EQ(st->Graph.ViewTempMax, 3000);
            }
            const DrawnPicture &emptied = t.s().Graph.Drawn, &started = startState.s().Graph.Drawn;
            EXPECT_EQ(emptied.frame, started.frame);
            EXPECT_EQ(emptied.zones, started.zones);
            for (int k = 0; k < 10; ++k) {
                EXPECT_FALSE(g->graph->legendGreyed(k)) << k;
                EXPECT_EQ(g->graph->chkColor[size_t(k)]->isChecked(), k != 6 && k != 7) << k;
            }
            const Sight sight = sightOf(*g, t.s());
            const QStringList named = channelsNamed(sight);
            EXPECT_EQ(named.join(QLatin1Char(',')).toStdString(), "S1,S2,S3,S4,S5,S6");
            EXPECT_TRUE(sight.zoneTable.filter(QRegularExpression(QStringLiteral(": .*[0-9]")))
                            .isEmpty())
                << sight.zoneTable.join(QLatin1Char('\n')).toStdString();
            expectSameSight(sight, sightOf(*start, startState.s()));
        }
    }
}

// A simulation is shown in the Simulation view alone. Program Checker's OK there empties slot 1,
// which held the simulated board: another view chosen then shows the emptied slot 1, neither the
// simulation nor the run it was made from. The simulation stayed on the picture outside its view
// once, drawn again at every repaint.
TEST(GraphWindowModelChoice, ASimulationEmptiedByProgramCheckerStaysInItsView) {
    for (const char* view : {"OptTempZone", "OptPWI", "OptTavo"}) {
        SCOPED_TRACE(view);
        TestState t;
        auto g = startedWith(t, 0);
        const QString run = writeRunWithReadings(t);
        open(t, *g, run);
        loadOriginalPcb(t, *g);
        g->ssframeSimulation->chkSimGraph->setChecked(true);
        g->ssframeSimulation->sscmdDispSimGraph->click();
        ASSERT_TRUE(g->ssframeSimulation->simulated());
        ASSERT_FALSE(t.s().Graph.Drawn.curves.empty());
        programChecker(t.s(), *g, 4);
        QApplication::processEvents();
        g->findChild<QRadioButton*>(QString::fromLatin1(view))->click();
        QApplication::processEvents();
        g->resize(1300, 720); // a repaint at a new size draws what the picture holds
        QApplication::processEvents();
        EXPECT_TRUE(t.s().Graph.Drawn.curves.empty());
        EXPECT_EQ(t.s().ShownSlotMask, "100000000");
        EXPECT_TRUE(t.s().Store[SlotMain].holdsNoSample());
        EXPECT_TRUE(g->lblFileName->text().isEmpty());
    }
}

// Channels left out at Program Checker's OK: the emptied window's legend is still the start's,
// every box enabled and none greyed, also once a comparison that stood then is let go (Tavo
// Clear). The boxes of the channels left out stayed disabled, X-v and Z-v among them.
TEST(GraphWindowModelChoice, ChannelsLeftOutByProgramCheckerLeaveTheStartsLegend) {
    const std::vector<int> leftOut[] = {{1}, {6, 7}, {0, 2, 4, 6}};
    for (bool comparison : {false, true})
        for (const std::vector<int>& boxes : leftOut) {
            SCOPED_TRACE(testing::Message() << (comparison ? "comparison, " : "") << "box "
                                            << boxes.front() << " of " << boxes.size());
            TestState t;
            auto g = startedWith(t, 0);
            open(t, *g, writeRunWithReadings(t));
            if (comparison) // a name on the Tavo panel makes a comparison stand
                t.s().Tavo.Labels.lblTavoFileName[1] = QStringLiteral("AB12_K42HXZ_Tavo.qpx");
            programChecker(t.s(), *g, 4, boxes);
            QApplication::processEvents();
            if (comparison)
                g->ssframeTavo->sscmdTavoClear->click();
            QApplication::processEvents();
            for (size_t k = 0; k < 10; ++k) {
                EXPECT_TRUE(g->graph->chkColor[k]->isEnabled()) << k;
                EXPECT_TRUE(g->graph->sscmdColor[k]->isEnabled()) << k;
                EXPECT_FALSE(g->graph->legendGreyed(int(k))) << k;
            }
        }
}

// The X-v and Z-v lines of the window Program Checker's OK empties are ticked as a start with the
// same settings ticks them, by the Tavo model chosen: a Tavo model without vibration leaves them
// unticked. The emptied window once ticked them whatever the Tavo model.
TEST(GraphWindowModelChoice, ProgramCheckerOkTicksTheVibrationLinesByTheTavoModel) {
    for (int tavoModel : {0, 1, 2}) {
        SCOPED_TRACE(kModel[tavoModel]);
        TestState t;
        auto g = startedWith(t, 0, tavoModel);
        programChecker(t.s(), *g, 4);
        QApplication::processEvents();
        TestState startState;
        auto start = startedWithSettings(startState, t.s().Options);
        QApplication::processEvents();
        const bool vibration = HasVibration(tavoModel);
        for (size_t k : {8u, 9u}) {
            EXPECT_EQ(start->graph->chkColor[k]->isChecked(), vibration) << k;
            EXPECT_EQ(g->graph->chkColor[k]->isChecked(), vibration) << k;
        }
    }
}
