#include "analysis/ui/analysis_ui.h"
#include "analysis/ui/frmSpec.h"
#include "analysis/ui/frmZoneDisplayX.h"
#include "analysis/ui/pwi_panel.h"
#include "analysis/ui/temp_zone_panel.h"
#include "analysis/ui/zone_lines.h"

#include "analysis/analysis_fixture.h"
#include "graph/ui/graph_ui.h"
#include "platform/ui/palette_qt.h"
#include "platform/ui/picture_box.h"
#include "support/full_disk.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {
QColor fore(const QLabel* l) {
    return l->palette().color(QPalette::WindowText);
}
QColor back(const QLabel* l) {
    return l->palette().color(QPalette::Window);
}

struct UiFixture : AnalysisFixture {
    QWidget window;
    GraphUi graph{s, &window};
    AnalysisUi ui{s, graph, &window};
    QLabel tavoMaxPwi, tavoPwiOkNg; // the Tavo panel's PWI verdict pair
    int listRefreshes = 0;

    UiFixture() {
        ui.lblTavoMaxPWI = &tavoMaxPwi;
        ui.lblTavoPWIOKNG = &tavoPwiOkNg;
        graph.picGraph->resize(520, 300);
        graph.picGraph->Cls();
        s.Graph.ViewTempMin = 0;
        s.Graph.ViewTempMax = 3000;
        ui.legendGreyed = [](int) { return false; };
        ui.pasteListChanged = [this] { ++listRefreshes; };
    }
};
} // namespace

// A grid is a result only once it has been computed: a record never stored since the last clear
// shows blank cells and no verdict (not zeros and "OK"); a stored one, all zeros included, shows
// as it was stored.
TEST(PwiStoredGrid, NeverStoredRecordShowsNothingAStoredOneItsFigures) {
    UiFixture f;
    auto expectBlank = [&](const char* when) {
        for (int c = 1; c <= 4; ++c)
            for (int k = 1; k <= 8; ++k) {
                EXPECT_EQ(f.ui.ssframePWI->valueLabel(k, c)->text(), "") << when;
                EXPECT_EQ(f.ui.ssframePWI->pwiLabel(k, c)->text(), "") << when;
            }
        EXPECT_EQ(f.ui.lblTavoMaxPWI->text(), "") << when;
        EXPECT_EQ(f.ui.lblTavoPWIOKNG->text(), "") << when;
        EXPECT_EQ(f.s.Analysis.ShownMaxPwiItem, 0) << when;
    };
    for (int c = 1; c <= 8; ++c)
        f.ui.ssframePWI->valueLabel(2, c)->setText(QStringLiteral("7.0")); // an earlier grid
    f.ui.ShowPwiResults(PwiRecCurPcb);
    expectBlank("never stored");
    // Nothing of an earlier grid stays beside it, beyond the PCB model's channels either.
    EXPECT_EQ(f.ui.ssframePWI->valueLabel(2, 5)->text(), "");

    f.ui.ClearPwiTable();
    f.ui.StorePwiResults(PwiRecCurPcb); // an analysis that found nothing
    f.ui.ShowPwiResults(PwiRecCurPcb);
    // Its cells as it showed them: empty, not a 0.0 nothing measured.
    for (int c = 1; c <= 4; ++c) {
        for (int k = 1; k <= 8; ++k) {
            EXPECT_EQ(f.ui.ssframePWI->valueLabel(k, c)->text(), "");
            EXPECT_EQ(f.ui.ssframePWI->pwiLabel(k, c)->text(), "");
            EXPECT_EQ(fore(f.ui.ssframePWI->pwiLabel(k, c)), toQColor(QBColor(0)));
        }
    }
    // A grid of figures of 0 shows them.
    f.s.Analysis.PwiResults[PwiRecOrigPcb].Stored = true;
    f.ui.ShowPwiResults(PwiRecOrigPcb);
    EXPECT_EQ(f.ui.ssframePWI->valueLabel(PwiItemPeak, 1)->text(), "0.0");
    EXPECT_EQ(f.ui.ssframePWI->valueLabel(PwiItemMaxRise, 1)->text(), "0.00");
    EXPECT_EQ(f.ui.ssframePWI->pwiLabel(PwiItemPeak, 1)->text(), "0");
    f.ui.ShowPwiResults(PwiRecCurPcb);
    EXPECT_EQ(f.ui.ssframePWI->valueLabel(1, 5)->text(), ""); // beyond the PCB model's channels
    EXPECT_EQ(f.ui.lblTavoMaxPWI->text(), "0");
    EXPECT_EQ(f.ui.lblTavoPWIOKNG->text(), "OK");
    EXPECT_EQ(fore(f.ui.lblTavoPWIOKNG), toQColor(QBColor(9)));
    EXPECT_EQ(f.s.Analysis.ShownMaxPwiItem, 0);

    f.ui.ClearPwiRecords();
    f.ui.ShowPwiResults(PwiRecCurPcb);
    expectBlank("cleared");
}

TEST(PwiStoredGrid, StoreReadsTheCaptionsAndColours) {
    UiFixture f;
    f.ui.ClearPwiTable();
    f.ui.ssframePWI->valueLabel(2, 1)->setText(QStringLiteral("12.5"));
    f.ui.ssframePWI->pwiLabel(2, 1)->setText(QStringLiteral("-37"));
    f.ui.ssframePWI->valueLabel(3, 2)->setText(QStringLiteral(" ")); // one blank is not empty
    QPalette red = f.ui.ssframePWI->pwiLabel(3, 2)->palette();
    red.setColor(QPalette::WindowText, toQColor(QBColor(12)));
    f.ui.ssframePWI->pwiLabel(3, 2)->setPalette(red);
    f.ui.ssframePWI->pwiLabel(4, 2)->setPalette(red); // empty value label: colour not kept
    f.ui.lblTavoMaxPWI->setText(QStringLiteral("37"));
    f.ui.lblTavoPWIOKNG->setText(QStringLiteral("NG"));
    f.ui.StorePwiResults(PwiRecRefPcb);
    PwiResultRecord& r = f.s.Analysis.PwiResults[PwiRecRefPcb];
    EXPECT_FLOAT_EQ(r.value(1, 2), 12.5f);
    EXPECT_EQ(r.pwi(1, 2), -37);
    EXPECT_EQ(r.value(2, 3), 0.0f);
    EXPECT_EQ(r.color(2, 3), QBColor(12).rgb() & 0xFFFFFFu);
    EXPECT_EQ(r.color(2, 4), 0u);
    EXPECT_EQ(r.MaxPwi, 37);
    EXPECT_EQ(r.PwiNg, -1);
    for (const char* text : {"OK", "", "ng", "NG "}) {
        f.ui.lblTavoPWIOKNG->setText(QString::fromLatin1(text));
        f.ui.StorePwiResults(PwiRecRefPcb);
        EXPECT_EQ(r.PwiNg, 0) << text;
    }
}

