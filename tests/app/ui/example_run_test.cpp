// The example runs in examples/, for trying the program without a checker: they are what the
// program's own data-file writer makes of a reflow run of a board on a K42HXZ (six thermocouples,
// X-v and Z-v) and of two runs of the Tavo fixture through the same oven; File Open of a fresh
// installation loads the board's whole, and the README's first hour compares them. After an
// intended change of the runs or of the writer, RURODERU_UPDATE_EXAMPLE=1
// ./build/tests/test_app_windows --gtest_filter=ExampleRun.* writes them again; with
// RURODERU_SCREENSHOT_DIR set, the first hour keeps pictures of the window there.

#include "analysis/ui/frmSpec.h"
#include "analysis/ui/pwi_panel.h"
#include "app/ui/frmGraph.h"
#include "graph/ui/graph_ui.h"
#include "model/app_state.h"
#include "model/device_models.h"
#include "model/profile_store.h"
#include "platform/ui/panel_widgets.h"
#include "platform/ui/picture_box.h"
#include "support/test_state.h"
#include "support/ui/printed_page.h"
#include "support/ui/pwi_checks.h"
#include "support/ui/tavo_picker.h"
#include "tavo/ui/frmTavoOptions.h"
#include "tavo/ui/simulation_view.h"
#include "tavo/ui/tavo_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kExample =
    QStringLiteral(RURODERU_SOURCE_DIR "/examples/EXAMPLE_K42HXZ_PCB_Ref_241215_1030.qpx");

constexpr double kInterval = 0.5; // s: sampling code 2
constexpr int kSamples = 720;     // a run of 6 minutes, stopped before its record of 1000 is full

// The board's temperature the oven aims at, in degrees at time t (s): a ramp, a soak, the
// reflow peak and the cooling. An oven that runs `hotter` reaches that many degrees more from the
// end of the soak on.
double ovenProfile(double t, double hotter = 0) {
    struct Point {
        double t, temp;
    };
    static const Point points[] = {{0, 25},    {60, 120},  {150, 175}, {200, 240},
                                   {215, 246}, {230, 236}, {330, 62},  {360, 48}};
    const double extra = hotter * std::clamp((t - 150) / 50, 0.0, 1.0);
    for (size_t i = 1; i < std::size(points); ++i)
        if (t <= points[i].t) {
            const Point& a = points[i - 1];
            const Point& b = points[i];
            return a.temp + (b.temp - a.temp) * (t - a.t) / (b.t - a.t) + extra;
        }
    return points[std::size(points) - 1].temp + extra;
}

// -1 .. 1 and back over each period.
double triangle(double t, double period) {
    const double phase = std::fmod(t, period) / period;
    return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
}

// How a run's thermocouples follow the oven: the lag of the first (s), how much each further one
// lags more, and how much less of the oven's rise each further one takes. A board heats slowly;
// the Tavo fixture, of little mass, follows the oven closely.
struct Heating {
    double lag, lagStep, shareStep;
};
constexpr Heating kBoard{3.0, 1.6, 0.012};
constexpr Heating kFixture{2.0, 0.8, 0.004};

