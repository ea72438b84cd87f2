// The checker model chosen while a file is shown: the window and the page present the file as a
// program started with that model presents it once it has opened the file, whatever model the
// file was read with before.

#include "analysis/ui/temp_zone_panel.h"
#include "app/ui/frmGraph.h"
#include "graph/ui/frmColor.h"
#include "graph/ui/graph_ui.h"
#include "model/device_models.h"
#include "model/settings_header.h"
#include "report/print_page.h"
#include "report/report_sections.h"
#include "support/reflow_run.h"
#include "support/test_state.h"
#include "support/ui/shown_controls.h"
#include "tavo/ui/frmTavoFileLoad.h"
#include "tavo/ui/simulation_view.h"
#include "tavo/ui/tavo_panel.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const char* const kModel[] = {"K42HXZ", "K44HXZ", "K48HX", "K42"};

// A graph window started with `model` chosen (its options.cfg says so), shown at one size, at
// one time.
std::unique_ptr<frmGraph> startedWith(TestState& t, int model) {
    OptionsRecord o;
    ApplyFailureDefaults(o);
    o.PcbModel = int16_t(model);
    o.DataDir = t.dir.path(); // where the file pickers look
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

// What the window shows and the page prints.
struct Sight {
    ShownControls window;
    QStringList page;
};
Sight sightOf(frmGraph& g, AppState& s) {
    g.KeepShownTexts();
    report::RecordingPage page;
    report::PrintRuroderUeport(page, s, report::TavoPanelTextsOf(s));
    report::PrintProfileCurves(page, s);
    Sight out{ShownControlsOf(g), {}};
    for (const report::PageItem& t : page.texts())
        out.page << QStringLiteral("%1 at %2, %3")
                        .arg(t.text)
                        .arg(std::lround(t.x1))
                        .arg(std::lround(t.y1));
    return out;
}

// The window and the page agree with a fresh start's but for the mouse's read-outs.
void expectSameSight(const Sight& walked, const Sight& fresh) {
    static const QRegularExpression mouse(QStringLiteral("(^|/)lbl(Sec|Temp)$"));
    const QStringList differ = ShownDifferences(
        walked.window, fresh.window, [](const QString& c) { return mouse.match(c).hasMatch(); });
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QStringLiteral("\n")).toStdString();
    for (qsizetype i = 0; i < std::max(walked.page.size(), fresh.page.size()); ++i)
        if (walked.page.value(i) != fresh.page.value(i)) {
            ADD_FAILURE() << "the page prints \"" << walked.page.value(i).toStdString()
                          << "\" where a fresh start's prints \""
                          << fresh.page.value(i).toStdString() << "\"";
            return;
        }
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
        g->OptSimulation->click();
        t.dialogs->answerModal([](QDialog& d) {
            auto& picker = dynamic_cast<frmTavoFileLoad&>(d);
            picker.File1->setCurrentRow(0);
            picker.sscmdFileLoad_Click();
            return picker.result();
        });
        g->ssframeSimulation->sscmdLoadOrigPCB->click();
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
