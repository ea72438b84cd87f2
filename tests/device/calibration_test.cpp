/*
 * Tests the calibration offset code and the Calibration window against a simulated checker on the
 * serial link. The calib functions give each channel of a model a grid column and a kind, turn
 * offsets into four-digit codes and back, step and check typed offsets, and build the 'O' command
 * with one code per channel. SSCommand3_Click reads offsets with an 'o' request, fills both rows
 * of boxes and enables SSCommand1_Click, which sends the new ones. The simulator records frames
 * and can inject NAKs, silence or replaced replies. Device.SentOffsets keeps what the checker
 * acknowledged.
 */
#include "device/calibration.h"
#include "device/frmCalib.h"
#include "device/serial_protocol.h"
#include "link_fixture.h"
#include "platform/numeric.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using calib::Kind;
using FK = CheckerSim::FaultKind;

// Model 0 uses columns 0-5, 8 and 9, with acceleration from channel 7. Model 1 drops columns 4 and
// 5, with acceleration from channel 5. Model 2 fills columns 0-7 with temperature only.
TEST(CalibrationCode, ColumnsAndKindsByTavoModel) {
    struct Case {
        int model, channels;
        std::vector<int> columns;
        int firstAcceleration; // channel, 0 for none
    } cases[] = {
        {0, 8, {0, 1, 2, 3, 4, 5, 8, 9}, 7},
        {1, 6, {0, 1, 2, 3, 8, 9}, 5},
        {2, 8, {0, 1, 2, 3, 4, 5, 6, 7}, 0},
    };
    for (const Case& c : cases) {
        const auto plans = calib::ChannelPlans(c.model, c.channels);
        ASSERT_EQ(plans.size(), c.columns.size()) << c.model;
        for (size_t i = 0; i < plans.size(); ++i) {
            EXPECT_EQ(plans[i].channel, int(i) + 1);
            EXPECT_EQ(plans[i].column, c.columns[i]) << c.model << " ch" << i + 1;
            const bool accel = c.firstAcceleration && plans[i].channel >= c.firstAcceleration;
            EXPECT_EQ(plans[i].kind == Kind::Acceleration, accel) << c.model << " ch" << i + 1;
        }
    }
}

