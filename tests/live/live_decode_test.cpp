#include "live/live_decode.h"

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

} // namespace