TEST(PwiStoredGrid, StoreAndShowTouchOnlyTheTemperatureChannelsClearTouchesAll) {
    UiFixture f;
    for (int c = 1; c <= 8; ++c)
        f.ui.ssframePWI->valueLabel(2, c)->setText(QStringLiteral("5.0"));
    f.ui.StorePwiResults(PwiRecCurPcb);
    EXPECT_FLOAT_EQ(f.s.Analysis.PwiResults[1].value(4, 2), 5.0f);
    EXPECT_FLOAT_EQ(f.s.Analysis.PwiResults[1].value(5, 2), 0.0f);
    f.s.Analysis.PwiResults[PwiRecRefPcb].Stored = true; // a stored grid of zeros
    f.ui.ShowPwiResults(PwiRecRefPcb);
    EXPECT_EQ(f.ui.ssframePWI->valueLabel(2, 4)->text(), "0.0");
    // The grid shown is that grid alone: no column of the grid shown before stays beside it.
    EXPECT_EQ(f.ui.ssframePWI->valueLabel(2, 5)->text(), "");
    f.ui.ClearPwiTable();
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(f.ui.ssframePWI->valueLabel(2, c)->text(), "");
    f.ui.ClearPwiRecords();
    EXPECT_FLOAT_EQ(f.s.Analysis.PwiResults[1].value(4, 2), 0.0f);
}

// A stored grid shown again comes with the spread line ("d") of its own rows: switching from the
// predicted board's grid to the reference board's shows the reference's spreads, and a grid never
// stored shows none. The line once kept the spreads of whichever grid was analysed last.
TEST(PwiStoredGrid, EachGridShownAgainShowsTheSpreadsOfItsOwnRows) {
    UiFixture f;
    // A grid as an analysis leaves it: rows, and the spreads of those rows.
    auto analysed = [&](const std::array<const char*, 4>& peaks, const char* peakSpread,
                        const char* riseSpread, int index) {
        f.ui.ClearPwiTable();
        for (int c = 1; c <= 4; ++c) {
            f.ui.ssframePWI->valueLabel(PwiItemPeak, c)->setText(QString::fromLatin1(peaks[c - 1]));
            f.ui.ssframePWI->valueLabel(PwiItemMaxRise, c)->setText(QStringLiteral("1.50"));
        }
        f.ui.ssframePWI->valueLabel(PwiItemMaxRise, 2)->setText(QStringLiteral("1.75"));
        for (int item = 1; item <= 8; ++item)
            f.ui.ssframePWI->spreadLabel(item)->setText(QString());
        f.ui.ssframePWI->spreadLabel(PwiItemPeak)->setText(QString::fromLatin1(peakSpread));
        f.ui.ssframePWI->spreadLabel(PwiItemMaxRise)->setText(QString::fromLatin1(riseSpread));
        f.ui.StorePwiResults(index);
    };
    analysed({"245.1", "240.0", "236.7", "228.3"}, "16.8", "0.25", PwiRecRefPcb);
    analysed({"240.5", "238.0", "235.0", "236.0"}, "5.5", "0.25", PwiRecCurPcb);

    struct Case {
        int index;
        const char* peak; // the spread line under Peak Temp and Max Rising Slope
        const char* rise;
    };
    const Case cases[] = {{PwiRecRefPcb, "16.8", "0.25"},
                          {PwiRecCurPcb, "5.5", "0.25"},
                          {PwiRecRefPcb, "16.8", "0.25"},
                          {PwiRecOrigPcb, "", ""}}; // never stored
    for (const Case& c : cases) {
        f.ui.ssframePWI->OptPWIRef[size_t(c.index)]->setChecked(true);
        f.ui.ShowPwiResults(c.index);
        EXPECT_EQ(f.ui.ssframePWI->spreadLabel(PwiItemPeak)->text(), c.peak) << c.index;
        EXPECT_EQ(f.ui.ssframePWI->spreadLabel(PwiItemMaxRise)->text(), c.rise) << c.index;
        EXPECT_EQ(f.ui.ssframePWI->spreadLabel(PwiItemT2)->text(), "") << c.index;
    }

    // A model of fewer channels chosen since: the spread of the rows shown, as they show them.
    f.s.PcbTempChannelCount = 3;
    f.ui.ShowPwiResults(PwiRecRefPcb);
    EXPECT_EQ(f.ui.ssframePWI->valueLabel(PwiItemPeak, 4)->text(), "");
    EXPECT_EQ(f.ui.ssframePWI->spreadLabel(PwiItemPeak)->text(), "8.4"); // 245.1 - 236.7
    EXPECT_EQ(f.ui.ssframePWI->spreadLabel(PwiItemMaxRise)->text(), "0.25");
}

namespace {
// A grid of six rows as the analysis leaves it against a limit of 100: S1 T4 12 and peak 10, S2
// peak -42, S3 T4 42, S4 a peak figure too large to show (blank, red), S5 peak -78, S6 peak 101
// (red); the largest 101, NG, marked at the peak of S6.
void storeSixRows(UiFixture& f, int index) {
    f.s.PcbTempChannelCount = 6;
    f.ui.ClearPwiTable();
    PwiPanel& p = *f.ui.ssframePWI;
    auto cell = [&](int item, int c, const char* value, const char* pwi, bool red) {
        p.valueLabel(item, c)->setText(QString::fromLatin1(value));
        p.pwiLabel(item, c)->setText(QString::fromLatin1(pwi));
        QPalette colour = p.pwiLabel(item, c)->palette();
        colour.setColor(QPalette::WindowText, toQColor(QBColor(red ? 12 : 0)));
        p.pwiLabel(item, c)->setPalette(colour);
    };
    for (int c = 1; c <= 6; ++c) {
        cell(PwiItemT4, c, "60.0", "0", false);
        cell(PwiItemPeak, c, "240.0", "0", false);
    }
    cell(PwiItemT4, 1, "63.6", "12", false);
    cell(PwiItemPeak, 1, "241.0", "10", false);
    cell(PwiItemPeak, 2, "235.8", "-42", false);
    cell(PwiItemT4, 3, "72.6", "42", false);
    cell(PwiItemPeak, 4, "250.0", "", true);
    cell(PwiItemPeak, 5, "232.2", "-78", false);
    cell(PwiItemPeak, 6, "255.1", "101", true);
    f.s.Analysis.ShownMaxPwiItem = PwiItemPeak;
    f.s.Analysis.ShownMaxPwiChannel = 6;
    f.ui.MarkMaxPwiCell();
    f.tavoMaxPwi.setText(QStringLiteral("101"));
    f.tavoPwiOkNg.setText(QStringLiteral("NG"));
    f.ui.StorePwiResults(index);
}

// The cells marked green, as (item, channel).
std::vector<std::pair<int, int>> markedCells(const UiFixture& f) {
    std::vector<std::pair<int, int>> cells;
    for (int item = 1; item <= 8; ++item)
        for (int c = 1; c <= 8; ++c)
            if (back(f.ui.ssframePWI->pwiLabel(item, c)) == toQColor(QBColor(10)))
                cells.emplace_back(item, c);
    return cells;
}
} // namespace

