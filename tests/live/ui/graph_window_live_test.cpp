// The graph window around live runs: the factory window it opens shows the checker's settings as
// the last run left them, whichever way it is opened; its shut-down closes the serial port.

#include "live_fixture.h"

#include "app/ui/frmGraph.h"
#include "device/ui/frmMain.h"
#include "model/options_record.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>

namespace {

using GraphWindowAroundLiveRuns = LiveFixture;

TEST_F(GraphWindowAroundLiveRuns, ToolbarAndMenuShowTheSettingsOfTheLastRun) {
    // A K44HXZ: six channels, the last two measuring acceleration.
    s().Options.PcbModel = 1;
    s().Options.TavoModel = 1;
    s().PcbChannelCount = 6;
    s().PcbTempChannelCount = 4;
    s().TavoChannelCount = 6;
    auto checker = [&](int sampleCode) {
        setProfile(12);
        CheckerSim::Run r = sim.run();
        r.mask = "111111";
        r.sampleCode = sampleCode;
        sim.setRun(r);
    };
    // The graph window starts up from these settings, as the program does before any run.
    ASSERT_TRUE(WriteSettingsFile(s()));
    frmGraph g(s());
    g.Timer1.stop();
    g.Timer2_Timer();
    // Runs are saved by hand here, whatever view the window would start in.
    s().Live.Hooks.fullTavoView = [] { return false; };
    s().Live.Hooks.tavoPwiView = [] { return false; };
    auto run = [&] {
        // A minute apart, so that each run is saved under a name of its own.
        s().clock.setFixed(s().clock.now().addSecs(60));
        auto w = record(LiveRole::RefTavo, "BOARD1");
        EXPECT_EQ(w->sscmdSave_Click(), live::SaveResult::Saved);
    };
    struct Route {
        const char* name;
        std::function<void()> open;
    } routes[] = {
        {"toolbar", [&] { g.Toolbar1_ButtonClick(QStringLiteral("btnFactory")); }},
        {"menu", [&] { g.mnuFactory->trigger(); }},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        // A first Tavo run at 0.1 s: its save brings the factory window's fields into being.
        checker(0);
        run();
        // A second run at 1 s.
        checker(3);
        run();
        s().Tavo.TavoMode = false;
        EXPECT_TRUE(messages().empty()) << messages().front().toStdString();

        r.open();
        auto* f = g.findChild<frmMain*>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->lblSampleTime->text(), "1s");
        EXPECT_EQ(f->lblTotalSamples->text(), "500");
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(f->sschkChannel[size_t(k)]->isChecked(), k < 4 || k >= 8) << k;
        f->close();
        delete f;
    }
}

// The graph window draws its first picture on a tick 200 ms after it opens. A run started before
// that tick is left alone by it: the tick once set the run's sample count back to 0 and came back
// every 200 ms for the whole run, so the run's samples were written over from the first, and a
// run time the run had recorded already, typed then, ended the run at its next sample unasked.
TEST_F(GraphWindowAroundLiveRuns, ARunStartedBeforeTheFirstPictureIsLeftAloneByItsTick) {
    setProfile(60);
    s().Options.FullRunTime = 200;
    ASSERT_TRUE(WriteSettingsFile(s()));
    frmGraph g(s());
    g.Timer1.stop(); // it ticks below, while the run records
    g.Timer2_Timer();
    g.OptCursorInform->click(); // Time Analysis: the run is saved by hand
    auto w = openWindow(LiveRole::RefPcb, "BOARD7.qpx", &g);
    int32_t before = -1, after = -1;
    bool armedAgain = true;
    atIndex(*w, 30, [&] {
        before = s().Live.LiveSampleCount;
        g.Timer1_Timer();
        after = s().Live.LiveSampleCount;
        armedAgain = g.Timer1.isActive();
        // A run time the run has recorded already, typed now: the run asks before it ends.
        w->txtRealRunTime->setText(QStringLiteral("5"));
        w->txtRealRunTime_EditingFinished();
    });
    ts.dialogs->answerMessage(dlg::Answer::No);
    w->sscmdStart_Click();
    ASSERT_TRUE(runEnded(*w));
    EXPECT_GT(before, 0);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(armedAgain);
    const std::vector<QString> m = messages();
    ASSERT_EQ(m.size(), 1u) << (m.empty() ? "" : m.front().toStdString());
    EXPECT_TRUE(m[0].contains("a Full Run Time of 5 s ends it now.")) << m[0].toStdString();
    EXPECT_EQ(s().Live.Ending, LiveEnding::CheckerEnded);
    expectEverySampleSaved(*w, 6, 60);
}

TEST_F(GraphWindowAroundLiveRuns, ShuttingTheGraphWindowDownClosesTheSerialPort) {
    ASSERT_TRUE(link().open());
    frmGraph g(s());
    g.Timer1.stop();
    g.Timer2.stop();
    g.show();
    g.close();
    EXPECT_FALSE(link().isOpen());
}

} // namespace
