// The live-run window belongs to the window that opened it and reads whole in every role.

#include "live/live_run.h"
#include "live/ui/frmRealDisplay.h"
#include "support/test_state.h"
#include "support/ui/window_checks.h"

#include <QDialog>
#include <QLabel>
#include <gtest/gtest.h>

TEST(LiveWindowRules, EveryRoleBelongsToItsOpenerAndReadsWhole) {
    const LiveRole roles[] = {LiveRole::RefPcb, LiveRole::RefTavo, LiveRole::CurTavo};
    for (LiveRole role : roles) {
        SCOPED_TRACE(int(role));
        TestState t;
        AppState& s = t.s();
        s.PcbChannelCount = 8;
        s.PcbTempChannelCount = 6;
        s.TavoChannelCount = 8;
        // A last data folder as long as the settings keep one, as the window must show it.
        s.Options.DataDir = t.dir.makeLongestRecordFolder();
        QWidget graph;
        graph.setObjectName(QStringLiteral("frmGraph"));
        graph.show();
        bool checked = false;
        t.dialogs->answerModal([&](QDialog& d) {
            EXPECT_TRUE(OpenedByAndReadsCleanly(d, graph));
            // The widest thresholds the settings allow.
            auto& w = static_cast<frmRealDisplay&>(d);
            w.lblStartMeasAirTemp->setText(QStringLiteral("3276.7"));
            w.lblStartMeasIntTemp->setText(QStringLiteral("-3276.8"));
            EXPECT_TRUE(ReadsCleanly(d));
            // Every status a run shows reads whole, the longest the late status gets among them.
            for (const char* text : live::status::All) {
                w.status(QString::fromLatin1(text));
                EXPECT_TRUE(ReadsCleanly(d)) << text;
            }
            checked = true;
            return int(QDialog::Rejected);
        });
        ShowLiveRunWindow(s, role, &graph);
        EXPECT_TRUE(checked);
    }
}
