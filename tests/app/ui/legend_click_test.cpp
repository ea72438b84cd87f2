// A click on a legend box shows or hides that line at once: on the screen, on the printed page
// and in the Save Graph bitmap, in every view and zoom, over the comparison sets too, and the
// view stays as the user left it. The page never draws a line its legend does not name. Clicks
// once only set the show flags: the picture and the page kept drawing the line until a redraw,
// while the page's legend already left it out.

#include "analysis/ui/temp_zone_panel.h"
#include "app/ui/frmGraph.h"
#include "graph/ui/frmColor.h"
#include "graph/ui/graph_ui.h"
#include "model/app_state.h"
#include "model/profile_store.h"
#include "platform/ui/picture_box.h"
#include "report/print_page.h"
#include "support/test_state.h"
#include "support/ui/comparison_window.h"
#include "support/ui/curve_colours.h"
#include "support/ui/printed_page.h"
#include "support/ui/started_graph.h"
#include "support/ui/tavo_picker.h"
#include "tavo/ui/tavo_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

QString example(const char* name) {
    return QStringLiteral(RURODERU_SOURCE_DIR "/examples/") + QString::fromLatin1(name);
}
const char* const kBoard = "EXAMPLE_K42HXZ_PCB_Ref_241215_1030.qpx";
const char* const kRefTavo = "EXAMPLE_K42HXZ_Tavo_241215_1045.qpx";
const char* const kCurTavo = "EXAMPLE_K42HXZ_Tavo_241216_0900.qpx";

constexpr int S2 = 2, Xv = 9, Zv = 10;

enum class View { TimeAnalysis, FullTavo, TavoPwi, TempZone, Simulation };
enum class Zoom { Whole, ZoomedIn, TypedWindow };
// The sets shown: the board alone, the Cur Tavo example over it (the comparison window's File2),
// or the combined Tavo view of the examples' comparison ("Display All Graph").
enum class Sets { Board, CurTavoOverBoard, CombinedTavo };

std::string nameOf(View v) {
    static const char* names[] = {"Time Anaysis", "Full Tavo", "Tavo PWI", "Temp Zone",
                                  "Simulation"};
    return names[int(v)];
}
std::string nameOf(Zoom z) {
    static const char* names[] = {"whole profile", "zoomed in", "typed window"};
    return names[int(z)];
}
std::string nameOf(Sets s) {
    static const char* names[] = {"the board alone", "Cur Tavo over the board",
                                  "the combined Tavo view"};
    return names[int(s)];
}

// What the user left the view as: its window, zoom, cursor lines and their readouts.
struct ViewKept {
    float start = 0, end = 0, min = 0, max = 0;
    int zoomLevel = 0;
    std::array<float, 7> cursorTime{};
    std::array<bool, 7> cursorPlaced{};
    QStringList readouts;
    bool operator==(const ViewKept&) const = default;
};

// An output of the lines drawn: which (row, line) it draws.
struct Output {
    const char* name;
    std::function<std::set<RowLine>()> lines;
};

// The graph window with the example board opened, every curve line in a colour of its own.
class BoardWindow {
  public:
    TestState t;
    AppState& s = t.s();
    std::unique_ptr<frmGraph> g = StartedGraphWindow(t);

    BoardWindow() {
        ColoursOfTheirOwn(s);
        s.Options.PrintWhiteBlack = 0; // the page in colour: its curves say their set and line
        t.dialogs->answerFile(example(kBoard));
        g->mnuFileOpen_Click();
        EXPECT_TRUE(s.ProfileLoaded);
    }

    void choose(View v) {
        QRadioButton* const options[] = {g->OptCursorInform, g->OptTavo, g->OptPWI, g->OptTempZone,
                                         g->OptSimulation};
        options[int(v)]->click();
    }

    // The examples' Tavo comparison, steps 1 to 3, and "Display All Graph" of every set.
    void showCombinedTavoView() {
        s.Options.DataDir = QStringLiteral(RURODERU_SOURCE_DIR "/examples");
        tavo::TavoPanel& p = *g->ssframeTavo;
        NextTavoPickerTakes(t, kBoard);
        p.sscmdLoadPCB->click();
        NextTavoPickerTakes(t, kRefTavo);
        p.sscmdConvRefTolGraph->click();
        NextTavoPickerTakes(t, kCurTavo);
        p.sscmdConvCurTargetGraph->click();
        for (QCheckBox* b : {p.chkRefGraph, p.chkTargetGraph, p.chkTolGraph, p.chkRefPCB,
                             p.chkTargetPCB, p.chkTolPCB})
            b->setChecked(b == p.chkRefGraph || b == p.chkTargetGraph || b == p.chkTargetPCB);
        p.sscmdDispAllGraph->click();
        ASSERT_TRUE(s.Graph.Drawn.combined);
    }