// A stored grid shown with fewer rows than it was stored with (a model of fewer channels chosen
// since) gives the verdict of those rows, as an analysis over them alone gives it: the largest of
// their figures (of equals the first judged), NG when one of them holds a figure beyond the limit
// (shown or too large to show), and its cell marked. Shown whole, or with more rows than stored,
// it gives the verdict stored. The Tavo panel once kept the verdict of the rows no longer shown.
TEST(PwiStoredGrid, AGridShownWithFewerRowsGivesTheVerdictOfThoseRows) {
    struct Case {
        int rows;
        const char* maxPwi;
        const char* verdict;
        std::vector<std::pair<int, int>> marked;
    };
    const Case cases[] = {
        {8, "101", "NG", {{PwiItemPeak, 6}}}, // more rows than stored: the six stored
        {6, "101", "NG", {{PwiItemPeak, 6}}},
        {5, "78", "NG", {{PwiItemPeak, 5}}}, // S4's figure too large to show
        {4, "42", "NG", {{PwiItemT4, 3}}},   // T4 of S3 is judged before the peak of S2
        {3, "42", "OK", {{PwiItemT4, 3}}},
        {1, "12", "OK", {{PwiItemT4, 1}}},
        {0, "0", "OK", {}},
    };
    UiFixture f;
    storeSixRows(f, PwiRecRefPcb);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        f.s.PcbTempChannelCount = int16_t(c.rows);
        f.ui.ShowPwiResults(PwiRecRefPcb);
        EXPECT_EQ(f.tavoMaxPwi.text(), c.maxPwi);
        EXPECT_EQ(f.tavoPwiOkNg.text(), c.verdict);
        EXPECT_EQ(fore(&f.tavoPwiOkNg), toQColor(QBColor(c.verdict[0] == 'N' ? 12 : 9)));
        EXPECT_EQ(markedCells(f), c.marked);
    }
}

// A Ref PCB model chosen shows the stored grid the panel shows again with the rows of the model's
// channels, its verdict, mark and spreads those of the rows shown, at once; a model of more
// channels brings back the rows stored. A Tavo panel verdict a step cleared stays cleared, and a
// grid cleared shows nothing stored again.
TEST(PwiStoredGrid, AModelChosenShowsTheGridShownWithTheRowsOfItsChannels) {
    UiFixture f;
    storeSixRows(f, PwiRecCurPcb);
    f.s.PcbTempChannelCount = 3;
    f.ui.ShowRowsOfModel();
    EXPECT_EQ(f.tavoMaxPwi.text(), "42");
    EXPECT_EQ(markedCells(f), (std::vector<std::pair<int, int>>{{PwiItemT4, 3}}));
    EXPECT_EQ(f.ui.ssframePWI->valueLabel(PwiItemPeak, 4)->text(), "");
    EXPECT_EQ(f.ui.ssframePWI->spreadLabel(PwiItemPeak)->text(), "5.2"); // 241.0 - 235.8
    f.s.PcbTempChannelCount = 6;
    f.ui.ShowRowsOfModel();
    EXPECT_EQ(f.tavoMaxPwi.text(), "101");
    EXPECT_EQ(f.ui.ssframePWI->valueLabel(PwiItemPeak, 6)->text(), "255.1");

    f.tavoMaxPwi.clear();
    f.tavoPwiOkNg.clear();
    f.s.PcbTempChannelCount = 4;
    f.ui.ShowRowsOfModel();
    EXPECT_EQ(f.tavoMaxPwi.text(), "");
    EXPECT_EQ(f.tavoPwiOkNg.text(), "");
    EXPECT_EQ(markedCells(f), (std::vector<std::pair<int, int>>{{PwiItemT4, 3}}));

    f.ui.ClearPwiTable();
    f.s.PcbTempChannelCount = 6;
    f.ui.ShowRowsOfModel();
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(f.ui.ssframePWI->valueLabel(PwiItemPeak, c)->text(), "") << c;
}

// A cell empty when its grid was stored (a channel not analysed, a PWI without a range) is shown
// empty again, not as a 0.0 nothing measured, and spreads nothing when fewer rows than stored are
// shown: the spread line stays that of the figures the rows show. It once came back as "0.0" and
// "0", beside a spread that left it out.
TEST(PwiStoredGrid, ACellEmptyWhenStoredIsShownEmptyAgainAndSpreadsNothing) {
    UiFixture f;
    f.s.PcbTempChannelCount = 4;
    f.ui.ClearPwiTable();
    PwiPanel& p = *f.ui.ssframePWI;
    for (int c : {1, 3, 4}) {
        p.valueLabel(PwiItemPeak, c)->setText(QStringLiteral("24%1.0").arg(c));
        p.pwiLabel(PwiItemPeak, c)->setText(QStringLiteral("1%1").arg(c));
    }
    p.valueLabel(PwiItemMaxRise, 1)->setText(QStringLiteral("1.50")); // its PWI has no range
    p.spreadLabel(PwiItemPeak)->setText(QStringLiteral("3.0"));
    f.ui.StorePwiResults(PwiRecRefPcb);
    f.s.PcbTempChannelCount = 3;
    f.ui.ShowPwiResults(PwiRecRefPcb);
    EXPECT_EQ(p.valueLabel(PwiItemPeak, 2)->text(), "");
    EXPECT_EQ(p.pwiLabel(PwiItemPeak, 2)->text(), "");
    EXPECT_EQ(p.pwiLabel(PwiItemMaxRise, 1)->text(), "");
    EXPECT_EQ(p.valueLabel(PwiItemPeak, 3)->text(), "243.0");
    EXPECT_EQ(p.spreadLabel(PwiItemPeak)->text(), "2.0"); // 243.0 - 241.0, S2 not analysed
    EXPECT_EQ(f.tavoMaxPwi.text(), "13");
}

TEST(PwiStoredGrid, MarkingNeedsAnItem) {
    UiFixture f;
    f.s.Analysis.ShownMaxPwiItem = 0;
    f.s.Analysis.ShownMaxPwiChannel = 3;
    f.ui.MarkMaxPwiCell();
    for (int k = 1; k <= 8; ++k)
        EXPECT_NE(back(f.ui.ssframePWI->pwiLabel(k, 3)), toQColor(QBColor(10)));
    f.s.Analysis.ShownMaxPwiItem = 4;
    f.ui.MarkMaxPwiCell();
    EXPECT_EQ(back(f.ui.ssframePWI->pwiLabel(4, 3)), toQColor(QBColor(10)));
    f.ui.UnmarkMaxPwiCell();
    EXPECT_EQ(back(f.ui.ssframePWI->pwiLabel(4, 3)), toQColor(QBColor(15)));
}

