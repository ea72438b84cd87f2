/*
 * Drives the Tavo panel of a started graph window through three paths. Its options button opens
 * one non-modal frmTavoOptions, whose OK copies the typed values to the panel labels and to the
 * options. Each vibration limit notes the raw value it is NG from. The engine's label calls on the
 * state show on the panel. Each test first checks OptTavo and calls OptTavo_Click to show the
 * panel.
 */
#include "app/ui/frmGraph.h"
#include "support/test_state.h"
#include "support/ui/started_graph.h"
#include "tavo/tavo_engine.h"
#include "tavo/ui/frmTavoOptions.h"
#include "tavo/ui/tavo_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {} // namespace

TEST(GraphWindowTavo, TavoOptionsButtonOpensTheDialogAndItsOkReachesThePanel) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->OptTavo->setChecked(true);
    g->OptTavo_Click();
    ASSERT_TRUE(g->ssframeTavo->SSCommand12->isEnabled());
    g->ssframeTavo->SSCommand12->click();
    // The dialog is found as a child of the graph window, so it is parented to it.
    auto* w = g->findChild<frmTavoOptions*>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    g->ssframeTavo->SSCommand12->click(); // a second press opens no second window
    EXPECT_EQ(g->findChildren<frmTavoOptions*>().size(), 1);
    w->txtTolPT->setText("4");
    w->txtZvLimit->setText("0.75");
    w->sscmdEnter->click();
    EXPECT_EQ(g->ssframeTavo->lblTolPT->text(), "4");
    EXPECT_EQ(g->ssframeTavo->lblZvLimit->text(), "0.75");
    EXPECT_EQ(t.s().Options.TolPT, 4);
}

// Each vibration limit says, where it is typed and where the panel shows it, from which raw value
// it is NG (the limit is not in g, so its caption says none). A limit not set says nothing.
TEST(GraphWindowTavo, EachVibrationLimitSaysFromWhichRawValueItIsNg) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->OptTavo->setChecked(true);
    g->OptTavo_Click();
    g->ssframeTavo->SSCommand12->click();
    auto* w = g->findChild<frmTavoOptions*>();
    ASSERT_NE(w, nullptr);
    w->txtXvLimit->setText("1.2");
    w->txtZvLimit->setText("0.75");
    // The note scales the typed limit by 1000: 1.2 gives raw 1200 and 0.75 gives raw 750; 0, or
    // text that is no number, leaves the note empty.
    EXPECT_EQ(w->lblXvLimitNote->text(), "NG from raw 1200");
    EXPECT_EQ(w->lblZvLimitNote->text(), "NG from raw 750");
    w->txtXvLimit->setText("0");
    EXPECT_EQ(w->lblXvLimitNote->text(), "");
    w->txtXvLimit->setText("abc");
    EXPECT_EQ(w->lblXvLimitNote->text(), "");
    w->txtXvLimit->setText("3");
    w->sscmdEnter->click();
    const tavo::TavoPanel& p = *g->ssframeTavo;
    EXPECT_EQ(p.lblXvLimit->text(), "3");
    EXPECT_EQ(p.lblXvLimitNote->text(), "NG from raw 3000");
    EXPECT_EQ(p.lblZvLimitNote->text(), "NG from raw 750");
    for (QLabel* note : {p.lblXvLimitNote, p.lblZvLimitNote})
        EXPECT_TRUE(note->toolTip().contains("not in g")) << note->objectName().toStdString();
    QStringList captions;
    for (const QLabel* l : p.findChildren<QLabel*>())
        if (l->text().contains("v Limit"))
            captions << l->text();
    // Sorted, so the order of the panel's children does not matter; exactly two captions may carry
    // the text.
    captions.sort();
    EXPECT_EQ(captions, QStringList({"X-v Limit", "Z-v Limit"}));
}

TEST(GraphWindowTavo, EngineStepsShowOnThePanel) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->OptTavo->setChecked(true);
    g->OptTavo_Click();
    auto& L = t.s().Tavo.Labels;
    L.lblTavoFileName[1] = "AB12_K42HXZ_Tavo_240315_0940.qpx";
    L.lblTavoFileName[2] = "AB12_K42HXZ_Tavo_240316_0800.qpx";
    L.lblTavoOKNG[0] = "NG";
    // Clearing the judge labels keeps the file names and empties the verdicts. The panel follows
    // the state's labels without a separate refresh.
    tavo::ClearTavoJudgeLabels(t.s());
    EXPECT_EQ(g->ssframeTavo->lblTavoFileName[1]->text(), "AB12_K42HXZ_Tavo_240315_0940.qpx");
    EXPECT_EQ(g->ssframeTavo->lblTavoOKNG[0]->text(), "");
    // Six flags, three of them set; the call leaves the state in Display All mode.
    tavo::JudgeTavoProfile(t.s(), {true, true, true, false, false, false});
    EXPECT_TRUE(t.s().Tavo.DisplayAllMode);
}
