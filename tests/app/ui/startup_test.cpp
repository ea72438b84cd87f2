/*
 * Checks how start-up turns the settings file into the first data slot, and how the start and
 * graph windows reset shared state. Each test gets its own settings folder and program state from
 * TestState. PrepareStartupState is called directly for the copying and clamping cases. frmTitle1
 * is run through its timer for the case with no settings file. Constructing frmGraph is enough to
 * check its resets.
 */
#include "app/startup.h"
#include "app/ui/frmGraph.h"
#include "app/ui/frmTitle1.h"
#include "model/app_state.h"
#include "support/patience.h"
#include "support/test_state.h"

#include <QApplication>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {
// Zone z gets lower 100+z, upper 200+z and length 300+z, so a copied value shows its zone: zone
// 3's length reads 303. edit runs last and overrides any of these.
QByteArray settingsWith(std::function<void(OptionsRecord&)> edit) {
    OptionsRecord o;
    o.ChannelMask = QStringLiteral("11111111");
    o.LineSpeed = 80;
    o.LineLength = 3000;
    for (int z = 1; z <= 24; ++z) {
        o.ZoneLowerTemp[z] = float(100 + z);
        o.ZoneUpperTemp[z] = float(200 + z);
        o.ZoneLength[z] = int16_t(300 + z);
    }
    edit(o);
    return encodeOptions(o);
}
} // namespace

TEST(Startup, PreparesSlotOneFromTheSettings) {
    TestState t;
    t.writeFile("options.cfg", settingsWith([](OptionsRecord& o) {
        // A count of 2 means zones 1 to 3, so zone 4's length stays 0. A port index of 20 is
        // expected back as 15.
        o.ZoneCountMinus1 = 2;
        o.SampleTimeIdx = 4;
        o.CommPortIdx = 20;
    }));
    PrepareStartupState(t.s());
    const ChannelRecord& h = t.s().Store.at(1, 1);
    EXPECT_EQ(h.SampleTimeIdx, 4);
    EXPECT_EQ(h.ChannelMask.text(), "11111111");
    EXPECT_EQ(h.LineSpeed, 80);
    EXPECT_EQ(h.LineLength, 3000);
    EXPECT_EQ(h.ZoneLength[3], 303);
    EXPECT_EQ(h.ZoneLength[4], 0); // only zones 1..3
    EXPECT_EQ(t.s().Options.CommPortIdx, 15);
    for (int ch = 1; ch <= 8; ++ch) {
        EXPECT_EQ(t.s().Store.at(1, ch).Samples[1], 4095);
        EXPECT_EQ(t.s().Store.at(1, ch).Samples[8008], 4095);
    }
    EXPECT_EQ(t.s().ShownSlotMask, "100000000");
    EXPECT_EQ(t.s().SampleTimeName[7], "10s");
    EXPECT_EQ(t.s().SampleCountValue[6], 500);
}

TEST(Startup, ZoneCountPastTheTableStopsAt24AndAppliesDefaults) {
    TestState t;
    t.writeFile("options.cfg", settingsWith([](OptionsRecord& o) {
        // 30 asks for 31 zones. Copying stops at zone 24 (length 324), zone 25 stays 0, and the
        // stored options are expected to fall back to their defaults.
        o.ZoneCountMinus1 = 30;
        o.SampleTimeIdx = 5;
    }));
    PrepareStartupState(t.s());
    EXPECT_EQ(t.s().Store.at(1, 1).ZoneLength[24], 324);
    EXPECT_EQ(t.s().Store.at(1, 1).ZoneLength[25], 0);
    EXPECT_EQ(t.s().Options.SampleTimeIdx, 2); // failure defaults
}

TEST(Startup, NegativeZoneCountCopiesNothing) {
    TestState t;
    t.writeFile("options.cfg", settingsWith([](OptionsRecord& o) { o.ZoneCountMinus1 = -5; }));
    PrepareStartupState(t.s());
    EXPECT_EQ(t.s().Store.at(1, 1).ZoneLength[1], 0);
}

TEST(Startup, MissingSettingsStillReachTheGraphWindow) {
    TestState t;
    bool opened = false;
    frmTitle1 title(t.s(), [&] { opened = true; });
    // A short wait, so start-up finishes quickly. No settings file is written first, so start-up
    // must create one with defaults.
    title.Timer1.setInterval(50);
    title.show();
    patience::WaitUntil([&] { return title.startupDone(); });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(QFileInfo::exists(t.path("options.cfg")));
    EXPECT_EQ(t.s().Options.SampleTimeIdx, 2);
    EXPECT_EQ(t.s().Options.ChannelMask.text(), "11111111");
    EXPECT_TRUE(t.dialogs->asked().empty()); // start-up shows no message
}

TEST(GraphWindowLoad, ResetsViewStateAndShowFlags) {
    TestState t;
    t.s().Graph.CursorStep = 3;
    t.s().Graph.ZoomInMode = true;
    t.s().ShownSlotMask = "111111111";
    // Set so the constructor's reset of show flags to 0 can be seen. Flag (1,10) is expected as -1
    // afterwards.
    t.s().Options.CurveShow(3, 4) = -1;
    frmGraph g(t.s());
    EXPECT_EQ(t.s().Graph.CursorStep, 0);
    EXPECT_FALSE(t.s().Graph.ZoomInMode);
    EXPECT_EQ(t.s().ShownSlotMask, "100000000");
    EXPECT_EQ(t.s().ActiveSlot, 0);
    EXPECT_EQ(t.s().Options.CurveShow(1, 10), -1);
    EXPECT_EQ(t.s().Options.CurveShow(3, 4), 0);
    EXPECT_TRUE(g.windowTitle().startsWith("Tavo Ruroderu v3.10"));
    EXPECT_TRUE(g.windowTitle().contains("*** Graph Display ***"));
}