TEST(TavoPwiView, ReferenceOptionsSwitchBetweenStoredGrids) {
    UiFixture f;
    f.s.Analysis.PwiResults[1].pwi(1, 2) = 42;
    f.s.Analysis.PwiResults[0].Stored = f.s.Analysis.PwiResults[1].Stored = true;
    f.ui.ShowPwiView();
    EXPECT_TRUE(f.ui.ssframePWI->OptPWIRef[0]->isChecked());
    EXPECT_EQ(f.ui.ssframePWI->pwiLabel(2, 1)->text(), "0");
    f.ui.ssframePWI->OptPWIRef[1]->setChecked(true);
    EXPECT_EQ(f.ui.ssframePWI->pwiLabel(2, 1)->text(), "42");
    f.ui.ssframePWI->OptPWIRef[0]->setChecked(true);
    EXPECT_EQ(f.ui.ssframePWI->pwiLabel(2, 1)->text(), "0");
    EXPECT_FALSE(f.s.Analysis.SuppressPwiRefClick);
    EXPECT_FALSE(f.s.Tavo.TavoMode);
}

TEST(TavoPwiView, SuppressedClickIsUsedUpOnce) {
    UiFixture f;
    f.s.Analysis.PwiResults[1].pwi(1, 2) = 42;
    f.s.Analysis.PwiResults[1].Stored = true;
    f.s.Analysis.SuppressPwiRefClick = true;
    f.ui.ssframePWI->OptPWIRef[1]->setChecked(true);
    EXPECT_NE(f.ui.ssframePWI->pwiLabel(2, 1)->text(), "42");
    EXPECT_FALSE(f.s.Analysis.SuppressPwiRefClick);
}

TEST(TavoPwiView, SpecTableAndZoneGrid) {
    UiFixture f;
    f.s.Specs[1].MaxRisingLow = 2.5f;
    f.s.Specs[1].MaxFallingLow = 2.5f;
    f.s.Specs[1].TempRangeLow[6] = 235;
    f.s.Options.ZoneCountMinus1 = 11;
    f.s.Options.ZoneUpperTemp[1] = 235.4f;
    // A box of a zone the oven does not have shows nothing of an earlier oven.
    f.ui.ssframePWI->txtTopSZ[12]->setText(QStringLiteral("270"));
    f.ui.RefreshPwiSpecTable();
    EXPECT_EQ(f.ui.ssframePWI->lblMaxRiseLow->text(), "+2.5");
    EXPECT_EQ(f.ui.ssframePWI->lblMaxFallLow->text(), "2.5");
    EXPECT_EQ(f.ui.ssframePWI->lblPeakTLow->text(), "235");
    EXPECT_EQ(f.ui.ssframePWI->txtTempAP[3]->text(), "217");
    EXPECT_EQ(f.ui.ssframePWI->lblTimeLengthB[1]->text(), "120");
    EXPECT_EQ(f.ui.ssframePWI->txtTopSZ[0]->text(), "235");
    EXPECT_EQ(f.ui.ssframePWI->txtBotSZ[11]->text(), "0");
    EXPECT_EQ(f.ui.ssframePWI->txtTopSZ[12]->text(), "");
}

// The paste's windows over the PWI table are shown, not typed (PWI Options edits them): the
// boxes look it, grey as the Simulation view's recipe boxes that take no typing, and a click
// leaves no cursor blinking in them. They once looked like the boxes the user types into and
// took the focus, yet refused every key.
TEST(TavoPwiView, ThePastesWindowsLookAndActShownNotTyped) {
    UiFixture f;
    f.window.show();
    PwiPanel& p = *f.ui.ssframePWI;
    p.show();
    for (size_t k = 0; k < 6; ++k)
        for (QLineEdit* box : {p.txtTempAP[k], p.txtTempBP[k]}) {
            SCOPED_TRACE(box->objectName().toStdString());
            EXPECT_TRUE(box->isReadOnly());
            EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
            EXPECT_EQ(box->palette().color(QPalette::Base), box->palette().color(QPalette::Button));
            if (box->isVisibleTo(&f.window)) {
                QTest::mouseClick(box, Qt::LeftButton);
                EXPECT_FALSE(box->hasFocus());
            }
        }
}

// The caldro time is counted above the window's lower end alone: the PWI panel shows that end
// and no upper one, as PWI Options, the Temp Zone panel and the printed table do. It once showed
// the paste's unused upper end beside it, a window the PWI was never judged against.
TEST(TavoPwiView, TheCaldroWindowShowsItsLowerEndAlone) {
    UiFixture f;
    f.s.Specs[1].TempRangeLow[4] = 217;
    f.s.Specs[1].TempRangeHigh[4] = 250;
    f.ui.RefreshPwiSpecTable();
    const PwiPanel& p = *f.ui.ssframePWI;
    EXPECT_TRUE(p.txtTempAP[3]->isVisibleTo(&p));
    EXPECT_EQ(p.txtTempAP[3]->text(), "217");
    EXPECT_FALSE(p.txtTempBP[3]->isVisibleTo(&p));
    // The windows either side show both ends.
    for (size_t k : {1, 5})
        EXPECT_TRUE(p.txtTempAP[k]->isVisibleTo(&p) && p.txtTempBP[k]->isVisibleTo(&p)) << k;
}

TEST(PasteList, SelectionCopiesTheSpecificationEverywhere) {
    UiFixture f;
    f.s.Specs[3].TempRangeLow[4] = 221;
    f.s.Specs[3].TempRangeHigh[6] = 255;
    f.ui.cboSolderPaste_Click(2);
    EXPECT_EQ(f.s.Options.SolderPasteIdx, 2);
    EXPECT_EQ(f.s.Options.CaldroTempX10, 2210);
    EXPECT_EQ(f.s.Options.PeakTempHigh, 255);
    EXPECT_EQ(f.ui.ssframeTempZone->txtTempA[3]->text(), "221");
    EXPECT_EQ(f.ui.ssframePWI->txtTempBP[5]->text(), "255");
    EXPECT_EQ(PasteListItems(f.s.Specs)[0], "#1 SAC305    ");
    EXPECT_EQ(SelectedPasteText(f.s), QStringLiteral("#3 ") + QString(10, u' '));
}