// A K42HXZ run through the example oven, with its header: the checker's settings, the product
// texts and the oven's zones.
std::unique_ptr<ProfileSet> ovenRun(const Heating& h, double hotter, int maxIntTempX10,
                                    int batteryMilliVolt, const char* note) {
    auto set = std::make_unique<ProfileSet>();
    const DeviceModelInfo& model = DeviceModelTable(ModelK42HXZ);
    for (int c = 1; c <= 8; ++c) {
        ChannelRecord& r = (*set)[c];
        r.fillSamples(SampleNone);
        // Each thermocouple sits where it heats at its own pace: a lag and a share of the oven's
        // rise of its own.
        const double lag = h.lag + h.lagStep * (c - 1);
        const double share = 1.0 - h.shareStep * (c - 1);
        double temp = 25.0;
        for (int n = 1; n <= kSamples; ++n) {
            const double t = (n - 1) * kInterval;
            int16_t value = 0;
            if (c <= model.tempChannelCount) {
                temp += (25.0 + (ovenProfile(t, hotter) - 25.0) * share - temp) * kInterval / lag;
                value = int16_t(std::lround(temp * 10.0));
            } else {
                // The conveyor's vibration in 1/3000 g: a slow sway with the chain's beat on
                // it, each a triangle wave (no library function whose last bit could differ
                // between machines decides a sample).
                const double sway = c == 7 ? triangle(t, 7.5) : triangle(t + 1.0, 5.0);
                value = int16_t(std::lround(40.0 * sway + 12.0 * triangle(t, 1.5)));
            }
            r.Samples[n] = value;
        }
        r.SampleTimeIdx = 2;
        r.SampleCountIdx = 4;
        r.ChannelMask = QString::fromLatin1(model.mask);
        r.MaxIntTempX10 = int16_t(maxIntTempX10);
        r.BatteryMilliVolt = int16_t(batteryMilliVolt);
        r.Customer = QStringLiteral("EXAMPLE");
        r.JobNo = QStringLiteral("J-1024");
        r.BatchNo = QStringLiteral("B-07");
        r.MachineNo = QStringLiteral("Oven 2");
        r.LineSpeed = 80;
        r.LineLength = 3600; // mm, the zones together
        r.AddInform = QString::fromLatin1(note);
        r.ZoneCountMinus1 = 7;
        static const float setPoints[] = {150, 165, 175, 185, 195, 235, 260, 250};
        for (int z = 1; z <= 8; ++z) {
            r.ZoneUpperTemp[z] = setPoints[z - 1];
            r.ZoneLowerTemp[z] = setPoints[z - 1];
            r.ZoneLength[z] = 450; // mm
        }
        r.SolderType = QStringLiteral("SAC305");
    }
    return set;
}

// The example runs: the board's, then the Tavo fixture's through the same oven that day (the
// reference Tavo run) and the next day, when the oven ran 4 degrees hotter (the current one).
struct Example {
    const char* name;
    std::function<std::unique_ptr<ProfileSet>()> run;
};
const Example kExamples[] = {
    {"EXAMPLE_K42HXZ_PCB_Ref_241215_1030.qpx",
     [] {
         return ovenRun(kBoard, 0, 412, 3620,
                        "An example run for trying the program without a checker.");
     }},
    {"EXAMPLE_K42HXZ_Tavo_241215_1045.qpx",
     [] {
         return ovenRun(kFixture, 0, 380, 3610,
                        "The Tavo fixture through the example oven: the reference run.");
     }},
    {"EXAMPLE_K42HXZ_Tavo_241216_0900.qpx",
     [] {
         return ovenRun(kFixture, 4, 385, 3600,
                        "The Tavo fixture a day later, the oven 4 'C hotter: the current run.");
     }},
};

QString examplePath(const char* name) {
    return QStringLiteral(RURODERU_SOURCE_DIR "/examples/") + QString::fromLatin1(name);
}

QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ExampleRun, IsWhatTheProgramsWriterMakesOfTheRun) {
    TestState t;
    for (const Example& e : kExamples) {
        SCOPED_TRACE(e.name);
        const QString written = t.path(QString::fromLatin1(e.name));
        ASSERT_TRUE(WriteProfileDataFile(written, *e.run(), 8).ok);
        if (qEnvironmentVariableIntValue("RURODERU_UPDATE_EXAMPLE") == 1) {
            QFile::remove(examplePath(e.name));
            ASSERT_TRUE(QFile::copy(written, examplePath(e.name)));
        }
        const QByteArray example = contentOf(examplePath(e.name));
        EXPECT_EQ(example.size(), 8 * ChannelRecord::RecordSize);
        EXPECT_TRUE(example == contentOf(written))
            << "examples/ no longer holds what the writer makes of the run";
    }
}

// A newcomer's first File Open: the settings of a fresh installation (the K42HXZ chosen) read
// the whole run, with no message, and the window names the file and shows the run's product.
TEST(ExampleRun, OpensWholeInAFreshInstallation) {
    TestState t;
    auto g = std::make_unique<frmGraph>(t.s());
    g->Timer1.stop();
    g->Timer2_Timer();
    t.dialogs->clear();
    t.dialogs->answerFile(kExample);
    g->mnuFileOpen_Click();
    EXPECT_TRUE(t.dialogs->messages().empty());
    EXPECT_EQ(t.s().SlotFileName[1], kExample);
    EXPECT_EQ(t.s().SlotFileRecords, 8);
    EXPECT_TRUE(g->lblFileName->text().contains(QFileInfo(kExample).fileName()));
    const ChannelRecord& first = t.s().Store.at(1, 1);
    EXPECT_EQ(first.Customer.text().trimmed(), "EXAMPLE");
    EXPECT_EQ(first.Samples[kSamples + 1], SampleNone);
    // The hottest thermocouple peaks in the reflow range, as a real run would.
    int peak = 0;
    for (int n = 1; n <= kSamples; ++n)
        peak = std::max<int>(peak, first.Samples[n]);
    EXPECT_GT(peak, 2300);
    EXPECT_LT(peak, 2500);
}

