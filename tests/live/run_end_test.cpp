// The end of a live run and the chain after it, with a recording view in place of the windows
// and a line in memory in place of the checker's port: each rule is a few exchanges.

#include "device/serial_link.h"
#include "device/serial_protocol.h"
#include "live/run_end.h"
#include "model/app_state.h"
#include "support/memory_line.h"
#include "support/recording_live_view.h"
#include "support/test_state.h"

#include <gtest/gtest.h>

namespace {

using Answer = MemoryLine::Answer;
const Rgb kWhite(255, 255, 255), kBlack(0, 0, 0), kLightRed(255, 0, 0);

class RunEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        line = &UseMemoryLine(s());
        // The checker answers its battery and acknowledges the rest.
        line->answer = [this](const QByteArray& frame) {
            if (frame.mid(1, 1) == "v")
                return battery.isEmpty() ? Answer{} : Answer{MemoryLine::frame("v" + battery)};
            return Answer{QByteArray(1, proto::ACK)};
        };
        AppState& st = s();
        st.Options.PcbModel = 0;
        st.PcbChannelCount = 8;
        st.PcbTempChannelCount = 6;
        st.TavoChannelCount = 8;
        st.Options.ChannelMask = QStringLiteral("11111111");
        st.Options.SampleTimeIdx = 2;
        for (int l = 1; l <= 10; ++l)
            st.Options.CurveShow(1, l) = -1;
        for (int c = 1; c <= 8; ++c) {
            st.Graph.ChannelMaxTemp[c] = int16_t(2000 + c); // 200.c 'C; 0.67 g on X-v and Z-v
            st.Graph.ChannelMaxTime[c] = float(10 * c) + 0.5f;
        }
        st.ProfileMaxIntTemp = 250;
        st.Live.LiveRecordingStarted = true;
        st.Live.LiveRunEnded = true;
        st.Live.LiveRunActive = true;
    }
    AppState& s() { return ts.s(); }
    const live::RunEndReadouts& shown() const { return view.runEnds.back(); }

    TestState ts;
    MemoryLine* line = nullptr;
    RecordingLiveView view;
    QByteArray battery = "3600";
};