TEST(PwiAnalysis, ShowsFiguresVerdictAndMarkAndStoresThem) {
    UiFixture f;
    f.preheatProfile(1, 120);
    f.preheatProfile(2, 45);
    f.ui.tavoFileShown = [] { return true; };
    f.ui.tavoPwiTicked = [] { return true; };
    f.s.Graph.ZoneLineTemp[1] = 150;
    f.ui.AnalyzeProfilePwi();
    EXPECT_EQ(f.s.DataChannelMask, "11110000");
    EXPECT_EQ(f.s.Graph.ZoneLineTemp[1], 0);
    EXPECT_EQ(f.ui.ssframePWI->valueLabel(PwiItemT2, 1)->text(), "120.0");
    EXPECT_EQ(f.ui.ssframePWI->pwiLabel(PwiItemT2, 2)->text(), "-150");
    EXPECT_EQ(fore(f.ui.ssframePWI->pwiLabel(PwiItemT2, 2)), toQColor(QBColor(12)));
    EXPECT_EQ(fore(f.ui.ssframePWI->pwiLabel(PwiItemT2, 1)), toQColor(QBColor(0)));
    EXPECT_EQ(f.ui.ssframePWI->spreadLabel(PwiItemT2)->text(), "75.0");
    EXPECT_EQ(f.ui.ssframePWI->valueLabel(PwiItemT2, 3)->text(), ""); // no data on channel 3
    EXPECT_EQ(f.ui.ssframePWI->lblMaxPWI->text(), "150");
    EXPECT_EQ(f.ui.ssframePWI->lblOKNG->text(), "NG");
    EXPECT_EQ(f.ui.lblTavoPWIOKNG->text(), "NG");
    EXPECT_EQ(fore(f.ui.lblTavoMaxPWI), toQColor(QBColor(12)));
    EXPECT_EQ(back(f.ui.ssframePWI->pwiLabel(PwiItemT2, 2)), toQColor(QBColor(10)));

    f.ui.StorePwiResults(PwiRecCurPcb);
    f.ui.ClearPwiTable();
    f.ui.ShowPwiResults(PwiRecCurPcb);
    EXPECT_EQ(f.ui.ssframePWI->valueLabel(PwiItemT2, 1)->text(), "120.0");
    EXPECT_EQ(f.ui.ssframePWI->pwiLabel(PwiItemT2, 2)->text(), "-150");
    EXPECT_EQ(fore(f.ui.ssframePWI->pwiLabel(PwiItemT2, 2)), toQColor(QBColor(12)));
    EXPECT_EQ(f.ui.lblTavoMaxPWI->text(), "150");
    EXPECT_EQ(back(f.ui.ssframePWI->pwiLabel(PwiItemT2, 2)), toQColor(QBColor(10)));
}

TEST(PwiAnalysis, WithoutTavoFileOrSimulationOnlyRefreshesTheSpecTable) {
    UiFixture f;
    f.preheatProfile(1, 120);
    f.s.Analysis.ShownMaxPwiItem = 2;
    f.s.Analysis.ShownMaxPwiChannel = 1;
    f.ui.MarkMaxPwiCell();
    f.ui.ssframePWI->valueLabel(2, 1)->setText(QStringLiteral("old"));
    f.ui.AnalyzeProfilePwi();
    EXPECT_EQ(f.ui.ssframePWI->valueLabel(2, 1)->text(), "old");
    EXPECT_EQ(back(f.ui.ssframePWI->pwiLabel(2, 1)), toQColor(QBColor(15)));
    EXPECT_EQ(f.ui.ssframePWI->txtTempAP[1]->text(), "150");
    EXPECT_EQ(f.s.Analysis.ShownMaxPwiItem, 2);
}

TEST(TempZoneViewPanel, FillsBoxesLabelsAndListsLines) {
    UiFixture f;
    f.preheatProfile(1, 90);
    f.ui.ssframeTempZone->lblPeakT[5]->setText(QStringLiteral("kept"));
    f.ui.RunTempZoneView();
    EXPECT_EQ(f.ui.ssframeTempZone->txtTempA[1]->text(), "150");
    EXPECT_EQ(f.ui.ssframeTempZone->lblTSec[1][0]->text(), "90.0");
    EXPECT_EQ(f.ui.ssframeTempZone->lblPeakT[0]->text(), "245.3");
    EXPECT_EQ(f.ui.ssframeTempZone->lblMaxRise[0]->text(), "+6.00");
    // A row the analysis leaves empty shows nothing rather than what an earlier profile left.
    EXPECT_EQ(f.ui.ssframeTempZone->lblPeakT[5]->text(), "");
    EXPECT_EQ(f.s.Graph.ZoneLineTemp[1], 100);
    EXPECT_EQ(f.s.Graph.ZoneLineTemp[2], 150);
    EXPECT_EQ(f.s.Graph.ZoneLineTemp[3], 0); // 150 again
    const QImage once = f.graph.picGraph->image().copy();
    f.ui.SSCommand7_Click();
    EXPECT_EQ(f.graph.picGraph->image(), once);
    EXPECT_EQ(f.ui.ssframeTempZone->lblMaxRise[0]->text(), "+6.0");
    EXPECT_FALSE(f.ui.ssframeTempZone->SSCommand7->isVisibleTo(f.ui.ssframeTempZone));
    f.ui.EraseZoneLimitLines();
    f.graph.picGraph->Cls();
    EXPECT_EQ(f.s.Graph.ZoneLineTemp[1], 0);
}

// ---- Specification editor ----

namespace {
struct EditorFixture : UiFixture {
    frmSpec* editor() {
        ui.ShowSpecEditor();
        return ui.specEditor();
    }
};

// An open editor over a written specs.cfg, to press "OK" on entries it must refuse.
struct RefusingEditor : EditorFixture {
    QByteArray file;
    SpecTable before;
    frmSpec* ed = nullptr;
    RefusingEditor() {
        EXPECT_TRUE(WriteSpecsFile(s));
        file = t.readFile("specs.cfg");
        before = s.Specs;
        ed = editor();
    }
    // "OK" refused with the one message, kept the window open, stored and wrote nothing.
    void expectRefused(const char* message) {
        ed->sscmdEnter->click();
        const auto m = t.dialogs->messages();
        ASSERT_EQ(m.size(), 1u) << message;
        EXPECT_EQ(m[0].text, message);
        EXPECT_EQ(m[0].title, "Alarm Message");
        EXPECT_TRUE(ed->isVisible()) << message;
        EXPECT_TRUE(s.Specs == before) << message;
        EXPECT_EQ(t.readFile("specs.cfg"), file) << message;
    }
};
} // namespace

