/*
 * Checks the device model table and the rules built on it: the display names, the tags used in
 * data file names, which models have a fixture logger and how many channels it has, the channel
 * masks for a whole profile and for a board without vibration, and where vibration channels land
 * on the ten graph lines. Indexes outside the table, 4 and -1, are probed as well. For these,
 * names and kind tags must be empty, the model tag falls back to model 0's, and the fixture count
 * is eight.
 */
#include "model/device_models.h"

#include <gtest/gtest.h>

#include <set>

// Model 3 has no fixture logger, yet it reports eight fixture channels, the same as model 0. The
// out-of-range rows report the same count and no name.
TEST(DeviceModelTable, NamesTagsAndFixtureModels) {
    struct Row {
        int model;
        const char* name;
        const char* tag;
        bool tavo;
        int tavoChannels;
    };
    const Row rows[] = {
        {0, "QLN-K42HXZ", "K42HXZ", true, 8},
        {1, "QLN-K44HXZ", "K44HXZ", true, 6},
        {2, "QLN-K48HX", "K48HX", true, 8},
        {3, "QLN-K42", "K42", false, 8}, // no fixture logger: counted as the first model
        {4, "", "K42HXZ", false, 8},
        {-1, "", "K42HXZ", false, 8},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(DeviceModelName(r.model), QString::fromLatin1(r.name)) << r.model;
        EXPECT_STREQ(DeviceModelTable(r.model).tag, r.tag) << r.model;
        EXPECT_EQ(IsTavoModel(r.model), r.tavo) << r.model;
        EXPECT_EQ(TavoChannelCountOf(r.model), r.tavoChannels) << r.model;
    }
}

// A kind tag is the model tag wrapped in underscores with the kind's suffix. It is empty for an
// out-of-range model and for the fixture kind of model 3, which has no fixture logger.
TEST(DeviceModelTable, KindTagsOfDataFileNames) {
    struct Row {
        int model;
        const char* refPcb;
        const char* pcb;
        const char* tavo;
    };
    const Row rows[] = {
        {0, "_K42HXZ_PCB_Ref_", "_K42HXZ_PCB_", "_K42HXZ_Tavo_"},
        {1, "_K44HXZ_PCB_Ref_", "_K44HXZ_PCB_", "_K44HXZ_Tavo_"},
        {2, "_K48HX_PCB_Ref_", "_K48HX_PCB_", "_K48HX_Tavo_"},
        {3, "_K42_PCB_Ref_", "_K42_PCB_", ""},
        {4, "", "", ""},
        {-1, "", "", ""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(DeviceKindTag(r.model, FileKind::RefPcb), QString::fromLatin1(r.refPcb));
        EXPECT_EQ(DeviceKindTag(r.model, FileKind::Pcb), QString::fromLatin1(r.pcb));
        EXPECT_EQ(DeviceKindTag(r.model, FileKind::Tavo), QString::fromLatin1(r.tavo));
    }
}

// Each ProfileChannels value holds the channel count, the temperature channel count, the mask and
// the model. With vibration, the temperature count is the channel count minus two: model 0 counted
// by six gives 4. Its mask stays the model's own "11111111" even then. The board variants count
// temperature channels only.
TEST(DeviceModelTable, ChannelsOfAProfile) {
    struct Row {
        const char* name;
        ProfileChannels got;
        ProfileChannels want;
    };
    const Row rows[] = {
        {"K42HXZ whole", ModelChannels(0, 8), {8, 6, "11111111", 0}},
        {"K44HXZ whole", ModelChannels(1, 6), {6, 4, "11111100", 1}},
        {"K48HX whole", ModelChannels(2, 8), {8, 8, "11111111", 2}},
        {"K42 whole", ModelChannels(3, 6), {6, 6, "11111100", 3}},
        // Counted by another model's logger: the pair is still the last two of the count.
        {"K42HXZ by six", ModelChannels(0, 6), {6, 4, "11111111", 0}},
        {"K42HXZ board", BoardChannelsWithoutVibration(0, 6), {6, 6, "11111100", 0}},
        {"K44HXZ board", BoardChannelsWithoutVibration(1, 4), {4, 4, "11110000", 1}},
        {"K48HX board", BoardChannelsWithoutVibration(2, 8), {8, 8, "11111111", 2}},
        {"K42 board", BoardChannelsWithoutVibration(3, 6), {6, 6, "11111100", 3}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.want) << r.name;
}

// Every model and every count a window can hold: the vibration pair is the last two channels of a
// model with vibration and lands on lines 9 and 10; no two channels share a line; no line lies
// outside the ten.
TEST(DeviceModelTable, VibrationPairOnLinesNineAndTen) {
    for (int model = -1; model <= DeviceModelCount; ++model)
        for (int n = 0; n <= 8; ++n) {
            std::set<int> lines;
            for (int c = 1; c <= n; ++c) {
                const bool pair = HasVibration(model) && n >= 2 && c > n - 2;
                EXPECT_EQ(IsVibrationChannel(model, n, c), pair) << model << "/" << n << "/" << c;
                const int line = VibrationLineOf(model, n, c);
                EXPECT_EQ(line, pair ? c + 10 - n : c) << model << "/" << n << "/" << c;
                EXPECT_TRUE(line >= 1 && line <= 10);
                EXPECT_TRUE(lines.insert(line).second) << model << "/" << n << "/" << c;
            }
            EXPECT_EQ(TempChannelsOf(model, n), HasVibration(model) ? std::max(0, n - 2) : n);
        }
    EXPECT_EQ(VibrationLineOf(0, 8, 11), 0); // no eleventh line
    EXPECT_EQ(VibrationLineOf(2, 8, 0), 0);
}

// The table's own rows agree with the rules over it.
TEST(DeviceModelTable, RowsAgreeWithTheRules) {
    // Checks every row inside the table against the derived rules. The whole-profile mask is 8
    // characters wide with one '1' per channel, and its temperature count matches the row. The
    // board mask has one '1' per temperature channel, and exactly the channels after the
    // temperature channels, up to the channel count, count as acceleration channels.
    for (int model = 0; model < DeviceModelCount; ++model) {
        const DeviceModelInfo& m = DeviceModelTable(model);
        const ProfileChannels whole = ModelChannels(model, m.channelCount);
        EXPECT_EQ(whole.tempChannelCount, m.tempChannelCount) << model;
        EXPECT_EQ(whole.mask.count(u'1'), m.channelCount) << model;
        EXPECT_EQ(whole.mask.size(), 8) << model;
        const ProfileChannels board = BoardChannelsWithoutVibration(model, m.tempChannelCount);
        EXPECT_EQ(board.mask.count(u'1'), m.tempChannelCount) << model;
        for (int c = 1; c <= 8; ++c)
            EXPECT_EQ(IsAccelerationChannel(model, c),
                      c > m.tempChannelCount && c <= m.channelCount)
                << model << "/" << c;
    }
}

// These are single values taken from the table itself: model 0's mask, model 1's four temperature
// channels, model 2 without vibration, model 3's six-channel mask, and the fixture channel counts
// of models 0 to 2.
TEST(ModelRows, PcbAndTavoTables) {
    EXPECT_EQ(DeviceModelMask(0), "11111111");
    EXPECT_EQ(DeviceModelTable(1).tempChannelCount, 4);
    EXPECT_FALSE(HasVibration(2));
    EXPECT_EQ(DeviceModelMask(3), "11111100");
    EXPECT_EQ(TavoChannelCountOf(0), 8);
    EXPECT_EQ(TavoChannelCountOf(1), 6);
    EXPECT_EQ(TavoChannelCountOf(2), 8);
}