namespace {

// Types into a box as a user does: all of it selected, the new text typed over it.
void type(QLineEdit* box, const char* text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(text));
}

// With RURODERU_SCREENSHOT_DIR set, the window as the user sees it is kept there for a look.
void keepPicture(QWidget& w, const char* name) {
    const QString dir = qEnvironmentVariable("RURODERU_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().toImage().save(QDir(dir).filePath(QString::fromLatin1(name) + ".png")));
}

template <class W> W* shownWindow(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(name))
            return qobject_cast<W*>(w);
    return nullptr;
}

// The README's first hour in a fresh installation, step by step as the README says it, each
// step checking what it shows: the examples copied to a folder of the user's own, one opened, the
// paste's PWI limits and the Tavo limits set, the Tavo comparison of the examples and its
// prediction, the PWI of the reference board. Nothing asks or refuses anything on the way, and
// every verdict is shown. Tests that go on from where the hour leaves the window take the steps
// too.
class FirstHour {
  public:
    FirstHour() {
        EXPECT_TRUE(QDir().mkpath(own));
        for (const Example& e : kExamples)
            EXPECT_TRUE(QFile::copy(examplePath(e.name), QDir(own).filePath(e.name)));
        g = std::make_unique<frmGraph>(t.s());
        g->Timer1.stop();
        g->Timer2_Timer();
        g->showMaximized();
        t.dialogs->clear();
    }

    // Steps 1 and 2: the program opens in the Tavo PWI view, which says where the paste's limits
    // are set; File > Open, the board's example run.
    void opensTheBoard() {
        EXPECT_TRUE(g->OptPWI->isChecked());
        keepPicture(*g, "first-hour-0-fresh");
        EXPECT_TRUE(g->ssframePWI->title().endsWith(QStringLiteral(
            "Solder paste #1 has no limits yet: set in Full Tavo \u203A PWI Options")));
        t.dialogs->answerFile(QDir(own).filePath(kExamples[0].name));
        g->mnuFileOpen_Click();
        EXPECT_TRUE(t.s().ProfileLoaded);
        keepPicture(*g, "first-hour-1-opened");
    }

    // Step 3: Full Tavo, PWI Options: paste #1's limits, OK.
    void setsPwiLimits() {
        g->OptTavo->click();
        g->ssframeTavo->sscmdPWIOptions->click();
        auto* spec = shownWindow<frmSpec>("frmSpec");
        ASSERT_NE(spec, nullptr);
        type(spec->txtSolderPasteName, "SAC305");
        type(spec->txtMaxRisingLow, "0");
        type(spec->txtMaxRisingHigh, "3");
        type(spec->txtMaxFallingLow, "-3");
        type(spec->txtMaxFallingHigh, "0");
        type(spec->txtTempA[1], "150"); // T2 (Preheat 1)
        type(spec->txtTempB[1], "200");
        type(spec->txtTimeLengthA[1], "40");
        type(spec->txtTimeLengthB[1], "100");
        type(spec->txtTempA[3], "217"); // T4 (Caldro)
        type(spec->txtTimeLengthA[3], "30");
        type(spec->txtTimeLengthB[3], "90");
        type(spec->txtTempA[5], "225"); // T6 (Peak Temp)
        type(spec->txtTempB[5], "255");
        type(spec->txtMaxPWI, "100");
        keepPicture(*spec, "first-hour-2-pwi-options");
        spec->sscmdEnter->click();
        EXPECT_FALSE(spec->isVisible());
        EXPECT_EQ(g->ssframePWI->title(), "Tavo PWI");
    }

    // Step 4: Tavo Options: the High-Low tolerances and the vibration limits, OK.
    void setsTavoLimits() {
        g->ssframeTavo->SSCommand12->click();
        auto* tavo = shownWindow<frmTavoOptions>("frmTavoOptions");
        ASSERT_NE(tavo, nullptr);
        type(tavo->txtTolBeforePT, "10");
        type(tavo->txtTolPT, "5");
        type(tavo->txtTolAfterPT, "10");
        type(tavo->txtXvLimit, "0.5");
        type(tavo->txtZvLimit, "0.5");
        keepPicture(*tavo, "first-hour-3-tavo-options");
        tavo->sscmdEnter->click();
        EXPECT_FALSE(tavo->isVisible());
        EXPECT_EQ(g->ssframeTavo->title(), "Full Tavo");
    }