// Choosing a paste once pushed it into the graph window at once. It selects the paste for the
// analyses, but the graph window's list and displays change only with "OK".
TEST(SpecEditor, ChoosingAPasteSelectsItButTheGraphWindowWaitsForOk) {
    EditorFixture f;
    ASSERT_TRUE(WriteSpecsFile(f.s));
    const QByteArray before = f.t.readFile("specs.cfg");
    f.ui.FillPwiSpecTable();
    f.ui.FillTempZoneRangeBoxes();
    frmSpec* ed = f.editor();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->windowTitle(), "Tavo Ruroderu              *** PWI Options ***");
    f.s.Specs[3] = f.s.Specs[1];
    f.s.Specs[3].TempRangeLow[2] = 155;
    const OptionsRecord options = f.s.Options;
    const QString shownP = f.ui.ssframePWI->txtTempAP[1]->text(),
                  shownZone = f.ui.ssframeTempZone->txtTempA[1]->text();
    ed->optSolderPaste[2]->setChecked(true);
    EXPECT_EQ(f.s.Options.SolderPasteIdx, 2);
    EXPECT_EQ(ed->txtTempA[1]->text(), "155");
    ed->sscmdExit->click();
    EXPECT_EQ(f.listRefreshes, 0);
    EXPECT_EQ(f.s.Options.TempRangeLow[2], options.TempRangeLow[2]);
    EXPECT_EQ(f.ui.ssframePWI->txtTempAP[1]->text(), shownP);
    EXPECT_EQ(f.ui.ssframeTempZone->txtTempA[1]->text(), shownZone);
    EXPECT_EQ(f.t.readFile("specs.cfg"), before);

    // "OK" on the chosen paste brings the graph window to it.
    ed = f.editor();
    ed->optSolderPaste[2]->setChecked(true);
    ed->sscmdEnter->click();
    EXPECT_GT(f.listRefreshes, 0);
    EXPECT_EQ(f.s.Options.TempRangeLow[2], 155);
    EXPECT_EQ(f.ui.ssframePWI->txtTempAP[1]->text(), "155");
    EXPECT_EQ(f.ui.ssframeTempZone->txtTempA[1]->text(), "155");
}

TEST(SpecEditor, OkStoresWritesAndRefreshesTheDisplays) {
    EditorFixture f;
    frmSpec* ed = f.editor();
    ed->txtSolderPasteName->setText(QStringLiteral("M705"));
    ed->txtMaxRisingHigh->setText(QStringLiteral("3.5"));
    ed->cboDeltat->setCurrentIndex(3); // "25"
    ed->txtTempA[1]->setText(QStringLiteral("152.5"));
    ed->txtMaxPWI->setText(QStringLiteral("90"));
    const int listBefore = f.listRefreshes;
    ed->sscmdEnter->click();
    const SpecRecord& p = f.s.Specs[1];
    EXPECT_EQ(p.SolderPasteName.text(), "M705      ");
    EXPECT_FLOAT_EQ(p.MaxRisingHigh, 3.5f);
    EXPECT_EQ(p.DeltaTIdx, 4);
    EXPECT_EQ(p.TempRangeLow[2], 152);  // halves to even
    EXPECT_EQ(p.TempRangeHigh[4], 250); // the hidden box carried it back
    EXPECT_EQ(f.s.Options.TempRangeLow[2], 152);
    EXPECT_EQ(f.ui.ssframeTempZone->txtTempA[1]->text(), "152");
    EXPECT_GT(f.listRefreshes, listBefore);
    EXPECT_EQ(PasteListItems(f.s.Specs)[0], "#1 M705      ");
    const QByteArray file = f.t.readFile("specs.cfg");
    ASSERT_EQ(file.size(), 860);
    EXPECT_EQ(file.left(10), "M705      ");
    EXPECT_EQ(ed->isVisible(), false);
}

TEST(SpecEditor, FailedWriteReportsAndKeepsTheWindowOpen) {
    EditorFixture f;
    QDir(f.t.dir.path()).mkdir(QStringLiteral("specs.cfg")); // cannot be written as a file
    frmSpec* ed = f.editor();
    ed->txtMaxPWI->setText(QStringLiteral("77"));
    ed->sscmdEnter->click();
    ASSERT_EQ(f.t.dialogs->messages().size(), 1u);
    EXPECT_EQ(f.t.dialogs->messages()[0].text,
              "specs.cfg could not be written: it is a folder, not a file");
    EXPECT_EQ(f.t.dialogs->messages()[0].title, "File Save");
    EXPECT_EQ(f.t.dialogs->messages()[0].icon, dlg::Icon::Critical);
    EXPECT_TRUE(ed->isVisible());
    EXPECT_EQ(f.s.Specs[1].MaxPwi, 77);
}

// "abc" once stored 0, "99999999" 3276, "70000" a Maximum PWI of 32767: a box that is not a
// number in its field's range is refused by name, and nothing at all is stored or written.
TEST(SpecEditor, BadEntriesAreRefusedNamingTheBoxAndNothingIsStored) {
    struct Case {
        QLineEdit* frmSpec::*box;
        int index; // for the box arrays, else -1
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {&frmSpec::txtMaxRisingLow, -1, "abc", "Max Rising Slope is not a number !"},
        {&frmSpec::txtMaxRisingHigh, -1, "1e38",
         "Max Rising Slope is out of range !\nAllowed: -99.99 to 99.99 'C/sec"},
        {&frmSpec::txtMaxFallingLow, -1, "-99999",
         "Max Falling Slope is out of range !\nAllowed: -99.99 to 99.99 'C/sec"},
        {&frmSpec::txtMaxFallingHigh, -1, "2 .5", "Max Falling Slope is not a number !"},
        {nullptr, 1, "99999999",
         "T2 (Preheat 1) Temp Range is out of range !\nAllowed: -3276 to 3276 'C"},
        {nullptr, 6, "-1", "T2 (Preheat 1) Time is out of range !\nAllowed: 0 to 32767 sec"},
        {nullptr, 7, "", "T3 (Preheat 2) Time is not a number !"},
        {&frmSpec::txtMaxPWI, -1, "70000", "Maximum PWI is out of range !\nAllowed: 0 to 32767 %"},
        {&frmSpec::txtMaxPWI, -1, "12abc", "Maximum PWI is not a number !"},
        // Once stored as "???-?\u00dF\u00e9" without a word: specs.cfg holds one byte a character.
        {&frmSpec::txtSolderPasteName, -1, "\u041b\u043e\u0442-\u03a9\u00df\u00e9",
         "Solder Paste Name cannot hold \"\u041b\" (U+041B), \"\u043e\" (U+043E), \"\u0442\" "
         "(U+0442), \"\u03a9\" (U+03A9) !\nAllowed: Western European letters and signs "
         "(ISO 8859-1)"},
    };
    for (const Case& c : cases) {
        RefusingEditor f;
        frmSpec* ed = f.ed;
        ed->txtSolderPasteName->setText(QStringLiteral("Changed"));
        ed->txtMaxRisingHigh->setText(QStringLiteral("3.5")); // a good box beside the bad one
        QLineEdit* box = c.box         ? ed->*c.box
                         : c.index < 6 ? ed->txtTempA[size_t(c.index)]
                                       : ed->txtTimeLengthA[size_t(c.index - 5)];
        box->setText(QString::fromUtf8(c.text));
        f.expectRefused(c.message);
        EXPECT_EQ(ed->optSolderPaste[0]->text(), f.before[1].SolderPasteName.text()) << c.text;
    }
}

