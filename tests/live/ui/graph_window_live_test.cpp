// The graph window around live runs: the factory window it opens shows the checker's settings as
// the last run left them, whichever way it is opened; its shut-down closes the serial port.

#include "live_fixture.h"

#include "app/ui/frmGraph.h"
#include "device/ui/frmMain.h"
#include "model/options_record.h"

#include <QAction>
#include <QCheckBox>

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