    // Step 5: PWI ticked; steps 1 to 3, each file double-clicked in its window; Display All
    // Graph.
    void comparesTheTavoRuns() {
        g->ssframeTavo->chkTavoPWI->setChecked(true);
        NextTavoPickerTakes(t, kExamples[0].name);
        g->ssframeTavo->sscmdLoadPCB->click();
        NextTavoPickerTakes(t, kExamples[1].name);
        g->ssframeTavo->sscmdConvRefTolGraph->click();
        NextTavoPickerTakes(t, kExamples[2].name);
        g->ssframeTavo->sscmdConvCurTargetGraph->click();
        const auto& names = g->ssframeTavo->lblTavoFileName;
        EXPECT_EQ(names[0]->text(), kExamples[0].name);
        EXPECT_EQ(names[1]->text(), kExamples[1].name);
        EXPECT_EQ(names[2]->text(), kExamples[2].name);
        g->ssframeTavo->sscmdDispAllGraph->click();
        keepPicture(*g, "first-hour-4-display-all");
        EXPECT_EQ(g->ssframeTavo->lblTavoTotalOKNG->text(), "OK");
        EXPECT_EQ(g->ssframeTavo->lblTavoVibOKNG->text(), "OK");
    }

    // Step 6: step 4 of the comparison, the predicted board, written beside the examples, and
    // its PWI.
    void predictsTheBoard() {
        g->ssframeTavo->sscmdTarget2PCB->click();
        keepPicture(*g, "first-hour-5-predicted");
        const auto& names = g->ssframeTavo->lblTavoFileName;
        EXPECT_TRUE(names[3]->text().startsWith(QStringLiteral("EXAMPLE_K42HXZ_PCB_")));
        EXPECT_TRUE(QFileInfo::exists(QDir(own).filePath(names[3]->text())));
        EXPECT_FALSE(g->ssframeTavo->lblTavoMaxPWI->text().isEmpty());
        EXPECT_EQ(g->ssframeTavo->lblTavoPWIOKNG->text(), "OK");
    }

    // Step 7: Tavo PWI: the reference board's grid, under the paste's limits; "Cur PCB" beside
    // it, the predicted board's.
    void showsTheTavoPwi() {
        g->OptPWI->click();
        keepPicture(*g, "first-hour-6-tavo-pwi");
        const QStringList refPcb = peakPwi();
        EXPECT_FALSE(refPcb.contains(QString())) << refPcb.join(u' ').toStdString();
        g->ssframePWI->OptPWIRef[1]->click();
        EXPECT_FALSE(peakPwi().contains(QString()));
        EXPECT_NE(peakPwi(), refPcb);
    }

    // The whole hour.
    void walk() {
        opensTheBoard();
        setsPwiLimits();
        setsTavoLimits();
        comparesTheTavoRuns();
        predictsTheBoard();
        showsTheTavoPwi();
    }

    TestState t;
    const QString own = t.path(QStringLiteral("tavo-examples"));
    std::unique_ptr<frmGraph> g;

  private:
    // The peak column's PWI figures of the six channels of the board.
    QStringList peakPwi() const {
        QStringList column;
        for (int ch = 1; ch <= 6; ++ch)
            column << g->ssframePWI->pwiLabel(PwiItemPeak, ch)->text();
        return column;
    }
};

} // namespace

TEST(ExampleRun, TheReadmesFirstHourWorksAsWritten) {
    FirstHour hour;
    hour.walk();
    EXPECT_TRUE(hour.t.dialogs->messages().empty())
        << hour.t.dialogs->messages()[0].text.toStdString();
}

namespace {

// What the window shows and the page prints of the PWI, each against the rows shown.
void expectPwiOfRowsShown(FirstHour& hour, const char* at) {
    SCOPED_TRACE(at);
    const QStringList shown = ShownPwiFaults(*hour.g, hour.t.s());
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    const QStringList printed = PrintedPwiFaults(*PrintedPage(*hour.g, hour.t.s()));
    EXPECT_TRUE(printed.isEmpty()) << printed.join(u'\n').toStdString();
}

} // namespace