// "999~150" was stored, turning the range's PWI inside out. A pair of boxes whose ends stand in
// the wrong order is refused by name and nothing is stored; the cooling window's left box holds
// its upper temperature, so there the order is the other way round. "150~150" for a window that
// counts time was stored too, a window no sample lies in: it is refused as well. Equal ends of
// the peak, of a time or of a slope are a range of one value, which stands.
TEST(SpecEditor, RangesWhoseEndsStandInTheWrongOrderAreRefused) {
    struct Case {
        QLineEdit* frmSpec::*box; // null: a box of the arrays
        int index;
        const char* low;
        const char* high;
        const char* message; // null: accepted
    };
    const Case cases[] = {
        {nullptr, 1, "999", "150",
         "T2 (Preheat 1) Temp Range: the low end 999 is above the high end 150 !"},
        {nullptr, 5, "260", "230",
         "T6 (Peak Temp) Temp Range: the low end 260 is above the high end 230 !"},
        {nullptr, 4, "150", "200",
         "T5 (Cooling) Temp Range: the upper end 150 is below the lower end 200 !"},
        {nullptr, 4, "200", "150", nullptr},
        {nullptr, 4, "0", "150", nullptr}, // the cooling window switched off
        {nullptr, 7, "90", "60", "T3 (Preheat 2) Time: the low end 90 is above the high end 60 !"},
        {&frmSpec::txtMaxRisingLow, -1, "3", "1",
         "Max Rising Slope: the low end 3 is above the high end 1 !"},
        {&frmSpec::txtMaxFallingLow, -1, "-1", "-4",
         "Max Falling Slope: the low end -1 is above the high end -4 !"},
        {nullptr, 1, "150", "150",
         "T2 (Preheat 1) Temp Range: the low end 150 equals the high end 150: the window holds no "
         "temperature !"},
        {nullptr, 0, "120", "120",
         "T1 (Temp Rising) Temp Range: the low end 120 equals the high end 120: the window holds "
         "no temperature !"},
        {nullptr, 4, "180", "180",
         "T5 (Cooling) Temp Range: the upper end 180 equals the lower end 180: the window holds "
         "no temperature !"},
        {nullptr, 1, "149", "150", nullptr},
        {nullptr, 5, "240", "240", nullptr},
        {nullptr, 7, "60", "60", nullptr},
        {&frmSpec::txtMaxRisingLow, -1, "2", "2", nullptr},
    };
    for (const Case& c : cases) {
        RefusingEditor f;
        frmSpec* ed = f.ed;
        QLineEdit* low = nullptr;
        QLineEdit* high = nullptr;
        if (c.box == &frmSpec::txtMaxRisingLow) {
            low = ed->txtMaxRisingLow;
            high = ed->txtMaxRisingHigh;
        } else if (c.box == &frmSpec::txtMaxFallingLow) {
            low = ed->txtMaxFallingLow;
            high = ed->txtMaxFallingHigh;
        } else if (c.index < 6) {
            low = ed->txtTempA[size_t(c.index)];
            high = ed->txtTempB[size_t(c.index)];
        } else {
            low = ed->txtTimeLengthA[size_t(c.index - 5)];
            high = ed->txtTimeLengthB[size_t(c.index - 5)];
        }
        low->setText(QString::fromLatin1(c.low));
        high->setText(QString::fromLatin1(c.high));
        if (c.message) {
            f.expectRefused(c.message);
            continue;
        }
        ed->sscmdEnter->click();
        EXPECT_TRUE(f.t.dialogs->messages().empty()) << c.low << "~" << c.high;
    }
}

TEST(SpecEditor, SetDefaultCopiesTheFirstSpecificationButNotItsWindowSelection) {
    EditorFixture f;
    f.s.Options.SolderPasteIdx = 4;
    f.s.Specs[5].WindowSelect[1] = -1;
    frmSpec* ed = f.editor();
    ed->sscmdSetDefaultValue->click();
    SpecRecord expected = f.s.Specs[1];
    expected.WindowSelect = f.s.Specs[5].WindowSelect;
    EXPECT_EQ(f.s.Specs[5], expected);
    EXPECT_EQ(f.s.Specs[5].WindowSelect[1], -1);
    EXPECT_EQ(ed->optSolderPaste[4]->text(), "SAC305    ");
}

TEST(SpecEditor, SlopeWindowChoiceIsCorrectedWhenShown) {
    for (auto [stored, shown, kept] : {std::tuple{7, "30", 5}, std::tuple{0, "20", 3},
                                       std::tuple{-2, "20", 3}, std::tuple{2, "15", 2}}) {
        EditorFixture f;
        f.s.Specs[1].DeltaTIdx = int16_t(stored);
        frmSpec* ed = f.editor();
        EXPECT_EQ(ed->cboDeltat->currentText(), shown);
        EXPECT_EQ(f.s.Specs[1].DeltaTIdx, kept);
    }
}

TEST(SpecEditor, FollowsThePasteListWhileOpen) {
    EditorFixture f;
    f.s.Specs[2].SolderPasteName = QStringLiteral("Second");
    frmSpec* ed = f.editor();
    f.ui.cboSolderPaste_Click(1);
    EXPECT_TRUE(ed->optSolderPaste[1]->isChecked());
    EXPECT_EQ(ed->txtSolderPasteName->text(), "Second");
}

TEST(SpecsFileValidation, OutOfRangeValuesAreHeldWhenRead) {
    TestState t;
    QByteArray rec(86, '\0');
    rec[26] = char(9); // DeltaTIdx 9
    rec[28] = char(0x10);
    rec[29] = char(0x27); // TempRangeLow(1) = 10000
    rec[10] = char(0x00);
    rec[11] = char(0x00);
    rec[12] = char(0xC0);
    rec[13] = char(0x7F); // MaxRisingLow NaN
    QByteArray second(86, '\0');
    second[26] = char(0xFF);
    second[27] = char(0xFF); // DeltaTIdx -1
    t.writeFile("specs.cfg", rec + second);
    ASSERT_TRUE(ReadSpecsFile(t.s()));
    EXPECT_EQ(t.s().Specs[1].DeltaTIdx, 5);
    EXPECT_EQ(t.s().Specs[1].TempRangeLow[1], 3276);
    EXPECT_EQ(t.s().Specs[1].MaxRisingLow, 0.0f);
    EXPECT_EQ(t.s().Specs[2].DeltaTIdx, 3);
    EXPECT_EQ(t.s().Specs[3].DeltaTIdx, 3); // a blank record
}

