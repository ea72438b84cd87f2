// The rules behind the Tavo panel, the project window and the Simulation view that need no
// window: the PWI panel's three states, the "Cur" maximum column, names and times of files.
#include "tavo/cur_max_labels.h"
#include "tavo/panel_rules.h"
#include "tavo/project_file.h"

#include <gtest/gtest.h>

using namespace tavo;

TEST(PwiPanelState, ToggleShowsShortAndHidesFromEitherShownState) {
    EXPECT_EQ(TogglePwiPanel(PwiPanelState::Hidden), PwiPanelState::ShownByToggle);
    EXPECT_EQ(TogglePwiPanel(PwiPanelState::ShownByToggle), PwiPanelState::Hidden);
    EXPECT_EQ(TogglePwiPanel(PwiPanelState::ShownByView), PwiPanelState::Hidden);
    EXPECT_EQ(PwiPanelHeight(PwiPanelState::ShownByToggle), 3375);
    EXPECT_EQ(PwiPanelHeight(PwiPanelState::ShownByView), 4215);
    EXPECT_EQ(PwiPanelHeight(PwiPanelState::Hidden), 4215);
    EXPECT_EQ(ViewPwiCaption(PwiPanelState::ShownByToggle), "Off PWI");
    EXPECT_EQ(ViewPwiCaption(PwiPanelState::ShownByView), "View PWI");
    EXPECT_EQ(ViewPwiCaption(PwiPanelState::Hidden), "View PWI");
}

TEST(PwiPanelState, OnlyTheTavoPwiViewRunsStepThreeLive) {
    EXPECT_TRUE(Step3RunsLive(PwiPanelState::ShownByView));
    EXPECT_FALSE(Step3RunsLive(PwiPanelState::ShownByToggle));
    EXPECT_FALSE(Step3RunsLive(PwiPanelState::Hidden));
}

namespace {
CurMaxInputs inputs(int model, const QString& mask) {
    CurMaxInputs in;
    in.model = model;
    in.channelCount = model == 1 ? 6 : 8;
    in.channelMask = mask;
    for (int k = 0; k < 8; ++k) {
        in.maxTemp[size_t(k)] = int16_t(2405 + k * 10);
        in.maxTime[size_t(k)] = 100.0f + float(k);
    }
    return in;
}
} // namespace

TEST(CurMaxLabels, K44HXZPutsFourTemperaturesFirstAndTheVibrationPairAtEightAndNine) {
    CurMaxInputs in = inputs(1, QStringLiteral("11110000"));
    in.maxTemp[4] = 1500; // X-v, 1/3000 g
    in.maxTemp[5] = 750;
    std::array<QString, 10> temp, sec;
    temp[4] = QStringLiteral("kept");
    CurMaxLabelTexts(in, temp, sec);
    EXPECT_EQ(temp[0], "240.5");
    EXPECT_EQ(temp[3], "243.5");
    EXPECT_EQ(sec[3], "103.0");
    EXPECT_EQ(temp[4], ""); // no channel reaches positions 4..7: nothing of another profile
    // Channels 5 and 6 are off in the mask: not shown, blanked.
    EXPECT_EQ(temp[8], "");
    EXPECT_EQ(temp[9], "");

    in.channelMask = QStringLiteral("11111100"); // as step 2 sets it for the K44HXZ
    CurMaxLabelTexts(in, temp, sec);
    EXPECT_EQ(temp[8], "0.50");
    EXPECT_EQ(temp[9], "0.25");
    EXPECT_EQ(sec[8], "104.0");
}

TEST(CurMaxLabels, K48HXShowsEightTemperatureChannels) {
    CurMaxInputs in = inputs(2, QStringLiteral("11111111"));
    std::array<QString, 10> temp, sec;
    CurMaxLabelTexts(in, temp, sec);
    EXPECT_EQ(temp[7], "247.5");
    EXPECT_EQ(temp[8], "");
}

// A board is shown by its own model, whatever the fixture's: a K48HX board's eight temperature
// channels in S1..S8 in degrees, none as X-v or Z-v; a K42HXZ board read without its vibration
// pair (a Cur PCB loaded in the workflow) its six temperatures; a channel without a sample
// (the board's X-v of a fixture that measures none) blank.
TEST(CurMaxLabels, ABoardIsShownByItsOwnModel) {
    std::array<QString, 10> temp, sec;
    CurMaxInputs k48 = inputs(2, QStringLiteral("11111111"));
    temp.fill(QStringLiteral("x"));
    CurMaxLabelTexts(k48, temp, sec);
    EXPECT_EQ(temp[4], "244.5");
    EXPECT_EQ(temp[5], "245.5");
    EXPECT_EQ(temp[6], "246.5");
    EXPECT_EQ(temp[7], "247.5");
    EXPECT_EQ(temp[8], ""); // no channel of the board reaches X-v or Z-v
    EXPECT_EQ(temp[9], "");

    CurMaxInputs k42 = inputs(0, QStringLiteral("11111100"));
    k42.channelCount = 6;
    temp.fill(QStringLiteral("x"));
    CurMaxLabelTexts(k42, temp, sec);
    EXPECT_EQ(temp[5], "245.5");
    EXPECT_EQ(temp[8], "");

    CurMaxInputs k42Full = inputs(0, QStringLiteral("11111111"));
    k42Full.measured = [](int c) { return c < 7; };
    temp.fill(QStringLiteral("x"));
    CurMaxLabelTexts(k42Full, temp, sec);
    EXPECT_EQ(temp[8], "");
    EXPECT_EQ(sec[8], "");
    EXPECT_EQ(temp[5], "245.5");
}

