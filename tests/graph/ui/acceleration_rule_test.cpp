/*
 * Checks which channels of each board model count as acceleration and which legend line each
 * channel takes, then draws loaded profiles through the graph fixture to see that channels outside
 * that rule show as temperatures. The fixture tests set the model and channel counts before
 * ShowLoadedProfile reads them.
 */
#include "graph_fixture.h"

TEST(AccelerationRule, OnlyTheLastTwoChannelsOfAVibrationModel) {
    struct Case {
        int model, channel;
        bool accel;
        int line;
    };
    const Case cases[] = {
        {0, 6, false, 6}, {0, 7, true, 9},  {0, 8, true, 10}, // K42HXZ
        {1, 4, false, 4}, {1, 5, true, 9},  {1, 6, true, 10}, // K44HXZ
        {2, 7, false, 7}, {2, 8, false, 8},                   // K48HX: eight thermocouples
        {3, 6, false, 6}, {9, 8, false, 8},                   // K42, unknown
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAccelerationChannel(c.model, c.channel), c.accel)
            << c.model << "/" << c.channel;
        EXPECT_EQ(LegendLineOf(c.model, c.channel), c.line) << c.model << "/" << c.channel;
    }
}

class AccelerationDrawing : public GraphFixture {};

TEST_F(AccelerationDrawing, EightThermocoupleBoardInTheTavoWorkflowIsDrawnAsTemperatures) {
    s.Options.PcbModel = 2;
    s.PcbTempChannelCount = 8;
    s.DataTempChannelCount = 8;
    s.DataModel = 2;
    s.Tavo.TavoMode = true;
    for (int ch : {7, 8})
        for (int i = 1; i <= 3000; ++i)
            s.Store.at(1, ch).Samples[i] = 1800;
    ui->ShowLoadedProfile();
    // 1800 tenths of a degree shows as 180.0 in label index 6, one below channel 7.
    EXPECT_EQ(s.Graph.ChannelMaxTemp[7], 1800);
    EXPECT_EQ(ui->lblMaxTemp[6]->text(), "180.0");
    EXPECT_FALSE(ui->legendGreyed(6));
    EXPECT_EQ(ui->lblMaxTemp[8]->text(), "");
}

TEST_F(AccelerationDrawing, BoardReadWithoutItsAccelerationChannelsHasNone) {
    // A K42HXZ reference board: six thermocouple records, read without X-v and Z-v.
    s.DataChannelCount = 6;
    // The mask's two trailing zeros leave channels 7 and 8 unread, so the ninth legend label stays
    // blank.
    s.DataChannelMask = QStringLiteral("11111100");
    s.Tavo.TavoMode = true;
    ui->ShowLoadedProfile();
    EXPECT_EQ(ui->lblMaxTemp[5]->text(), "220.0"); // channel 6 in degrees, not in g
    EXPECT_EQ(ui->lblMaxTemp[8]->text(), "");
}
