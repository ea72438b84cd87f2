#include "live/live_decode.h"

#include "device/serial_link.h"
#include "device/serial_protocol.h"
#include "live/live_run.h"
#include "model/app_state.h"
#include "board_run_setup.h"
#include "support/memory_line.h"
#include "support/recording_live_view.h"
#include "support/test_state.h"

#include <gtest/gtest.h>

using namespace live;

namespace {

TEST(LiveDecode, StandardCorrectionTableA) {
    struct Row {
        int in, out;
    } rows[] = {{549, 553},   {550, 552},   {3999, 3975}, {4000, 0}, {40, 44},
                {3500, 3489}, {1949, 1949}, {2699, 2707}, {1, 5}};
    for (auto r : rows)
        EXPECT_EQ(StandardCorrection(int16_t(r.in)), r.out) << r.in;
}

TEST(LiveDecode, AlternateCorrectionTableB) {
    struct Row {
        int in, out;
    } rows[] = {{5000, 4999}, {9999, 4999}, {1000, 990}, {99, 93}, {4999, 4939}, {2000, 2002}};
    for (auto r : rows)
        EXPECT_EQ(AlternateCorrection(int16_t(r.in)), r.out) << r.in;
}

TEST(LiveDecode, ReferenceClampTableCWithTableB) {
    struct Row {
        int raw, ref, out;
    } rows[] = {{1000, 1430, 990},  {1000, 1411, 971},  {1000, 1410, 970},  {1000, 1449, 1009},
                {1000, 1450, 1010}, {5000, 1450, 5019}, {1000, 1500, 1010}, {1000, 1300, 970}};
    for (auto r : rows)
        EXPECT_EQ(ReferenceClampCompensation(AlternateCorrection(int16_t(r.raw)), int16_t(r.ref)),
                  r.out)
            << r.raw << " R " << r.ref;
}

TEST(LiveDecode, VibrationScalingTableF) {
    struct Row {
        int in, out;
    } rows[] = {{173, 2983}, {174, 3000}, {999, 3000}, {1, 17}, {0, 0}, {-5, 0}};
    for (auto r : rows)
        EXPECT_EQ(VibrationScaling(int16_t(r.in)), r.out) << r.in;
}

TEST(LiveDecode, ReplyFields) {
    const QByteArray p = "Q0251143012340087 12x  ";
    EXPECT_EQ(ReplyField(p, 1), 251);
    EXPECT_EQ(ReplyField(p, 2), 1430);
    EXPECT_EQ(ReplyField(p, 3), 1234);
    EXPECT_EQ(ReplyField(p, 4), 87);
    EXPECT_EQ(ReplyField(p, 5), 12); // blanks are skipped, reading stops at the letter
    EXPECT_EQ(ReplyField(p, 6), 0);  // blanks only
    EXPECT_EQ(ReplyField(p, 7), 0);  // past the reply
}

TEST(LiveDecode, ChannelPlans) {
    const ChannelPlan keep{3, 3, "111"};
    struct Row {
        const char* name;
        ChannelPlan plan;
        int count, temp;
        const char* mask;
    } rows[] = {
        {"Tavo 0", LiveChannelPlan(true, 0, 8, 6, 4, "11000000", keep), 8, 6, "11111111"},
        {"Tavo 1", LiveChannelPlan(true, 1, 6, 6, 4, "11000000", keep), 6, 4, "11111100"},
        {"Tavo 2", LiveChannelPlan(true, 2, 8, 6, 4, "11000000", keep), 8, 8, "11111111"},
        {"Tavo 3", LiveChannelPlan(true, 3, 8, 6, 4, "11000000", keep), 3, 3, "111"},
        {"PCB", LiveChannelPlan(false, 0, 8, 6, 4, "11000000", keep), 6, 4, "11000000"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.plan.count, r.count);
        EXPECT_EQ(r.plan.tempCount, r.temp);
        EXPECT_EQ(r.plan.mask, QString(r.mask));
    }
}

TEST(LiveDecode, LegendAndDisplayLines) {
    const ChannelPlan k44{6, 4, "11111100"};
    EXPECT_EQ(DecodeLegendLine(4, k44, true, 1), 4);
    EXPECT_EQ(DecodeLegendLine(5, k44, true, 1), 9);
    EXPECT_EQ(DecodeLegendLine(6, k44, true, 1), 10);
    EXPECT_EQ(DecodeLegendLine(5, k44, false, 1), 5); // a PCB run decodes on its own lines
    EXPECT_EQ(DisplayLine(5, k44, false, 1), 9);      // but shows acceleration on X-v and Z-v
    EXPECT_EQ(DisplayLine(5, k44, false, 3), 5);
}

TEST(LiveDecode, FrameGeometry) {
    // A picture 15600 twips wide: time 0 on the left axis at 600, the run's end at 10/11 of the
    // plot, which ends 480 twips short of the right edge (the acceleration scale stands there).
    EXPECT_EQ(LivePenX(15600, 0, 100), 600);
    EXPECT_EQ(LivePenX(15600, 100, 100), 600 + 13200);
    // 1040 × 1060 units: 330.0 'C at the top, 0 'C at 1000.
    EXPECT_EQ(LivePenY(1060, 0, 3000, false), 1000);
    EXPECT_EQ(LivePenY(1060, 3300, 3000, false), 0);
    EXPECT_EQ(LivePenY(1060, 0, 3000, true), 909); // 0 g at 30.0 'C
    EXPECT_EQ(LivePenY(1060, 3000, 3000, true), 0);
}

// The live frame cuts a curve where the profile graph cuts it: a temperature from 330.0 'C up
// and a vibration from 1.00 g up lie above the plot, and the pen rests on its top edge; a
// vibration below -0.1 g lies below the time axis (at 1000 of 1060 units). A Z-v of 1.00 g was
// drawn on the picture's top edge, above the frame's top line.
TEST(LiveDecode, ValuesOutsideThePlotLiftThePenOntoTheEdgeTheyPassed) {
    struct Row {
        const char* name;
        int v;
        bool vibration;
        LivePen pen;
    };
    const Row rows[] = {
        {"0 'C", 0, false, {1000, false}},
        {"329.9 'C", 3299, false, {0, false}},
        {"330.0 'C", 3300, false, {0, true}},
        {"349.9 'C", 3499, false, {0, true}},
        {"-0.1 'C", -1, false, {1000, true}},
        {"0 g", 0, true, {909, false}},
        {"0.99 g", 2999, true, {0, false}},
        {"1.00 g", 3000, true, {0, true}},
        {"-0.10 g", -300, true, {1000, false}},
        {"below -0.10 g", -301, true, {1000, true}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const LivePen pen = LivePenAt(1060, r.v, 3000, r.vibration);
        EXPECT_EQ(pen.cut, r.pen.cut);
        EXPECT_EQ(pen.y, r.pen.y);
    }
}

// A "q" reading that table C lowers to 50 or below was once stored as a temperature (raw 67 with
// a reference of 140.0 'C stored as 41, 4.1 'C), although the open rule calls such a value an
// open channel. The open test is on the value that is stored; a reading the correction puts at
// 50 or below stays open whatever the reference.
TEST(LiveDecode, TheOpenTestIsOnTheValueThatIsStored) {
    struct Row {
        const char* letter;
        int raw, reference;
        std::optional<int> stored;
    } rows[] = {
        {"q", 67, 1400, std::nullopt}, // 61, then -20: 41
        {"q", 76, 1410, std::nullopt}, // 70, then -20: 50
        {"q", 77, 1410, 51},           // 71, then -20
        {"q", 60, 1420, std::nullopt}, // 54, then -10: 44
        {"q", 1000, 1410, 970},
        {"q", 1000, 1449, 1009},
        {"q", 5000, 1450, 5019},
        {"q", 40, 1450, std::nullopt}, // 34: open before any compensation
        {"q", 0, 1450, std::nullopt},
        {"Q", 40, 1430, std::nullopt}, // 44 by table A, no 25 added
        {"Q", 549, 1430, 578},
        {"Q", 550, 1300, 577},
        {"Q", 3999, 1430, 4000},
        {"Q", 4000, 1430, std::nullopt},
    };
    for (const Row& r : rows) {
        const auto got = LiveTemperature(int16_t(r.raw), r.letter[0] == 'q', int16_t(r.reference));
        EXPECT_EQ(got ? std::optional<int>(*got) : std::nullopt, r.stored)
            << r.letter << r.raw << " R " << r.reference;
    }
    // Every reading under every reference: stored above 50, or open.
    for (const bool alternate : {false, true})
        for (const int reference : {1, 1300, 1410, 1411, 1420, 1430, 1449, 1450, 3499})
            for (int raw = 0; raw <= 9999; ++raw) {
                const auto got = LiveTemperature(int16_t(raw), alternate, int16_t(reference));
                const int corrected = raw == 0 ? 0
                                               : (alternate ? AlternateCorrection(int16_t(raw))
                                                            : StandardCorrection(int16_t(raw)));
                if (got) {
                    EXPECT_GT(*got, OpenChannelMax) << raw << " R " << reference;
                }
                if (corrected <= OpenChannelMax) {
                    EXPECT_FALSE(got) << raw << " R " << reference;
                }
            }
}

// The run's own handling of such replies: the poll step over a line in memory.
class LiveReplies : public ::testing::Test {
  protected:
    void SetUp() override {
        line = &UseMemoryLine(s());
        line->answer = [](const QByteArray&) {
            return MemoryLine::Answer{QByteArray(1, proto::ACK)};
        };
        AppState& st = s();
        SetUpBoardRun(st);
        st.Live.RepeatPaceMs = 1;
        st.Live.SilenceLimitMs = 100;
        LiveState& L = st.Live;
        L.LiveRunActive = true;
        L.LiveRunEnded = false;
        L.LiveRecordingStarted = true;
        L.LiveSampleCount = 3;
        L.LivePollIndex = 9;
        for (int c = 1; c <= 8; ++c)
            for (int n = 1; n <= 3; ++n)
                st.Store.at(SlotMain, c).Samples[n] = int16_t(c <= 6 ? 1000 : 1724);
    }
    AppState& s() { return ts.s(); }

    TestState ts;
    MemoryLine* line = nullptr;
    RecordingLiveView view;
};

// The fuzz target's finding: channel 1 of "q0250 1400 0067 ..." stored as 41.
TEST_F(LiveReplies, AQReadingTheCompensationLowersIntoTheOpenRangeIsNotATemperature) {
    const QByteArray reply =
        "q02501400" + QByteArray("0067") + QByteArray("1000").repeated(5) + "01000100";
    live::HandleLiveReply(s(), view, reply);
    EXPECT_EQ(s().Live.LiveSampleCount, 4);
    EXPECT_EQ(s().Live.LowReadingCount[1], 1);
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[4], 1000); // the previous value held
    EXPECT_EQ(s().Store.at(SlotMain, 2).Samples[4], 970);
}

// A reply cut short once became a sample: its missing fields read as 0, a cut field as the digits
// it kept (channel 8 stored as 17 instead of 1724). It is asked for again, as line noise is.
TEST_F(LiveReplies, AReplyCutShortIsAskedAgain) {
    const QByteArray whole = "Q02501430" + QByteArray("1000").repeated(6) + "01000100";
    for (const qsizetype keep : {qsizetype(1), qsizetype(9), qsizetype(21), qsizetype(39)}) {
        SetUp();
        line->script({{MemoryLine::frame(whole.left(keep))}, {MemoryLine::frame(whole)}});
        EXPECT_EQ(live::PollLiveSample(s(), view), live::StepResult::Running) << keep;
        ASSERT_EQ(line->written.size(), 2u) << keep;
        EXPECT_EQ(line->written[0], line->written[1]) << keep; // the same index asked again
        EXPECT_EQ(s().Live.LiveSampleCount, 4) << keep;
        EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[4], 1020) << keep;
        EXPECT_EQ(s().Store.at(SlotMain, 8).Samples[4], 1724) << keep;

        // Handed over whole or not at all: a cut reply on its own changes nothing.
        const LiveState before = s().Live;
        live::HandleLiveReply(s(), view, whole.left(keep));
        EXPECT_EQ(s().Live.LiveSampleCount, before.LiveSampleCount) << keep;
        EXPECT_EQ(s().Live.LivePollIndex, before.LivePollIndex) << keep;
    }
}

} // namespace