// ---- Oven-zone table window ----

TEST(ZoneTableWindow, OneZoneHidesTheOtherRowsAndOpensModally) {
    UiFixture f;
    f.s.Options.LineLength = 1000;
    f.s.Options.LineSpeed = 100;
    f.s.Options.ZoneCountMinus1 = 0;
    f.s.Options.ZoneLength[1] = 1000;
    f.s.Options.ZoneUpperTemp[1] = 240;
    frmZoneDisplayX w(f.s);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QLN-K42HXZ") + QString(25, u' ') +
                                   QStringLiteral("*** Zone Display ***"));
    EXPECT_EQ(w.lblUpper[0]->text(), "240");
    EXPECT_EQ(w.lblEndTime[0]->text(), "60.0");
    EXPECT_FALSE(w.lblZone[1]->isVisibleTo(&w));
    EXPECT_TRUE(w.lblZone[0]->isVisibleTo(&w));
    f.ui.ShowZoneTable();
    ASSERT_EQ(f.t.dialogs->asked().size(), 1u);
    EXPECT_EQ(f.t.dialogs->asked()[0].windowName, "frmZoneDisplayX");
}

TEST(SpecsAtStartup, FirstStartCreatesAnEmptyFileBlankPastesAndSelectsTheFirst) {
    TestState t;
    t.s().Options.SolderPasteIdx = 12;
    ASSERT_TRUE(LoadSpecsAtStartup(t.s()));
    EXPECT_EQ(t.readFile("specs.cfg").size(), 0);
    EXPECT_EQ(t.s().Options.SolderPasteIdx, 0);
    const QStringList items = PasteListItems(t.s().Specs);
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items[9], QStringLiteral("#10 ") + QString(10, u' '));
    for (const SpecRecord& r : t.s().Specs) {
        const int16_t expected[6] = {0, -1, 0, -1, 0, -1};
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(r.WindowSelect[i], expected[i - 1]);
    }
}

// The delta-t box once took typing and then threw it away: 25 typed and Enter showed 15 again,
// and 25 typed and left stored the 20 s window. It is a list of its five windows: digits typed
// choose the window they begin, Enter keeps it, and "OK" stores the window the box shows.
TEST(SpecEditor, TheSlopeWindowIsChosenFromTheListAndEnterKeepsIt) {
    struct Case {
        const char* typed;
        bool enter;
        const char* shown;
        int stored;
    };
    for (const Case c :
         {Case{"25", true, "25", 4}, Case{"25", false, "25", 4}, Case{"3", true, "30", 5},
          Case{"15", true, "15", 2}, Case{"10", true, "10", 1}}) {
        EditorFixture f;
        f.s.Specs[1].DeltaTIdx = 2; // "15" chosen
        frmSpec* ed = f.editor();
        ASSERT_FALSE(ed->cboDeltat->isEditable());
        ed->cboDeltat->setFocus();
        QTest::keyClicks(ed->cboDeltat, QString::fromLatin1(c.typed));
        if (c.enter)
            QTest::keyClick(ed->cboDeltat, Qt::Key_Return);
        EXPECT_EQ(ed->cboDeltat->count(), 5) << c.typed;
        EXPECT_EQ(ed->cboDeltat->currentText(), c.shown) << c.typed;
        EXPECT_TRUE(ed->isVisible()) << "Enter pressed no button";
        ed->sscmdEnter->click();
        EXPECT_EQ(f.s.Specs[1].DeltaTIdx, c.stored) << c.typed << " enter " << c.enter;
    }
}

// A fresh installation's pastes have no name: ten blanks, the whole of what the box takes, so
// that typing did nothing until the user selected them. The box shows the name without its
// padding; the record keeps its fixed ten characters.
TEST(SpecEditor, TheNameBoxShowsTheNameWithoutItsPaddingAndTakesTyping) {
    for (const char* stored : {"", "SAC305"}) {
        EditorFixture f;
        f.s.Specs[1].SolderPasteName = QString::fromLatin1(stored);
        frmSpec* ed = f.editor();
        EXPECT_EQ(ed->txtSolderPasteName->text(), QString::fromLatin1(stored));
        ed->txtSolderPasteName->setFocus();
        ed->txtSolderPasteName->end(false);
        QTest::keyClicks(ed->txtSolderPasteName, QStringLiteral("LF"));
        const QString typed = QString::fromLatin1(stored) + QStringLiteral("LF");
        EXPECT_EQ(ed->txtSolderPasteName->text(), typed);
        ed->sscmdEnter->click();
        EXPECT_EQ(f.s.Specs[1].SolderPasteName.text(), typed.leftJustified(10, u' '));
        EXPECT_EQ(f.t.readFile("specs.cfg").left(10), typed.leftJustified(10, u' ').toLatin1());
    }
}

TEST(TempZoneViewPanel, EveryRowOfLimitBoxesReadsFromToDegrees) {
    UiFixture f;
    for (int i = 0; i < 6; ++i) {
        const auto* tilde =
            f.ui.ssframeTempZone->findChild<QLabel*>(QStringLiteral("lblRangeSymbol%1").arg(i));
        const auto* unit =
            f.ui.ssframeTempZone->findChild<QLabel*>(QStringLiteral("lblTempUnit%1").arg(i));
        ASSERT_NE(tilde, nullptr) << i;
        ASSERT_NE(unit, nullptr) << i;
        EXPECT_EQ(tilde->text(), "~");
        EXPECT_EQ(unit->text(), "'C");
        EXPECT_EQ(f.ui.ssframeTempZone->txtTempA[size_t(i)]->parentWidget(), tilde->parentWidget());
    }
    EXPECT_FALSE(f.ui.ssframeTempZone->txtTempB[3]->isVisibleTo(f.ui.ssframeTempZone));
}

// On a full disk the editor once wrote an empty specs.cfg and closed as if it had saved.
TEST(SpecEditor, ASaveOnAFullDiskNamesTheFileAndKeepsTheOldOne) {
    EditorFixture f;
    ASSERT_TRUE(WriteSpecsFile(f.s));
    const QByteArray before = f.t.readFile("specs.cfg");
    frmSpec* ed = f.editor();
    ed->txtMaxPWI->setText(QStringLiteral("77"));
    {
        FileSizeLimit full(500);
        ed->sscmdEnter->click();
    }
    ASSERT_EQ(f.t.dialogs->messages().size(), 1u);
    EXPECT_EQ(f.t.dialogs->messages()[0].text, "specs.cfg could not be written: file too large");
    EXPECT_EQ(f.t.readFile("specs.cfg"), before);
    EXPECT_TRUE(ed->isVisible());
}