// After the first hour, another Ref PCB model chosen in the Tavo PWI view shows the stored grids
// as a start with that model shows them: the rows of the channels it has, and Max PWI, its
// verdict, the marked cell and the spread line of those rows, on the panel and on the page, at
// once for the grid shown and for the other grid when it is chosen. K44HXZ once left "Max PWI :
// 78 % OK" (S6's figure) over a table of S1..S4 whose largest was 42, marked the hidden row S6
// green, and kept the Cur PCB grid's six-row spreads until Ref and Cur were clicked again.
TEST(ExampleRun, ARefPcbModelChosenAfterTheFirstHourShowsThePwiOfItsChannels) {
    struct Case {
        const char* name;
        std::vector<int> chosen; // the models chosen, in turn
        int rows;                // the rows the grids show then
    };
    const Case cases[] = {
        {"K42HXZ again", {ModelK42HXZ}, 6},
        {"K44HXZ", {ModelK44HXZ}, 4},
        {"K48HX", {ModelK48HX}, 6},
        {"K42", {ModelK42}, 6},
        {"K44HXZ, then K42HXZ", {ModelK44HXZ, ModelK42HXZ}, 6},
    };
    for (const Case& c : cases) {
        for (int shownFirst : {PwiRecRefPcb, PwiRecCurPcb}) {
            SCOPED_TRACE(std::string(c.name) +
                         (shownFirst == PwiRecRefPcb ? ", Ref PCB shown" : ", Cur PCB shown"));
            FirstHour hour;
            hour.walk();
            hour.g->ssframePWI->OptPWIRef[size_t(shownFirst)]->click();
            for (int model : c.chosen)
                hour.g->OptPCBProfile[size_t(model)]->click();
            const PwiPanel& grid = *hour.g->ssframePWI;
            for (int ch = 1; ch <= 8; ++ch)
                EXPECT_EQ(grid.valueLabel(PwiItemPeak, ch)->text().isEmpty(), ch > c.rows) << ch;
            expectPwiOfRowsShown(hour, "the grid shown as the model is chosen");
            const int other = shownFirst == PwiRecRefPcb ? PwiRecCurPcb : PwiRecRefPcb;
            hour.g->ssframePWI->OptPWIRef[size_t(other)]->click();
            expectPwiOfRowsShown(hour, "the other grid chosen");
            EXPECT_TRUE(hour.t.dialogs->messages().empty());
        }
    }
}