// Temperature codes count tenths, with 1000 added for a negative value: 1001 is -0.1 and 1000 is
// 0.0. Acceleration codes are not plain hundredths: 33 shows 0.19 and 9 shows 0.05, with the same
// 1000 for the sign.
TEST(CalibrationCode, DecodesAsTheCheckerCountsIt) {
    struct Case {
        int code;
        Kind kind;
        const char* shown;
    } cases[] = {
        {0, Kind::Temperature, "0.0"},       {5, Kind::Temperature, "0.5"},
        {999, Kind::Temperature, "99.9"},    {1000, Kind::Temperature, "0.0"},
        {1001, Kind::Temperature, "-0.1"},   {1199, Kind::Temperature, "-19.9"},
        {33, Kind::Acceleration, "0.19"},    {9, Kind::Acceleration, "0.05"},
        {1033, Kind::Acceleration, "-0.19"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calib::FormatOffset(calib::DecodeOffset(c.code, c.kind), c.kind), c.shown)
            << c.code;
}

// Each hundredth from -0.19 to 0.19 is formatted, parsed, encoded and decoded, and must format
// back to the same text, so no step is lost to rounding in the acceleration code.
TEST(CalibrationCode, EveryGOffsetSurvivesEncodingAndDecoding) {
    for (int hundredths = -19; hundredths <= 19; ++hundredths) {
        const QString typed = calib::FormatOffset(hundredths / 100.0, Kind::Acceleration);
        const double v = num::Val(typed);
        const int code = calib::EncodeOffset(v, Kind::Acceleration).toInt();
        EXPECT_EQ(
            calib::FormatOffset(calib::DecodeOffset(code, Kind::Acceleration), Kind::Acceleration),
            typed);
    }
    EXPECT_EQ(calib::EncodeOffset(0.01, Kind::Acceleration), "0002");
}

// nullopt means the arrow does nothing. Temperature stops at 19.9 and -19.9, and acceleration at
// 0.19. Stepping down from zero gives -0.1 or -0.01.
TEST(CalibrationCode, ArrowsStepWithinTheirLimits) {
    struct Case {
        const char* box;
        Kind kind;
        bool up;
        std::optional<QString> after;
    } cases[] = {
        {"19.9", Kind::Temperature, true, std::nullopt},
        {"-19.9", Kind::Temperature, false, std::nullopt},
        {"0.0", Kind::Temperature, false, "-0.1"},
        {"19.8", Kind::Temperature, true, "19.9"},
        {"0.18", Kind::Acceleration, true, "0.19"},
        {"0.19", Kind::Acceleration, true, std::nullopt},
        {"0.00", Kind::Acceleration, false, "-0.01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calib::StepOffset(c.box, c.kind, c.up), c.after) << c.box;
}

TEST(CalibrationCode, TypedOffsetsOutsideTheArrowsRangeAreRefused) {
    EXPECT_EQ(calib::TypedOffset("19.9", Kind::Temperature), 19.9);
    EXPECT_EQ(calib::TypedOffset("-19.9", Kind::Temperature), -19.9);
    EXPECT_FALSE(calib::TypedOffset("25", Kind::Temperature));
    EXPECT_FALSE(calib::TypedOffset("-20", Kind::Temperature));
    EXPECT_FALSE(calib::TypedOffset("0.2", Kind::Acceleration));
    EXPECT_FALSE(calib::TypedOffset("abc", Kind::Temperature)); // not an offset of 0
    EXPECT_FALSE(calib::TypedOffset("", Kind::Acceleration));
}

// For model 2's eight temperature channels, 0.5 is 0005, -0.3 is 1003, 19.9 is 0199, -19.9 is 1199
// and 1.0 is 0010. In model 1's six, 0.05 and -0.19 on the acceleration channels become 0009 and
// 1033.
TEST(CalibrationCode, SetCommandsOfTheWorkedExamples) {
    EXPECT_EQ(calib::SetOffsetsCommand(calib::ChannelPlans(2, 8),
                                       {0.5, -0.3, 0.0, 19.9, -19.9, 1.0, 0.0, 0.0}),
              "O00051003000001991199001000000000");
    EXPECT_EQ(
        calib::SetOffsetsCommand(calib::ChannelPlans(1, 6), {0.2, 0.0, -0.1, 0.0, 0.05, -0.19}),
        "O000200001001000000091033");
}

class CalibrationWindow : public LinkFixture {
  protected:
    void SetUp() override {
        LinkFixture::SetUp();
        // Model 1 with 6 channels: boxes in columns 0-3 and 8-9, with channels 5 and 6 measuring
        // acceleration.
        s().Options.TavoModel = 1;
        s().TavoChannelCount = 6;
    }
    // Text of the last frame the simulator received, or empty if none came.
    QString sentText() {
        const auto f = sim.frames();
        return f.empty() ? QString() : QString::fromStdString(f.back().text);
    }
};

TEST_F(CalibrationWindow, ShowsTheModelsColumnsWithNewSetDisabled) {
    // SentOffsets holds tenths for temperature and hundredths for acceleration. So 5 shows as 0.5,
    // and -19 on channel 5 shows as -0.19 in column 8. The new boxes start at zero, and the
    // average 2345 shows as 234.5.
    s().Device.SentOffsets[1] = 5;
    s().Device.SentOffsets[5] = -19;
    s().Device.ChannelAverage[1] = 2345;
    frmCalib w(s(), nullptr);
    w.show();
    EXPECT_EQ(w.windowTitle(), " Tavo Ruroderu         *** Calibration ***");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(w.lblCH[size_t(i)]->isVisible(), i < 4 || i >= 8) << i;
    EXPECT_EQ(w.txtOldTempOffset[0]->text(), "0.5");
    EXPECT_EQ(w.txtTempOffset[0]->text(), "0.0");
    EXPECT_EQ(w.txtOldTempOffset[8]->text(), "-0.19");
    EXPECT_EQ(w.txtTempOffset[8]->text(), "0.00");
    EXPECT_EQ(w.txtAverage[0]->text(), "234.5");
    EXPECT_FALSE(w.SSCommand1->isEnabled());
}

TEST_F(CalibrationWindow, OldReadsTheOffsetsAndEnablesNewSet) {
    // The fields are 0005, 1001, 0000, 0000, 0009 and 1033: channel 1 is 0.5, channel 2 is -0.1,
    // channel 5 is 0.05 and channel 6 is -0.19. Each value is shown in both rows.
    sim.setOffsets("000510010000000000091033");
    frmCalib w(s(), nullptr);
    EXPECT_TRUE(w.SSCommand3_Click());
    EXPECT_EQ(sentText(), "o");
    EXPECT_EQ(w.txtOldTempOffset[0]->text(), "0.5");
    EXPECT_EQ(w.txtTempOffset[1]->text(), "-0.1");
    EXPECT_EQ(w.txtOldTempOffset[8]->text(), "0.05");
    EXPECT_EQ(w.txtTempOffset[9]->text(), "-0.19");
    EXPECT_EQ(w.lblStatus->text(), "Tx End !");
    EXPECT_TRUE(w.SSCommand1->isEnabled());
    EXPECT_FALSE(link().isOpen());
    EXPECT_EQ(link().settings(), proto::PortSettingsFast);
}

// A field such as "-1E9" is line damage: the offsets are asked for again, as after a damaged
// checksum, and never read from it.
TEST_F(CalibrationWindow, AnOffsetReplyWithADamagedFieldIsAskedAgain) {
    sim.setOffsets("000510010000000000091033");
    sim.setReplacement('o', "o0005-1E9000000000000000000000");
    // Only the first 'o' reply is replaced, so the second request gets the real offsets and the
    // read ends without a message.
    sim.setFault('o', {FK::ReplaceText, 1});
    frmCalib w(s(), nullptr);
    EXPECT_TRUE(w.SSCommand3_Click());
    EXPECT_EQ(sim.framesWith('o'), 2);
    EXPECT_EQ(w.txtTempOffset[1]->text(), "-0.1");
    EXPECT_TRUE(ts.dialogs->messages().empty());
}

TEST_F(CalibrationWindow, FailedReadIsReportedAndLeavesTheBoxesAndNewSetAlone) {
    s().Device.SentOffsets[1] = 12;
    // Six NAKs on 'o' make the read fail. The old box keeps 1.2, from SentOffsets[1] of 12.
    sim.setFault('o', {FK::Nak, 6});
    frmCalib w(s(), nullptr);
    EXPECT_FALSE(w.SSCommand3_Click());
    EXPECT_EQ(w.txtOldTempOffset[0]->text(), "1.2");
    EXPECT_EQ(w.txtTempOffset[0]->text(), "0.0");
    EXPECT_FALSE(w.SSCommand1->isEnabled());
    EXPECT_FALSE(link().isOpen());
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "Checker on RS-232 Port 1 does not answer !");
}

TEST_F(CalibrationWindow, NewSetSendsTheCodesAndKeepsWhatTheCheckerAcknowledged) {
    // With RfLink at -1, the write is expected to leave the link on the RF settings, not the fast
    // ones a read leaves.
    s().Options.RfLink = -1;
    frmCalib w(s(), nullptr);
    ASSERT_TRUE(w.SSCommand3_Click());
    const char* typed[] = {"0.2", "0.0", "-0.1", "0.0"};
    for (int i = 0; i < 4; ++i)
        w.txtTempOffset[size_t(i)]->setText(typed[i]);
    w.txtTempOffset[8]->setText("0.05");
    w.txtTempOffset[9]->setText("-0.19");
    EXPECT_TRUE(w.SSCommand1_Click());
    EXPECT_EQ(sentText(), "O000200001001000000091033");
    EXPECT_EQ(sim.programmed().offsets, "000200001001000000091033");
    EXPECT_EQ(link().settings(), proto::PortSettingsRf);
    // Acknowledged values are kept per channel as 0.2 to 2, -0.1 to -1, 0.05 to 5 and -0.19 to
    // -19, not as the sent codes 0009 and 1033.
    EXPECT_EQ(s().Device.SentOffsets[1], 2);
    EXPECT_EQ(s().Device.SentOffsets[3], -1);
    EXPECT_EQ(s().Device.SentOffsets[5], 5);
    EXPECT_EQ(s().Device.SentOffsets[6], -19);
    EXPECT_FALSE(link().isOpen());

    // Reopened, the window shows what was sent as the old offsets; a read gives it back.
    frmCalib again(s(), nullptr);
    EXPECT_EQ(again.txtOldTempOffset[0]->text(), "0.2");
    EXPECT_EQ(again.txtTempOffset[0]->text(), "0.0");
    ASSERT_TRUE(again.SSCommand3_Click());
    EXPECT_EQ(again.txtTempOffset[9]->text(), "-0.19");
}

TEST_F(CalibrationWindow, RefusedWriteLeavesTheSentOffsetsAsTheyWere) {
    s().Device.SentOffsets[1] = 7;
    frmCalib w(s(), nullptr);
    ASSERT_TRUE(w.SSCommand3_Click());
    w.txtTempOffset[0]->setText("1.5");
    // Six NAKs on 'O' fail the write. The status keeps its sending text, and the message reported
    // is the port-open one.
    sim.setFault('O', {FK::Nak, 6});
    EXPECT_FALSE(w.SSCommand1_Click());
    EXPECT_EQ(s().Device.SentOffsets[1], 7);
    EXPECT_EQ(w.lblStatus->text(), "Tx...");
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "RS-232 Port 1 Open Error !");
}

TEST_F(CalibrationWindow, TypedOffsetBeyondTheRangeOrNotANumberIsRefusedBeforeAnythingIsSent) {
    const struct {
        const char* typed;
        const char* want;
    } cases[] = {{"25", "CH3 offset is out of range !\nAllowed: -19.9 to 19.9 'C"},
                 {"abc", "CH3 offset is not a number !"}}; // once sent as 0
    for (const auto& c : cases) {
        frmCalib w(s(), nullptr);
        ASSERT_TRUE(w.SSCommand3_Click());
        sim.clearFrames();
        ts.dialogs->clear();
        // Box 2 is channel 3, a temperature channel with a limit of 19.9. The check runs before
        // the port opens, so no frame is sent and the link stays closed.
        w.txtTempOffset[2]->setText(c.typed);
        EXPECT_FALSE(w.SSCommand1_Click()) << c.typed;
        EXPECT_TRUE(sim.frames().empty()) << c.typed;
        EXPECT_FALSE(link().isOpen()) << c.typed;
        const auto m = ts.dialogs->messages();
        ASSERT_EQ(m.size(), 1u) << c.typed;
        EXPECT_EQ(m[0].text, c.want);
        EXPECT_EQ(m[0].title, "Alarm Message");
    }
}

TEST_F(CalibrationWindow, ArrowsStepTheirColumn) {
    frmCalib w(s(), nullptr);
    w.txtTempOffset[8]->setText("0.18");
    // Box 8 is channel 5, an acceleration box, so the second up-click stays at the 0.19 limit.
    w.UpDown1_UpClick(8);
    EXPECT_EQ(w.txtTempOffset[8]->text(), "0.19");
    w.UpDown1_UpClick(8);
    EXPECT_EQ(w.txtTempOffset[8]->text(), "0.19");
    w.UpDown1_DownClick(0);
    EXPECT_EQ(w.txtTempOffset[0]->text(), "-0.1");
}

TEST_F(CalibrationWindow, CloseDuringAReadEndsSilentlyAndWritesNothingToTheWindow) {
    // A fault of -1 means the checker never answers. The single-shot close can fire only if the
    // read keeps the event loop running, and it must end the read with false and no message.
    sim.setFault('o', {FK::Silence, -1});
    QPointer<frmCalib> w = new frmCalib(s(), nullptr);
    w->show();
    QTimer::singleShot(100, w, [&w] { w->close(); });
    EXPECT_FALSE(w->SSCommand3_Click());
    EXPECT_TRUE(ts.dialogs->asked().empty());
    EXPECT_FALSE(link().isOpen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(CalibrationWindow, CloseDuringAWriteEndsSilentlyAndKeepsTheSentOffsets) {
    frmCalib* w = new frmCalib(s(), nullptr);
    ASSERT_TRUE(w->SSCommand3_Click());
    w->txtTempOffset[0]->setText("1.0");
    sim.setFault('O', {FK::Silence, -1});
    QTimer::singleShot(100, w, [w] { w->close(); });
    EXPECT_FALSE(w->SSCommand1_Click());
    EXPECT_TRUE(ts.dialogs->asked().empty());
    // The write never completed, so channel 1's sent offset stays at its starting 0, not 10.
    EXPECT_EQ(s().Device.SentOffsets[1], 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