// Each channel's maximum lands on its legend row: the acceleration pair of the models that carry
// it on X-v and Z-v in g, a channel switched off or a curve not shown leaves its row blank.
TEST_F(RunEnd, MaximaStandOnTheRowsOfTheRunsChannels) {
    struct Case {
        const char* name;
        bool tavo;
        int model; // Tavo model of a Tavo run, PCB model of a PCB run
        int channels, temps;
        const char* mask;
        int sampleCode;
        std::array<const char*, 10> temp;
        const char* time1; // row 0
    } cases[] = {
        {"PCB K42HXZ",
         false,
         0,
         8,
         6,
         "11111111",
         2,
         {"200.1", "200.2", "200.3", "200.4", "200.5", "200.6", "", "", "0.67", "0.67"},
         "11"},
        {"PCB K48HX, channel 3 off, 0.1 s",
         false,
         2,
         8,
         8,
         "11011111",
         0,
         {"200.1", "200.2", "", "200.4", "200.5", "200.6", "200.7", "200.8", "", ""},
         "10.5"},
        {"Tavo K44HXZ",
         true,
         1,
         6,
         4,
         "11111111",
         3,
         {"200.1", "200.2", "200.3", "200.4", "", "", "", "", "0.67", "0.67"},
         "11"},
        // Eight thermocouples: its last two channels are temperatures on their own rows.
        {"Tavo K48HX",
         true,
         2,
         8,
         8,
         "11111111",
         3,
         {"200.1", "200.2", "200.3", "200.4", "200.5", "200.6", "200.7", "200.8", "", ""},
         "11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s().Tavo.TavoMode = c.tavo;
        (c.tavo ? s().Options.TavoModel : s().Options.PcbModel) = int16_t(c.model);
        s().TavoChannelCount = int16_t(c.channels);
        s().PcbChannelCount = int16_t(c.channels);
        s().PcbTempChannelCount = int16_t(c.temps);
        s().Options.ChannelMask = QString::fromLatin1(c.mask);
        s().Options.SampleTimeIdx = int16_t(c.sampleCode);
        live::RunEndReadouts r;
        live::RunMaxima(s(), r);
        for (size_t i = 0; i < 10; ++i)
            EXPECT_EQ(r.maxTemp[i], c.temp[i]) << "row " << i;
        EXPECT_EQ(r.maxSec[0], c.time1);
    }
    // A fixture run's temperature channels are temperatures whatever the board model counts.
    {
        s().Tavo.TavoMode = true;
        s().Options.TavoModel = 0;
        s().TavoChannelCount = 8;
        s().Options.PcbModel = 1;
        s().PcbChannelCount = 6;
        s().PcbTempChannelCount = 4;
        live::RunEndReadouts r;
        live::RunMaxima(s(), r);
        const std::array<const char*, 10> rows = {"200.1", "200.2", "200.3", "200.4", "200.5",
                                                  "200.6", "",      "",      "0.67",  "0.67"};
        for (size_t i = 0; i < 10; ++i)
            EXPECT_EQ(r.maxTemp[i], rows[i]) << "row " << i;
    }
    // A curve switched off on the graph window shows no maximum.
    s().Tavo.TavoMode = false;
    s().Options.PcbModel = 0;
    s().TavoChannelCount = s().PcbChannelCount = 8;
    s().PcbTempChannelCount = 6;
    s().Options.ChannelMask = QStringLiteral("11111111");
    s().Options.CurveShow(1, 2) = 0;
    live::RunEndReadouts r;
    live::RunMaxima(s(), r);
    EXPECT_EQ(r.maxTemp[1], "");
    EXPECT_EQ(r.maxSec[1], "");
    EXPECT_EQ(r.maxTemp[0], "200.1");
}

// The battery is asked for at the end of every run and written into the run's header with the
// highest internal temperature; both are shown in the alarm colours past their limits, and the
// battery of a checker that does not say is shown as unread: empty, and no alarm.
TEST_F(RunEnd, BatteryAndInternalTemperatureAtTheirLimits) {
    struct Case {
        QByteArray battery; // empty: no answer
        int intTemp;
        const char *batteryText, *intTempText;
        bool batteryAlarm, intTempAlarm;
    } cases[] = {
        {"3500", 600, "3.50", "60.0", false, false},
        {"3499", 601, "3.50", "60.1", true, true},
        {"", 0, "", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.battery.data());
        battery = c.battery;
        s().ProfileMaxIntTemp = int16_t(c.intTemp);
        s().Live.LiveRunActive = true;
        s().Live.LiveStopRequest = true;
        line->written.clear();
        EXPECT_EQ(live::EndOfRun(s(), view), live::EndOfRunResult::Done);
        EXPECT_EQ(line->written.front(), proto::FrameCommand("v"));
        EXPECT_EQ(shown().battery.text, c.batteryText);
        EXPECT_EQ(shown().battery.back, c.batteryAlarm ? kLightRed : kWhite);
        EXPECT_EQ(shown().battery.fore, c.batteryAlarm ? kWhite : kBlack);
        EXPECT_EQ(shown().intTemp.text, c.intTempText);
        EXPECT_EQ(shown().intTemp.back, c.intTempAlarm ? kLightRed : kWhite);
        const ChannelRecord& head = s().Store.at(SlotMain, 1);
        EXPECT_EQ(head.BatteryMilliVolt, c.battery.isEmpty() ? 0 : c.battery.toInt());
        EXPECT_EQ(head.MaxIntTempX10, c.intTemp);
        EXPECT_FALSE(s().Live.LiveRunActive);
        EXPECT_FALSE(s().Live.LiveStopRequest);
        EXPECT_EQ(view.pointerShape, 14);
    }
}

// A checker that answers the battery query with something else (a late sample reply, a NAK)
// has told nothing of its battery: it is shown unread, with no alarm, and no field of that
// answer is taken for millivolts.
TEST_F(RunEnd, AnAnswerThatIsNoBatteryReadsAsNone) {
    const QByteArray sample = "Q025014300600060006000600060006000100";
    struct Case {
        const char* name;
        QByteArray reply;
    } cases[] = {
        {"a sample reply", MemoryLine::frame(sample)},
        {"NAK", QByteArray(1, proto::NAK)},
        {"another letter", MemoryLine::frame("c11111111")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the run left in the reply buffer: its last sample.
        s().Device.ReplyBuffer = sample;
        s().ProfileBatteryMv = 3720;
        line->answer = [&](const QByteArray& frame) {
            return frame.mid(1, 1) == "v" ? Answer{c.reply} : Answer{QByteArray(1, proto::ACK)};
        };
        EXPECT_EQ(live::EndOfRun(s(), view), live::EndOfRunResult::Done);
        EXPECT_EQ(s().ProfileBatteryMv, 0);
        EXPECT_EQ(s().Store.at(SlotMain, 1).BatteryMilliVolt, 0);
        EXPECT_EQ(shown().battery.text, "");
        EXPECT_EQ(shown().battery.back, kWhite);
    }
}

// A run refused on its first poll closed the port; its battery is still read.
TEST_F(RunEnd, APortTheRunClosedIsOpenedAgainForTheBattery) {
    DeviceLink(s()).close();
    s().Options.CommPortIdx = 2;
    EXPECT_EQ(live::EndOfRun(s(), view), live::EndOfRunResult::Done);
    EXPECT_EQ(line->openedPort, 3);
    EXPECT_EQ(shown().battery.text, "3.60");
    EXPECT_TRUE(ts.dialogs->asked().empty());
}

// Which chain follows the run: chosen by the view of the graph window and the kind of run. A
// run that recorded nothing (its start temperature never reached) is not saved: the chains stop
// there, the window stays open and no set is built from the empty slot.
TEST_F(RunEnd, TheChainFollowsTheViewAndTheKindOfRun) {
    struct Case {
        const char* name;
        bool fullTavo, tavoPwi, tavoRun;
        bool recorded;
        bool saved, closed;
    } cases[] = {
        {"Full Tavo, PCB run", true, false, false, true, true, true},
        {"Tavo PWI, PCB run", false, true, false, true, true, true},
        {"Full Tavo, Tavo run", true, false, true, true, true, true},
        {"another view, PCB run", false, false, false, true, false, false},
        {"another view, Tavo run", false, false, true, true, false, false},
        {"Full Tavo, PCB run, nothing recorded", true, false, false, false, false, false},
        {"Tavo PWI, PCB run, nothing recorded", false, true, false, false, false, false},
        {"Full Tavo, Tavo run, nothing recorded", true, false, true, false, false, false},
        {"Tavo PWI, Tavo run, nothing recorded", false, true, true, false, false, false},
    };
    view.folderPath = ts.dir.path();
    view.fileName = QStringLiteral("BOARD1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s().Live.Hooks.fullTavoView = [&] { return c.fullTavo; };
        s().Live.Hooks.tavoPwiView = [&] { return c.tavoPwi; };
        s().Tavo.TavoMode = c.tavoRun;
        s().Live.LiveRecordingStarted = c.recorded;
        s().Live.LastSavedFile.clear();
        s().Live.RunFile.clear(); // each row a run of its own
        // No set of an earlier row stands.
        s().Tavo.Labels.lblTavoFileName = {};
        for (int slot : {int(SlotRefPcb), int(SlotRefTavo), int(SlotCurTavo)})
            s().SlotFileName[slot].clear();
        ts.dialogs->clear();
        view.closes = 0;
        live::AfterRunChain(s(), view);
        EXPECT_EQ(!s().Live.LastSavedFile.isEmpty(), c.saved);
        EXPECT_EQ(view.closes, c.closed ? 1 : 0);
        EXPECT_FALSE(view.loopOn);
        EXPECT_FALSE(DeviceLink(s()).isOpen());
        if (!c.recorded && (c.fullTavo || c.tavoPwi)) {
            for (int step = 0; step < 3; ++step)
                EXPECT_TRUE(s().Tavo.Labels.lblTavoFileName[size_t(step)].isEmpty()) << step;
            for (int slot : {int(SlotRefPcb), int(SlotRefTavo), int(SlotCurTavo)})
                EXPECT_TRUE(s().SlotFileName[slot].isEmpty()) << slot;
            ASSERT_FALSE(ts.dialogs->messages().empty());
            EXPECT_EQ(ts.dialogs->messages().back().text, "No data was recorded !");
        }
        DeviceLink(s()).open();
    }
}

} // namespace
