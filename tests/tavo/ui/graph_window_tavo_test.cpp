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

TEST(GraphWindowTavo, EngineStepsShowOnThePanel) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->OptTavo->setChecked(true);
    g->OptTavo_Click();
    auto& L = t.s().Tavo.Labels;
    L.lblTavoFileName[1] = "AB12_K42HXZ_Tavo_240315_0940.qpx";
    L.lblTavoFileName[2] = "AB12_K42HXZ_Tavo_240316_0800.qpx";
    L.lblTavoOKNG[0] = "NG";
    tavo::ClearTavoJudgeLabels(t.s());
    EXPECT_EQ(g->ssframeTavo->lblTavoFileName[1]->text(), "AB12_K42HXZ_Tavo_240315_0940.qpx");
    EXPECT_EQ(g->ssframeTavo->lblTavoOKNG[0]->text(), "");
    tavo::JudgeTavoProfile(t.s(), {true, true, true, false, false, false});
    EXPECT_TRUE(t.s().Tavo.DisplayAllMode);
}