TEST(CurMaxLabels, AVibrationChannelSwitchedOffOrGreyedIsBlank) {
    CurMaxInputs in = inputs(0, QStringLiteral("11111111"));
    in.curveShown = [](int p) { return p != 8; };
    in.legendGreyed = [](int p) { return p == 2; };
    std::array<QString, 10> temp, sec;
    temp.fill(QStringLiteral("x"));
    sec.fill(QStringLiteral("x"));
    CurMaxLabelTexts(in, temp, sec);
    EXPECT_EQ(temp[8], "");
    EXPECT_EQ(sec[8], "");
    EXPECT_EQ(temp[2], "");
    EXPECT_FALSE(temp[9].isEmpty());
    EXPECT_EQ(temp[1], "241.5");
}

TEST(ProjectLines, TakeTheirExtensionAsFound) {
    const std::pair<const char*, const char*> table[] = {
        {"BOARD1", "BOARD1.qpx"},
        {"BOARD1.qpx.bak", "BOARD1.qpx"},
        {"BOARD1.QPX", "BOARD1.QPX.qpx"},
        {"BOARD1.qpx", "BOARD1.qpx"},
    };
    for (auto [line, name] : table)
        EXPECT_EQ(DataFileNameOfLine(QString::fromLatin1(line)), QString::fromLatin1(name)) << line;
}

TEST(ProjectLines, ChannelPlansFollowTheModels) {
    const ChannelPlan k44 = RefPcbPlan(1, 6, 4);
    EXPECT_EQ(k44.channelCount, 4);
    EXPECT_EQ(k44.mask, "11110000");
    const ChannelPlan k42hxz = RefPcbPlan(0, 8, 6);
    EXPECT_EQ(k42hxz.channelCount, 6);
    EXPECT_EQ(k42hxz.mask, "11111100");
    const ChannelPlan k48 = RefPcbPlan(2, 8, 8);
    EXPECT_EQ(k48.channelCount, 8);
    const ChannelPlan tavo44 = RefTavoPlan(1, 6);
    EXPECT_EQ(tavo44.channelCount, 6);
    EXPECT_EQ(tavo44.tempChannelCount, 4);
    EXPECT_EQ(tavo44.mask, "11111100");
    EXPECT_EQ(RefTavoPlan(2, 8).tempChannelCount, 8);
}

// The stored simulation is a data file: it carries the data-file extension, so that File Open
// and the pickers list it.
// The Simulation view's speed-change list and the cm/min change each entry stands for.
TEST(ListEntries, ConveyorDelta) {
    EXPECT_EQ(SpeedDeltaEntry(0), "+30");
    EXPECT_EQ(SpeedDeltaEntry(21), "+09");
    EXPECT_EQ(SpeedDeltaEntry(29), "+01");
    EXPECT_EQ(SpeedDeltaEntry(30), "0");
    EXPECT_EQ(SpeedDeltaEntry(31), "-01");
    EXPECT_EQ(SpeedDeltaEntry(60), "-30");
    for (int i = 0; i <= 60; ++i)
        EXPECT_EQ(SpeedDeltaEntry(i).toInt(), SpeedDeltaOfIndex(i)) << i;
}

TEST(SimulationNames, DefaultStoreNameIsTheBaselineUpToItsFirstDotAsADataFile) {
    EXPECT_EQ(SimulationStoreName(QStringLiteral("ABC_PCB_0101.qpx")), "ABC_PCB_0101_Sim.qpx");
    EXPECT_EQ(SimulationStoreName(QStringLiteral("A.B.qpx")), "A_Sim.qpx");
    EXPECT_EQ(DataFileNameOf(QStringLiteral("/runs/ABC_Sim")), "/runs/ABC_Sim.qpx");
    EXPECT_EQ(DataFileNameOf(QStringLiteral("/runs/ABC_Sim.qpx")), "/runs/ABC_Sim.qpx");
    EXPECT_EQ(DataFileNameOf(QStringLiteral("/runs/ABC_Sim.dat")), "/runs/ABC_Sim.dat");
    EXPECT_EQ(SpeedDeltaOfIndex(0), 30);
    EXPECT_EQ(SpeedDeltaOfIndex(30), 0);
    EXPECT_EQ(SpeedDeltaOfIndex(60), -30);
}