    void show(Sets sets) {
        if (sets == Sets::CurTavoOverBoard) {
            TakeAsFile2(t, *g->graph, example(kCurTavo));
            ASSERT_NE(s.Graph.Drawn.set(SlotCurTavo), nullptr);
        } else if (sets == Sets::CombinedTavo) {
            showCombinedTavoView();
        }
    }

    // x and y on the picture of a point at fractions of the plot's width and height.
    double xAt(double f) const {
        const PictureBox& pic = *g->graph->picGraph;
        return pic.ScaleWidth() * 40 / 1040 + f * pic.ScaleWidth() * 1000 / 1040;
    }
    double yAt(double f) const { return g->graph->picGraph->ScaleHeight() * f; }

    // Cursor lines t1 and t2 placed by clicks on the plot.
    void placeCursors() {
        g->graph->mnuViewCursorOn();
        g->graph->picGraph_MouseDown(1, 0, xAt(0.35), yAt(0.5));
        g->graph->picGraph_MouseDown(1, 0, xAt(0.6), yAt(0.5));
        ASSERT_TRUE(s.Graph.CursorPlaced[2]);
    }

    void zoom(Zoom z) {
        switch (z) {
        case Zoom::Whole:
            placeCursors();
            break;
        case Zoom::ZoomedIn:
            placeCursors();
            g->mnuViewZoomIn->trigger();
            g->graph->picGraph_MouseDown(1, 0, xAt(0.45), yAt(0.4));
            ASSERT_EQ(s.Graph.ZoomLevel, 1);
            break;
        case Zoom::TypedWindow:
            g->graph->txtSecStart->setText(QStringLiteral("60"));
            g->graph->txtSecEnd->setText(QStringLiteral("260"));
            g->graph->txtTempStart->setText(QStringLiteral("20"));
            g->graph->txtTempEnd->setText(QStringLiteral("250"));
            g->graph->sscmdReDisplay->click();
            ASSERT_EQ(s.Graph.ViewTimeStart, 60.0f);
            placeCursors();
            break;
        }
    }

    ViewKept viewKept() const {
        const GraphState& gs = s.Graph;
        ViewKept v;
        v.start = gs.ViewTimeStart;
        v.end = gs.ViewTimeEnd;
        v.min = gs.ViewTempMin;
        v.max = gs.ViewTempMax;
        v.zoomLevel = gs.ZoomLevel;
        for (int k = 1; k <= 6; ++k) {
            v.cursorTime[size_t(k)] = gs.CursorTime[k];
            v.cursorPlaced[size_t(k)] = gs.CursorPlaced[k];
        }
        for (QLabel* l : g->graph->lblTTime)
            v.readouts << l->text();
        for (const auto& column : g->graph->lblTTemp)
            for (QLabel* l : column)
                v.readouts << l->text();
        return v;
    }

    QStringList maxima() const {
        QStringList m;
        for (size_t k = 0; k < 10; ++k)
            m << g->graph->lblMaxTemp[k]->text() + u' ' + g->graph->lblMaxSec[k]->text();
        return m;
    }

    std::set<RowLine> screenLines() const {
        return PictureCurveLines(g->graph->picGraph->image(), s);
    }

    std::set<RowLine> bitmapLines() {
        const QString path = t.path(QStringLiteral("graph.bmp"));
        QFile::remove(path);
        t.dialogs->answerFile(path);
        g->mnuFileSaveGraph->trigger();
        QImage saved;
        EXPECT_TRUE(saved.load(path, "BMP"));
        return PictureCurveLines(saved, s);
    }

    // The page's curves; a curve its legend leaves out fails the test.
    std::set<RowLine> pageLines() {
        const auto page = PrintedPage(*g, s);
        EXPECT_EQ(CurvesTheLegendLeavesOut(*page, s), std::set<RowLine>{})
            << "the page draws lines its legend does not name";
        return PageCurveLines(*page, s);
    }

    std::vector<Output> outputs(View v) {
        std::vector<Output> o{{"the screen", [this] { return screenLines(); }},
                              {"the Save Graph bitmap", [this] { return bitmapLines(); }}};
        // The Simulation view is not printed.
        if (v != View::Simulation)
            o.push_back({"the printed page", [this] { return pageLines(); }});
        return o;
    }

    void click(int line) { g->graph->chkColor[size_t(line - 1)]->click(); }
};

bool onLines(const std::set<RowLine>& drawn, const std::set<int>& lines) {
    for (const RowLine& rl : drawn)
        if (lines.count(rl.second))
            return true;
    return false;
}

