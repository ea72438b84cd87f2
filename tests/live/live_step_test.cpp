// The poll step of a live run on its own: a recording view in place of the windows and a line in
// memory in place of the checker's port, so that each rule is one short exchange.

#include "board_run_setup.h"
#include "device/serial_link.h"
#include "device/serial_protocol.h"
#include "live/live_decode.h"
#include "live/live_run.h"
#include "live/run_end.h"
#include "model/app_state.h"
#include "support/memory_line.h"
#include "support/recording_live_view.h"
#include "support/test_state.h"

#include <gtest/gtest.h>

namespace {

using Answer = MemoryLine::Answer;

class LiveStep : public ::testing::Test {
  protected:
    void SetUp() override {
        line = &UseMemoryLine(s());
        // The checker acknowledges whatever is not scripted ("E" at the end of a run).
        line->answer = [](const QByteArray&) { return Answer{QByteArray(1, proto::ACK)}; };

        AppState& st = s();
        SetUpBoardRun(st);
        st.Live.RepeatPaceMs = 1;
        st.Live.SilenceLimitMs = 100;
        LiveState& L = st.Live;
        L.LiveRunActive = true;
        L.LiveRunEnded = false;
    }
    AppState& s() { return ts.s(); }
    SerialLink& link() { return *s().Device.Link; }

    static QByteArray reply(int raw) { return BoardSampleReply(raw); }

    TestState ts;
    MemoryLine* line = nullptr;
    RecordingLiveView view;
};

TEST_F(LiveStep, WaitingForTheStartShowsTheTemperaturesAndRecordsNothing) {
    // 600 corrects to 625: below the start temperature of 70.0 'C.
    EXPECT_EQ(live::HandleLiveReply(s(), view, reply(600)), live::StepResult::Running);
    EXPECT_EQ(view.readouts[1], "62.7");
    EXPECT_EQ(view.readouts[6], "62.7");
    EXPECT_EQ(s().Live.LivePollIndex, 1);
    EXPECT_EQ(s().Live.LiveSampleCount, 0);
    EXPECT_FALSE(s().Live.LiveRecordingStarted);
    EXPECT_EQ(view.points, 0);
    EXPECT_TRUE(view.progresses.empty());
}

// With a record length of 500 samples the bar moves a fifth of a percent a sample; a run cut
// short keeps the share of the record it filled (it once jumped to 100 % at every ending).
TEST_F(LiveStep, ProgressIsTheRecordedShareAndARunCutShortKeepsIt) {
    live::HandleLiveReply(s(), view, reply(675)); // 700 after the correction: the trigger
    EXPECT_TRUE(s().Live.LiveRecordingStarted);
    EXPECT_EQ(s().Live.LivePollIndex, 0); // the same index is asked again and recorded
    live::HandleLiveReply(s(), view, reply(675));
    live::HandleLiveReply(s(), view, reply(689));
    s().Live.LiveStopRequest = true;
    EXPECT_EQ(live::HandleLiveReply(s(), view, reply(689)), live::StepResult::Ended);
    EXPECT_EQ(view.progresses, (std::vector<double>{0.2, 0.4, 0.6}));
    EXPECT_EQ(line->written.back(), QByteArray::fromHex("0245343503")); // "E" to the checker
    live::EndOfRun(s(), view);
    EXPECT_EQ(view.progresses.back(), 0.6);
    EXPECT_EQ(view.statuses.back(), "Display End!");
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[3], 714);
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[4], SampleNone);
}

TEST_F(LiveStep, TheFirstSampleIsAPointAndTheCurvesStartWithTheSecond) {
    live::HandleLiveReply(s(), view, reply(675));
    live::HandleLiveReply(s(), view, reply(675));
    EXPECT_EQ(view.points, 8);
    EXPECT_EQ(view.lines, 0);
    EXPECT_EQ(view.time, "0.0");
    EXPECT_TRUE(view.rx);
    EXPECT_TRUE(view.secondsOn);
    live::HandleLiveReply(s(), view, reply(700));
    EXPECT_EQ(view.lines, 8);
    EXPECT_EQ(view.time, "0.5");
    EXPECT_EQ(view.readouts[1], "72.5");
    EXPECT_EQ(view.readouts[9], "0.57"); // X-v in g
}