// The Simulation view's grids, the baseline board's (OrigPCB) and the simulated one's (SimPCB),
// follow a Ref PCB model chosen as the Tavo PWI view's do: the rows of its channels, and the
// verdict, mark and spreads of those rows.
TEST(ExampleRun, ARefPcbModelChosenInTheSimulationViewShowsThePwiOfItsChannels) {
    FirstHour hour;
    hour.opensTheBoard();
    hour.setsPwiLimits();
    hour.g->ssframeTavo->chkTavoPWI->setChecked(true);
    hour.g->OptSimulation->click();
    auto& sim = *hour.g->ssframeSimulation;
    NextTavoPickerTakes(hour.t, kExamples[0].name);
    sim.sscmdLoadOrigPCB->click();
    sim.cboCVDelta->setCurrentIndex(40);
    sim.sscmdDispSimGraph->click();
    ASSERT_TRUE(hour.g->ssframePWI->OptPWIRef[PwiRecSimPcb]->isChecked());
    ASSERT_FALSE(hour.g->ssframePWI->valueLabel(PwiItemPeak, 6)->text().isEmpty());

    hour.g->OptPCBProfile[ModelK44HXZ]->click();
    for (int index : {PwiRecSimPcb, PwiRecOrigPcb}) {
        SCOPED_TRACE(index);
        if (index == PwiRecOrigPcb)
            hour.g->ssframePWI->OptPWIRef[size_t(index)]->click();
        EXPECT_EQ(hour.g->ssframePWI->valueLabel(PwiItemPeak, 5)->text(), "");
        EXPECT_FALSE(hour.g->ssframePWI->valueLabel(PwiItemPeak, 4)->text().isEmpty());
        const QStringList faults = ShownPwiFaults(*hour.g, hour.t.s());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

// A checker model chosen after the first hour leaves nothing judged or read by the channels of
// the model before: the judgement's verdicts go until Display All Graph judges again with the
// model chosen (the Full Tavo page once printed a Graph OK/NG judged over S5 and S6 under a table
// of S1..S4), a Tavo model takes the maxima its channels were read by, and the Time Analysis
// readouts at the cursors keep the rows of the channels the model has.
TEST(ExampleRun, AModelChosenAfterTheFirstHourKeepsNothingJudgedOrReadByTheModelBefore) {
    struct Case {
        const char* name;
        bool tavo; // the Tavo model, else the Ref PCB model
        int model;
        int rows; // the readout rows
    };
    const Case cases[] = {{"Ref PCB K44HXZ", false, ModelK44HXZ, 4},
                          {"Ref PCB K42", false, ModelK42, 6},
                          {"Tavo K48HX", true, ModelK48HX, 6},
                          {"Tavo K44HXZ", true, ModelK44HXZ, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirstHour hour;
        hour.walk();
        frmGraph& g = *hour.g;
        auto& tavo = *g.ssframeTavo;
        g.OptTavo->click();
        tavo.sscmdDispAllGraph->click();
        ASSERT_EQ(tavo.lblTavoTotalOKNG->text(), "OK");
        ASSERT_FALSE(tavo.lblMaxTempTarg[8]->text().isEmpty());
        // Display All Graph starts the cursors afresh: t1 placed in the middle of the picture.
        g.OptCursorInform->click();
        const PictureBox& pic = *g.graph->picGraph;
        g.graph->picGraph_MouseMove(0, 0, pic.ScaleWidth() / 2, pic.ScaleHeight() / 2);
        g.graph->picGraph_MouseDown(1, 0, pic.ScaleWidth() / 2, pic.ScaleHeight() / 2);
        ASSERT_FALSE(g.graph->lblTTemp[0][5]->text().isEmpty());

        (c.tavo ? g.OptTavoProfile[size_t(c.model)] : g.OptPCBProfile[size_t(c.model)])->click();
        for (QLabel* l : tavo.lblTavoOKNG)
            EXPECT_EQ(l->text(), "");
        for (QLabel* l : {tavo.lblTavoTotalOKNG, tavo.lblTavoVibOKNG, tavo.lblGraphOKNG})
            EXPECT_EQ(l->text(), "") << l->objectName().toStdString();
        for (size_t k : {size_t(0), size_t(5), size_t(8), size_t(9)})
            EXPECT_EQ(tavo.lblMaxTempTarg[k]->text().isEmpty(), c.tavo) << k;
        for (int ch = 1; ch <= 8; ++ch)
            EXPECT_EQ(g.graph->lblTTemp[0][size_t(ch - 1)]->text().isEmpty(), ch > c.rows) << ch;
        const auto page = PrintedPage(g, hour.t.s());
        const auto texts = page->texts();
        for (const report::PageItem& verdict : texts) {
            if (verdict.text != QStringLiteral("  Graph OK/NG : "))
                continue;
            for (const report::PageItem& t : texts) {
                EXPECT_FALSE(t.y1 == verdict.y1 && t.x1 > verdict.x1 && !t.text.isEmpty())
                    << t.text.toStdString();
            }
        }

        // Display All Graph judges with the model chosen.
        tavo.sscmdDispAllGraph->click();
        EXPECT_FALSE(tavo.lblTavoTotalOKNG->text().isEmpty());
    }
}

// A model of fewer channels chosen after the first hour empties the readout rows it has not; the
// model of the board chosen again reads them at the cursors that stand, as a click there reads
// them, temperatures and slopes. The rows S5 and S6 once stayed empty beside their curves, on the
// window and on the page, until the cursors were placed again.
TEST(ExampleRun, AModelOfMoreChannelsChosenAgainReadsItsRowsAtTheStandingCursors) {
    FirstHour hour;
    hour.walk();
    frmGraph& g = *hour.g;
    g.OptCursorInform->click();
    const PictureBox& pic = *g.graph->picGraph;
    for (double share : {0.4, 0.5}) {
        g.graph->picGraph_MouseMove(0, 0, pic.ScaleWidth() * share, pic.ScaleHeight() / 2);
        g.graph->picGraph_MouseDown(1, 0, pic.ScaleWidth() * share, pic.ScaleHeight() / 2);
    }
    auto readouts = [&g] {
        QStringList texts;
        for (int ch = 1; ch <= 8; ++ch)
            texts << g.graph->lblTTemp[0][size_t(ch - 1)]->text()
                  << g.graph->lblTTemp[1][size_t(ch - 1)]->text()
                  << g.graph->lblTSlope[0][size_t(ch - 1)]->text();
        return texts;
    };
    const QStringList placed = readouts();
    for (int i = 0; i < 6 * 3; ++i)
        ASSERT_FALSE(placed[i].isEmpty()) << i;

    g.OptPCBProfile[ModelK44HXZ]->click();
    EXPECT_EQ(readouts().mid(0, 4 * 3), placed.mid(0, 4 * 3));
    for (const QString& text : readouts().mid(4 * 3))
        EXPECT_TRUE(text.isEmpty());
    g.OptPCBProfile[ModelK42HXZ]->click();
    EXPECT_EQ(readouts(), placed);
    // The page prints the rows read.
    PrintedPage(g, hour.t.s());
    const GraphReadouts& printed = hour.t.s().Graph.Readouts;
    for (int ch = 1; ch <= 6; ++ch) {
        EXPECT_EQ(printed.CursorTemp[1][size_t(ch - 1)], placed[(ch - 1) * 3 + 1]) << ch;
        EXPECT_EQ(printed.CursorSlope[0][size_t(ch - 1)], placed[(ch - 1) * 3 + 2]) << ch;
    }
}

namespace {

// Tavo Options: the Tavo start temperature typed, OK.
void setTavoStartTemp(FirstHour& hour, const char* temp) {
    hour.g->OptTavo->click();
    hour.g->ssframeTavo->SSCommand12->click();
    auto* tavo = shownWindow<frmTavoOptions>("frmTavoOptions");
    ASSERT_NE(tavo, nullptr);
    type(tavo->txtTimeBeforePT, temp);
    tavo->sscmdEnter->click();
}

} // namespace

// A Tavo start temperature the board's channels are not all at before its peak (220 s) starts no
// window: the rule cuts the Ref PCB run from its first sample, as at 0 'C, and the user hears so,
// with the channels that never reach it there; 227 'C, which they all reach 3.5 s before the
// peak, is refused as too short a window. Taken in Tavo Options after the comparison, or before
// step 1. 240 'C (S3 to S6 are below it until after the peak) was once taken without a word and
// cut nothing.
TEST(ExampleRun, ATavoStartTemperatureTheBoardDoesNotReachBeforeItsPeakIsSaid) {
    const QString board = QString::fromLatin1(kExamples[0].name);
    const QString notReached =
        QStringLiteral("S3, S4, S5 and S6 do not reach the Tavo start temperature of 240 'C before "
                       "its peak (220 s): the window starts at the run's first sample, 219.5 s "
                       "before the peak.");
    struct Case {
        const char* temp;
        bool beforeStep1;
        QString said;
        bool refused;
    };
    const Case cases[] = {
        {"240", false,
         QStringLiteral("At Tavo Start Temp 240 'C and Tavo End Temp 0 'C, without Bond, the sets "
                        "stand as they were cut.\n") +
             board + QStringLiteral(" (step 1): ") + notReached,
         false},
        {"240", true, board + u'\n' + notReached, false},
        {"227", false, QStringLiteral("P.T Time Has Some Problems !\n") + board, true},
        {"227", true, QStringLiteral("P.T Time Has Some Problems !\n") + board, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.temp) + (c.beforeStep1 ? " before step 1" : " after step 4"));
        FirstHour hour;
        const auto& names = hour.g->ssframeTavo->lblTavoFileName;
        if (c.beforeStep1) {
            hour.opensTheBoard();
            hour.setsPwiLimits();
            hour.setsTavoLimits();
            setTavoStartTemp(hour, c.temp);
            hour.t.dialogs->clear();
            NextTavoPickerTakes(hour.t, kExamples[0].name);
            hour.g->ssframeTavo->sscmdLoadPCB->click();
        } else {
            hour.walk();
            hour.t.dialogs->clear();
            setTavoStartTemp(hour, c.temp);
        }
        const auto& said = hour.t.dialogs->messages();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_TRUE(said[0].text.startsWith(c.said)) << said[0].text.toStdString();
        EXPECT_EQ(names[0]->text().isEmpty(), c.refused);
        if (!c.refused) {
            EXPECT_EQ(hour.t.s().Tavo.Labels.lblTimeBeforePT, "219.5");
        }
    }
}