std::string listed(const std::set<RowLine>& drawn) {
    std::string r;
    for (const auto& [row, line] : drawn)
        r += " (" + std::to_string(row) + "," + std::to_string(line) + ")";
    return r;
}

} // namespace

// The run: the example board in the Temp Zone view, S2 unticked, printed: the page's
// legend, its "Channels:" line and its curves leave S2 out, and so does the screen, at once.
// With Cur Tavo over the board, X-v and Z-v unticked leave both files' ripples off the page.
TEST(LegendClick, UntickedS2InTheTempZoneViewIsNeitherPrintedNorShown) {
    BoardWindow w;
    AppState& s = w.s;
    w.choose(View::TempZone);
    ASSERT_TRUE(w.screenLines().count({1, S2}));
    w.click(S2);
    EXPECT_FALSE(w.g->graph->chkColor[1]->isChecked());
    EXPECT_FALSE(w.screenLines().count({1, S2}));
    const auto page = PrintedPage(*w.g, s);
    EXPECT_FALSE(PageCurveLines(*page, s).count({1, S2}));
    EXPECT_EQ(CurvesTheLegendLeavesOut(*page, s), std::set<RowLine>{});
    // The header's "Channels:" line, every text on its height.
    const auto texts = page->texts();
    const auto channels = std::find_if(texts.begin(), texts.end(), [](const report::PageItem& i) {
        return i.text.contains(QStringLiteral("Channels:"));
    });
    ASSERT_NE(channels, texts.end());
    QString line;
    for (const report::PageItem& i : texts)
        if (i.y1 == channels->y1)
            line += i.text + u' ';
    EXPECT_TRUE(line.contains(QStringLiteral("S3"))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("S2"))) << line.toStdString();

    w.show(Sets::CurTavoOverBoard);
    auto ripples = [&] {
        std::set<RowLine> r;
        for (const RowLine& rl : PageCurveLines(*PrintedPage(*w.g, s), s))
            if (rl.second == Xv || rl.second == Zv)
                r.insert(rl);
        return r;
    };
    const std::set<RowLine> both{{1, Xv}, {1, Zv}, {2, Xv}, {2, Zv}};
    ASSERT_EQ(ripples(), both);
    w.click(Xv);
    w.click(Zv);
    EXPECT_EQ(ripples(), std::set<RowLine>{});
    EXPECT_FALSE(onLines(w.screenLines(), {Xv, Zv})) << listed(w.screenLines());
    w.click(Xv);
    w.click(Zv);
    EXPECT_EQ(ripples(), both);
}

// Every view, zoom and set shown alike: each output drops the lines unticked at once and draws
// them again once they are ticked back, exactly as before; the window, the zoom, the cursor lines
// and their readouts stay as the user left them; the maxima beside the legend leave and return
// with their lines; the Tavo panel's hidden sensor boxes keep the legend's ticks.
TEST(LegendClick, ShowsOrHidesTheLineAtOnceInEveryViewZoomAndOutput) {
    struct Case {
        View view;
        Sets sets;
    };
    std::vector<Case> cases;
    for (View v :
         {View::TimeAnalysis, View::FullTavo, View::TavoPwi, View::TempZone, View::Simulation})
        for (Sets sets : {Sets::Board, Sets::CurTavoOverBoard})
            cases.push_back({v, sets});
    cases.push_back({View::FullTavo, Sets::CombinedTavo});

    for (const Case& c : cases)
        for (Zoom z : {Zoom::Whole, Zoom::ZoomedIn, Zoom::TypedWindow}) {
            SCOPED_TRACE(nameOf(c.view) + ", " + nameOf(c.sets) + ", " + nameOf(z));
            BoardWindow w;
            w.choose(c.view);
            ASSERT_NO_FATAL_FAILURE(w.show(c.sets));
            ASSERT_NO_FATAL_FAILURE(w.zoom(z));
            // Over a comparison the vibration pair goes as well.
            const std::set<int> hidden =
                c.sets == Sets::Board ? std::set<int>{S2} : std::set<int>{S2, Xv, Zv};
            const ViewKept kept = w.viewKept();
            // The maxima beside the legend as a redraw for the lines shown works them out: the
            // whole profile's of the set the picture was drawn for (none when a zoom after a
            // judgement draws slot 1, which the judgement left unshown).
            w.g->graph->RepaintWithWholeProfileMaxima();
            const QStringList maxima = w.maxima();
            std::vector<std::set<RowLine>> before;
            for (const Output& o : w.outputs(c.view)) {
                before.push_back(o.lines());
                EXPECT_TRUE(onLines(before.back(), {S2})) << o.name;
            }

            for (int line : hidden)
                w.click(line);
            for (int line : hidden) {
                EXPECT_FALSE(w.g->graph->chkColor[size_t(line - 1)]->isChecked()) << line;
                EXPECT_FALSE(w.g->ssframeTavo->chkSensor[size_t(line - 1)]->isChecked()) << line;
                EXPECT_EQ(w.g->graph->lblMaxTemp[size_t(line - 1)]->text(), "") << line;
            }
            for (const Output& o : w.outputs(c.view)) {
                const std::set<RowLine> drawn = o.lines();
                EXPECT_FALSE(onLines(drawn, hidden)) << o.name << ":" << listed(drawn);
            }
            EXPECT_TRUE(w.viewKept() == kept) << "the view changed with an untick";

            for (int line : hidden)
                w.click(line);
            for (int line : hidden)
                EXPECT_TRUE(w.g->ssframeTavo->chkSensor[size_t(line - 1)]->isChecked()) << line;
            size_t k = 0;
            for (const Output& o : w.outputs(c.view)) {
                const std::set<RowLine> drawn = o.lines();
                EXPECT_EQ(drawn, before[k])
                    << o.name << ":" << listed(drawn) << " before" << listed(before[k]);
                ++k;
            }
            EXPECT_TRUE(w.viewKept() == kept) << "the view changed with a tick";
            EXPECT_EQ(w.maxima().join(u'|').toStdString(), maxima.join(u'|').toStdString());
        }
}