// A curve that leaves the plot is cut at its edges as the profile graph cuts it: a Z-v of
// 1.00 g and a temperature of 339.9 'C lie above the frame, nothing is drawn to them, and the
// next value inside is joined to the top edge where the pen rested. Z-v at 1.00 g was drawn on the
// picture's top edge, above the frame's top line.
TEST_F(LiveStep, ACurveLeavingThePlotIsCutAtItsEdges) {
    AppState& st = s();
    for (int line = 1; line <= 10; ++line)
        st.Options.CurveColor(1, line) = 1000 + line; // a pen of each line's own
    // X-v at raw 100 (0.57 g) and Z-v at raw `zv`; the six temperatures at `raw`.
    auto sample = [&](int raw, const char* zv) {
        QByteArray r = reply(raw);
        r.replace(r.size() - 4, 4, zv);
        return r;
    };
    live::HandleLiveReply(st, view, sample(1000, "0100")); // the trigger
    live::HandleLiveReply(st, view, sample(1000, "0174")); // sample 1: Z-v 1.00 g
    live::HandleLiveReply(st, view, sample(1000, "0174"));
    live::HandleLiveReply(st, view, sample(1000, "0100")); // Z-v back at 0.57 g
    live::HandleLiveReply(st, view, sample(3380, "0100")); // 339.9 'C
    live::HandleLiveReply(st, view, sample(1000, "0100"));
    ASSERT_EQ(st.Store.at(SlotMain, 8).Samples[1], 3000);
    ASSERT_EQ(st.Store.at(SlotMain, 1).Samples[4], 3399);
    auto of = [&](int line) {
        std::vector<RecordingLiveView::Plotted> drawn;
        for (const auto& p : view.plotted)
            if (p.color == 1000 + line)
                drawn.push_back(p);
        return drawn;
    };
    const double SW = view.scaleWidth, SH = view.scaleHeight;
    // The line from the top edge at recorded sample `from` (0-based) to value v at the next.
    auto fromTheTop = [&](const RecordingLiveView::Plotted& p, int from, int v, bool vibration) {
        EXPECT_EQ(p.x0, live::LivePenX(SW, from, 500));
        EXPECT_EQ(p.y0, 0);
        EXPECT_EQ(p.x1, live::LivePenX(SW, from + 1, 500));
        EXPECT_EQ(p.y1, live::LivePenY(SH, v, 3000, vibration));
    };
    // Z-v: nothing at samples 0 and 1, then a line from the top edge down to 0.57 g.
    const auto zv = of(10);
    ASSERT_EQ(zv.size(), 3u);
    fromTheTop(zv[0], 1, 1724, true);
    // S1: its point, two lines, nothing to 339.9 'C, and from the top edge back down.
    const auto s1 = of(1);
    ASSERT_EQ(s1.size(), 4u);
    fromTheTop(s1[3], 3, 1020, false);
    // X-v, inside throughout, is drawn whole: its point and five lines.
    EXPECT_EQ(of(9).size(), 5u);
    for (const auto& p : view.plotted)
        EXPECT_TRUE(p.y0 >= 0 && p.y1 >= 0 && p.y0 <= SH && p.y1 <= SH);
}

// Three low readings in a row hold the channel's last value, the fourth zeroes it and greys its
// legend box for the rest of the run.
TEST_F(LiveStep, ALowChannelIsHeldThreeTimesThenZeroedAndGreyed) {
    live::HandleLiveReply(s(), view, reply(1000));
    live::HandleLiveReply(s(), view, reply(1000)); // sample 1: 995 + 25
    QByteArray low = reply(1000);
    low.replace(9, 4, "0030"); // channel 1 reads 3.4 'C after the correction
    for (int k = 0; k < 4; ++k)
        live::HandleLiveReply(s(), view, low);
    const ChannelRecord& ch1 = s().Store.at(SlotMain, 1);
    EXPECT_EQ(ch1.Samples[2], 1020);
    EXPECT_EQ(ch1.Samples[4], 1020);
    EXPECT_EQ(ch1.Samples[5], 0);
    EXPECT_TRUE(view.legendOpen[1]);
    live::HandleLiveReply(s(), view, reply(1000));
    EXPECT_EQ(ch1.Samples[6], 0); // greyed for the rest of the run
    EXPECT_EQ(s().Store.at(SlotMain, 2).Samples[6], 1020);
}

TEST_F(LiveStep, APollAnsweredNotYetIsAskedAgainUntilTheSampleComes) {
    s().Live.LiveRecordingStarted = true;
    s().Live.LiveSampleCount = 3;
    s().Live.LivePollIndex = 9;
    line->script({{QByteArray(1, proto::NAK)},
                  {QByteArray(1, proto::ACK)},
                  {MemoryLine::frame("q0250145006001000-1E9100010001000010000100")},
                  {MemoryLine::frame(reply(1000))}});
    EXPECT_EQ(live::PollLiveSample(s(), view), live::StepResult::Running);
    ASSERT_EQ(line->written.size(), 4u);
    for (const QByteArray& f : line->written)
        EXPECT_EQ(f, proto::FrameCommand("Q0009"));
    EXPECT_EQ(s().Live.LiveSampleCount, 4);
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[4], 1020);
}

TEST_F(LiveStep, OnlySilenceEndsTheWaitAndTheCheckerIsToldToStop) {
    s().Live.LiveRecordingStarted = true;
    s().Live.LiveSampleCount = 3;
    line->answer = [](const QByteArray& frame) {
        return frame.mid(1, 1) == "E"   ? Answer{QByteArray(1, proto::ACK)}
               : frame.mid(1, 1) == "s" ? Answer{MemoryLine::frame("s2")}
                                        : Answer{};
    };
    EXPECT_EQ(live::PollLiveSample(s(), view), live::StepResult::Ended);
    // 100 ms of 20-ms waits: polls at 0, 20, 40, 60 and 80 ms, then "E" (after the query that
    // marks the polls' late answers off, which the checker answers).
    ASSERT_EQ(line->written.size(), 7u);
    EXPECT_EQ(line->written[5], proto::FrameCommand("s"));
    for (size_t k = 0; k < 5; ++k)
        EXPECT_EQ(line->written[k], proto::FrameCommand("Q0000")) << k;
    EXPECT_EQ(line->clock().nowMs(), 100);
    EXPECT_EQ(line->written.back(), QByteArray::fromHex("0245343503"));
    ASSERT_EQ(ts.dialogs->messages().size(), 1u);
    EXPECT_EQ(ts.dialogs->messages()[0].text,
              "No reply from the checker for 0.1 s: the run has ended !\n\nCheck that the "
              "checker is switched on, that its cable is plugged in at both ends, and that COM1 "
              "is the port that cable is on (Factory \u203A Configurations \u203A Serial Port "
              "chooses it).");
    EXPECT_TRUE(s().Live.LiveRunEnded);
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[3], SampleNone); // nothing made up
}

} // namespace