// The page draws by the legend as it stands, whatever changed its boxes since the picture was
// drawn: the comparison window's File1, taking a board whose S2 is not connected, clears the S2
// box, and the window closed without "OK" draws nothing again. The page's legend leaves S2 out,
// and so do its curves; they once printed the S2 curve of the picture drawn before.
TEST(LegendClick, ThePageDrawsNoLineItsLegendLeavesOutWhateverClearedItsBox) {
    BoardWindow w;
    AppState& s = w.s;
    auto set = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(example(kBoard), *set).ok);
    for (int c = 1; c <= 8; ++c)
        (*set)[c].ChannelMask = QStringLiteral("10111111");
    const QString board = w.t.path(QStringLiteral("AB12_K42HXZ_PCB_241215_1100.qpx"));
    ASSERT_TRUE(WriteProfileDataFile(board, *set, 8).ok);
    ASSERT_TRUE(PageCurveLines(*PrintedPage(*w.g, s), s).count({1, S2}));

    w.t.dialogs->answerFile(board);
    w.t.dialogs->answerModal([](QDialog& d) {
        auto& c = dynamic_cast<frmColor&>(d);
        c.sscmdFile[0]->click();
        c.sscmdExit_Click();
        return c.result();
    });
    w.g->graph->mnuGraphCompare();
    ASSERT_FALSE(w.g->graph->chkColor[1]->isChecked());
    const auto page = PrintedPage(*w.g, s);
    EXPECT_FALSE(PageCurveLines(*page, s).count({1, S2}));
    EXPECT_EQ(CurvesTheLegendLeavesOut(*page, s), std::set<RowLine>{});

    // X-v and Z-v cleared by the graph window's legend hook, as the checker's programming clears
    // them: no ripple on the page, nor the g scale that only a vibration curve brings.
    auto gScale = [](const report::RecordingPage& p) {
        const auto texts = p.texts();
        return std::any_of(texts.begin(), texts.end(),
                           [](const report::PageItem& i) { return i.text == u"g"; });
    };
    ASSERT_TRUE(gScale(*PrintedPage(*w.g, s)));
    for (int line : {Xv, Zv})
        s.Device.GraphHooks.setLegendShown(line - 1, false);
    const auto still = PrintedPage(*w.g, s);
    EXPECT_FALSE(onLines(PageCurveLines(*still, s), {Xv, Zv}));
    EXPECT_EQ(CurvesTheLegendLeavesOut(*still, s), std::set<RowLine>{});
    EXPECT_FALSE(gScale(*still));
}

// The Temp Zone view's table describes the lines shown: a line unticked (or hidden in the
// comparison window's grid) leaves its row empty at once, on the panel and on the page, as a start
// with that line hidden shows it, and its figures come back when it is ticked again. The row once
// kept the figures until the view was chosen again.
TEST(LegendClick, TheTempZoneTableFollowsTheLinesShownAtOnce) {
    BoardWindow w;
    w.choose(View::TempZone);
    const TempZonePanel& panel = *w.g->ssframeTempZone;
    auto row = [&](int line) {
        QStringList r;
        const size_t i = size_t(line - 1);
        for (const auto& sec : panel.lblTSec)
            r << sec[i]->text();
        r << panel.lblMaxRise[i]->text() << panel.lblMaxFall[i]->text()
          << panel.lblPeakT[i]->text();
        return r;
    };
    // The page's row of a sensor: the texts printed on the height of its name.
    auto pageRow = [&](const QString& sensor) {
        const auto page = PrintedPage(*w.g, w.s);
        const auto texts = page->texts();
        const auto name = std::find_if(texts.begin(), texts.end(), [&](const report::PageItem& i) {
            return i.text.trimmed() == sensor;
        });
        QStringList r;
        if (name != texts.end())
            for (const report::PageItem& i : texts)
                if (i.y1 == name->y1 && i.text.trimmed() != sensor && !i.text.trimmed().isEmpty())
                    r << i.text.trimmed();
        return r;
    };
    const QStringList shown = row(S2);
    ASSERT_FALSE(shown.join(QString()).isEmpty());
    const QStringList printed = pageRow(QStringLiteral("S2"));
    ASSERT_FALSE(printed.isEmpty());
    const QStringList s3 = row(3);
    auto expectS2Hidden = [&](const char* by) {
        EXPECT_TRUE(row(S2).join(QString()).isEmpty()) << by << row(S2).join(u' ').toStdString();
        EXPECT_TRUE(pageRow(QStringLiteral("S2")).isEmpty())
            << by << pageRow(QStringLiteral("S2")).join(u' ').toStdString();
        EXPECT_EQ(row(3), s3) << by;
    };

    w.click(S2);
    expectS2Hidden("a legend click");
    w.click(S2);
    EXPECT_EQ(row(S2), shown);
    EXPECT_EQ(pageRow(QStringLiteral("S2")), printed);

    // The comparison window's grid of shown lines, S2 hidden in the profile's row and "OK".
    w.t.dialogs->answerModal([](QDialog& d) {
        auto& c = dynamic_cast<frmColor&>(d);
        c.CheckRow[0][size_t(S2 - 1)]->click();
        c.sscmdStore_Click();
        return c.result();
    });
    w.g->graph->mnuGraphCompare();
    expectS2Hidden("the comparison window");
}

// The comparison window's "OK" over the window as it stands after its start (the empty live-run
// frame, which draws no set): the file taken into File2 is drawn at once, whole, and the page
// draws it beside a legend row naming its lines. The live frame once stayed, empty, while the
// page drew the file's curves under a legend of slot 1's lines.
TEST(LegendClick, AComparisonFileOverTheStartsEmptyFrameIsDrawnAndNamed) {
    TestState t;
    AppState& s = t.s();
    auto g = StartedGraphWindow(t);
    ColoursOfTheirOwn(s);
    s.Options.PrintWhiteBlack = 0;
    g->Timer1_Timer(); // the window stands: its first picture is the empty live-run frame
    ASSERT_EQ(s.Graph.Drawn.frame, DrawnPicture::Frame::Live);
    TakeAsFile2(t, *g->graph, example(kCurTavo));
    const std::set<RowLine> drawn = PictureCurveLines(g->graph->picGraph->image(), s);
    EXPECT_TRUE(drawn.count({2, 1})) << listed(drawn);
    const auto page = PrintedPage(*g, s);
    EXPECT_TRUE(PageCurveLines(*page, s).count({2, 1}));
    EXPECT_EQ(CurvesTheLegendLeavesOut(*page, s), std::set<RowLine>{});
}

// Lines hidden in the comparison window's grid leave the legend's maxima with them, as a legend
// click does, in a zoomed window too: S3's maximum once stayed beside its unticked box.
TEST(LegendClick, LinesHiddenInTheComparisonWindowTakeTheirMaximaWithThem) {
    for (Zoom z : {Zoom::Whole, Zoom::ZoomedIn}) {
        BoardWindow w;
        w.zoom(z);
        const QStringList before = w.maxima();
        ASSERT_FALSE(before[2].trimmed().isEmpty()) << nameOf(z);
        w.t.dialogs->answerModal([](QDialog& d) {
            auto& c = dynamic_cast<frmColor&>(d);
            c.CheckRow[0][2]->click(); // S3 of the profile's row hidden
            c.sscmdStore_Click();
            return c.result();
        });
        w.g->graph->mnuGraphCompare();
        EXPECT_FALSE(w.g->graph->chkColor[2]->isChecked()) << nameOf(z);
        QStringList expected = before;
        expected[2] = QStringLiteral(" ");
        EXPECT_EQ(w.maxima(), expected) << nameOf(z);
    }
}
