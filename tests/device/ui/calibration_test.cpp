#include "device/calibration.h"
#include "device/serial_protocol.h"
#include "device/ui/frmCalib.h"
#include "link_fixture.h"
#include "platform/numeric.h"
#include "support/memory_line.h"
#include "support/test_state.h"
#include "support/ui/window_checks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

using calib::Kind;
using FK = CheckerSim::FaultKind;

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

TEST(CalibrationCode, SetCommandsOfTheWorkedExamples) {
    // The offsets typed in the boxes, sent as "New Set" sends them.
    auto command = [](const std::vector<calib::ChannelPlan>& plans,
                      const std::vector<const char*>& boxes) {
        std::vector<calib::OffsetToSend> offsets;
        for (size_t i = 0; i < plans.size(); ++i) {
            const auto o =
                calib::OffsetForNewSet(std::nullopt, QString::fromLatin1(boxes[i]), plans[i].kind);
            EXPECT_TRUE(o) << boxes[i];
            offsets.push_back(o.value_or(calib::OffsetToSend{}));
        }
        return calib::SetOffsetsCommand(offsets);
    };
    EXPECT_EQ(command(calib::ChannelPlans(2, 8),
                      {"0.5", "-0.3", "0.0", "19.9", "-19.9", "1.0", "0.0", "0.0"}),
              "O00051003000001991199001000000000");
    EXPECT_EQ(command(calib::ChannelPlans(1, 6), {"0.2", "0.0", "-0.1", "0.0", "0.05", "-0.19"}),
              "O000200001001000000091033");
}

// On the clock the tests control: a wait ends because the checker was silent for it, never
// because the machine was busy.
class CalibrationWindow : public LinkFixture {
  protected:
    void SetUp() override {
        LinkFixture::SetUp();
        clock = &useManualClock();
        s().Options.TavoModel = 1;
        s().TavoChannelCount = 6;
    }
    ManualClock* clock = nullptr;
    QString sentText(size_t fromEnd = 0) {
        const auto f = sim.frames();
        return f.size() <= fromEnd ? QString()
                                   : QString::fromStdString(f[f.size() - 1 - fromEnd].text);
    }
};

TEST_F(CalibrationWindow, ShowsTheModelsColumnsWithNewSetDisabled) {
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
    sim.setFault('o', {FK::ReplaceText, 1});
    frmCalib w(s(), nullptr);
    EXPECT_TRUE(w.SSCommand3_Click());
    EXPECT_EQ(sim.framesWith('o'), 2);
    EXPECT_EQ(w.txtTempOffset[1]->text(), "-0.1");
    EXPECT_TRUE(ts.dialogs->messages().empty());
}

// The refusal once read "does not answer": the checker did answer, with a NAK.
TEST_F(CalibrationWindow, FailedReadIsReportedAndLeavesTheBoxesAndNewSetAlone) {
    s().Device.SentOffsets[1] = 12;
    sim.setFault('o', {FK::Nak, 6});
    frmCalib w(s(), nullptr);
    EXPECT_FALSE(w.SSCommand3_Click());
    EXPECT_EQ(w.txtOldTempOffset[0]->text(), "1.2");
    EXPECT_EQ(w.txtTempOffset[0]->text(), "0.0");
    EXPECT_FALSE(w.SSCommand1->isEnabled());
    EXPECT_FALSE(link().isOpen());
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "Checker on RS-232 Port 1 refused the command !\n\nThe checker refused "
                         "the command \"o\": it answered NAK.");
}

TEST_F(CalibrationWindow, NewSetSendsTheCodesAndKeepsWhatTheCheckerAcknowledged) {
    s().Options.RfLink = -1;
    frmCalib w(s(), nullptr);
    ASSERT_TRUE(w.SSCommand3_Click());
    const char* typed[] = {"0.2", "0.0", "-0.1", "0.0"};
    for (int i = 0; i < 4; ++i)
        w.txtTempOffset[size_t(i)]->setText(typed[i]);
    w.txtTempOffset[8]->setText("0.05");
    w.txtTempOffset[9]->setText("-0.19");
    EXPECT_TRUE(w.SSCommand1_Click());
    // Sent, then asked back.
    EXPECT_EQ(sentText(1), "O000200001001000000091033");
    EXPECT_EQ(sentText(), "o");
    EXPECT_EQ(sim.programmed().offsets, "000200001001000000091033");
    EXPECT_EQ(link().settings(), proto::PortSettingsRf);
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

// The refusal once read as the port-open error alone, although the port had opened: the message
// keeps that text and says which command the checker refused.
TEST_F(CalibrationWindow, RefusedWriteLeavesTheSentOffsetsAsTheyWere) {
    s().Device.SentOffsets[1] = 7;
    frmCalib w(s(), nullptr);
    ASSERT_TRUE(w.SSCommand3_Click());
    w.txtTempOffset[0]->setText("1.5");
    sim.setFault('O', {FK::Nak, 6});
    EXPECT_FALSE(w.SSCommand1_Click());
    EXPECT_EQ(s().Device.SentOffsets[1], 7);
    EXPECT_EQ(w.lblStatus->text(), "Refused!");
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "RS-232 Port 1 Open Error !\n\nThe port opened. The checker refused the "
                         "command \"O001500000000000000000000\": it answered NAK.");
}

// Three damaged replies once ended "Old ?" and "New Set" as if the checker had refused them: a
// burst of damaged replies and line noise is ridden out, and the offsets go both ways.
TEST_F(CalibrationWindow, ABurstOfDamagedRepliesToOldAndNewSetIsRiddenOut) {
    sim.setOffsets("00121002" + std::string(24, '0'));
    sim.setFault('o', {FK::BadChecksum, 30});
    frmCalib w(s(), nullptr);
    ASSERT_TRUE(w.SSCommand3_Click());
    EXPECT_EQ(sim.framesWith('o'), 31);
    EXPECT_EQ(w.txtTempOffset[0]->text(), "1.2");
    EXPECT_EQ(w.txtTempOffset[1]->text(), "-0.2");
    w.txtTempOffset[0]->setText("1.5");
    sim.setFault('O', {FK::Garbage, 20});
    EXPECT_TRUE(w.SSCommand1_Click());
    EXPECT_EQ(sim.framesWith('O'), 21);
    EXPECT_EQ(sim.programmed().offsets.substr(0, 8), "00151002");
    EXPECT_EQ(s().Device.SentOffsets[1], 15);
    EXPECT_TRUE(ts.dialogs->messages().empty());
    EXPECT_EQ(w.lblStatus->text(), "Tx End !");
}

// An acknowledgement that came after its time-out, once "New Set" had sent the offsets again,
// was taken for it, and the checker's answer to the second send then for the next "New Set":
// offsets the checker refused were kept as sent. A wait for a quiet line before the next write
// held only for answers no later than it. However late the checker answers, in order or dropping
// what it has not sent yet when a new frame comes, offsets are kept as sent only when the
// checker acknowledged them.
TEST_F(CalibrationWindow, ALateAcknowledgementIsNeverTakenForTheNextNewSet) {
    const struct Case {
        int lateMs, times;
        bool dropsQueued;
        int sends; // of the first "New Set"
    } cases[] = {
        {2050, 1, false, 2}, {2200, 3, false, 2}, {5000, 1, false, 3},
        {2200, 3, true, 4},  {5000, 1, true, 2},
    };
    frmCalib w(s(), nullptr);
    ASSERT_TRUE(w.SSCommand3_Click());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lateMs) + " ms x" + std::to_string(c.times) +
                     (c.dropsQueued ? ", dropping" : ", in order"));
        sim.clearFaults();
        sim.clearFrames();
        ts.dialogs->clear();
        sim.setDropsQueuedReplies(c.dropsQueued);
        w.txtTempOffset[0]->setText("1.5");
        sim.setFault('O', {FK::Late, c.times, c.lateMs});
        EXPECT_TRUE(w.SSCommand1_Click());
        EXPECT_EQ(s().Device.SentOffsets[1], 15);
        EXPECT_EQ(sim.framesWith('O'), c.sends);
        w.txtTempOffset[0]->setText("1.8");
        sim.setFault('O', {FK::Nak, -1});
        EXPECT_FALSE(w.SSCommand1_Click());
        EXPECT_EQ(s().Device.SentOffsets[1], 15);
        EXPECT_EQ(w.lblStatus->text(), "Refused!");
        const auto m = ts.dialogs->messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].text, "RS-232 Port 1 Open Error !\n\nThe port opened. The checker refused "
                             "the command \"O001800000000000000000000\": it answered NAK.");
    }
}

// An ACK, NAK or ETX of line noise looks like the end of the checker's answer to "New Set". A
// stray NAK or ETX before the checker's ACK was taken for its answer: the offsets went out again,
// the checker's first ACK was taken for the second send and its second ACK for the next "New
// Set", whose offsets the checker refused but the program kept as sent. Whether the stray byte
// comes as the frame reaches the checker or while the program waits, offsets are kept as sent
// only when the checker acknowledged them. A stray ACK is the one thing no rule tells from the
// checker's own: with a checker that takes every "New Set", the offsets kept are the ones it
// holds.
TEST_F(CalibrationWindow, AStrayAckNakOrEtxIsNeverTakenForTheNextNewSetsAnswer) {
    frmCalib w(s(), nullptr);
    ASSERT_TRUE(w.SSCommand3_Click());
    for (const StrayByte& stray : StrayBytes(2)) {
        SCOPED_TRACE(stray.name);
        // With a stray ACK the checker takes the next "New Set"; else it refuses it.
        const bool nextRefused = stray.kind != FK::StrayAck;
        nextCase(*clock);
        w.txtTempOffset[0]->setText("1.5");
        // The checker's ACK 20 ms after the frame, the stray byte before it.
        sim.setFault('O', stray.fault(20));
        EXPECT_TRUE(w.SSCommand1_Click());
        EXPECT_EQ(s().Device.SentOffsets[1], 15);
        EXPECT_EQ(sim.framesWith('O'), nextRefused ? 2 : 1);
        w.txtTempOffset[0]->setText("1.8");
        if (nextRefused)
            sim.setFault('O', {FK::Nak, -1});
        EXPECT_EQ(w.SSCommand1_Click(), !nextRefused);
        EXPECT_EQ(s().Device.SentOffsets[1], nextRefused ? 15 : 18);
        if (nextRefused) {
            EXPECT_EQ(w.lblStatus->text(), "Refused!");
            const auto m = ts.dialogs->messages();
            EXPECT_EQ(m.size(), 1u);
            EXPECT_EQ(m.empty() ? QString() : m.back().text,
                      "RS-232 Port 1 Open Error !\n\nThe port opened. The checker refused the "
                      "command \"O001800000000000000000000\": it answered NAK.");
        } else {
            EXPECT_EQ(sim.programmed().offsets, "001800000000000000000000");
        }
    }
}

// A stray ACK of line noise just before the checker's own NAK, or its silence, to "New Set" looks
// like its acknowledgement, and once kept offsets the checker never took as sent, with "Tx End !".
// The offsets are asked back ("o"): the checker answers with what it holds, so the offsets sent
// are kept only when it holds them, and the message says what it answers.
TEST_F(CalibrationWindow, AStrayAckBeforeTheCheckersRefusalSetsNothing) {
    using Own = CheckerSim::Fault::Own;
    s().Device.SentOffsets[1] = 7;
    frmCalib w(s(), nullptr);
    w.show();
    ASSERT_TRUE(w.SSCommand3_Click());
    for (Own own : {Own::Nak, Own::Nothing}) {
        SCOPED_TRACE(own == Own::Nak ? "NAK" : "silence");
        nextCase(*clock);
        w.txtTempOffset[0]->setText("1.5");
        CheckerSim::Fault stray{FK::StrayAck, 1, 20, 0, 2};
        stray.own = own;
        sim.setFault('O', stray);
        EXPECT_FALSE(w.SSCommand1_Click());
        EXPECT_EQ(s().Device.SentOffsets[1], 7);
        EXPECT_EQ(w.lblStatus->text(), "Not programmed!");
        EXPECT_EQ(TextFaults(w), std::vector<QString>{}); // the status reads whole
        EXPECT_FALSE(link().isOpen());
        const auto m = ts.dialogs->messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].text, "RS-232 Port 1 Open Error !\n\nThe port opened. The checker "
                             "acknowledged \"O001500000000000000000000\" but does not hold it: "
                             "asked with \"o\", it answers \"o" +
                                 QString(32, u'0') + "\".");
    }
}

// Five sends of "New Set" left unanswered and then one NAK once ended it "Refused!": the checker
// said no once and nothing else. The offsets go out again and are set when the checker takes
// them; a checker that goes on refusing them refuses them, and the message says how it answered.
TEST_F(CalibrationWindow, SilenceAndThenOneNakIsNoRefusalOfNewSet) {
    using F = CheckerSim::Fault;
    frmCalib w(s(), nullptr);
    ASSERT_TRUE(w.SSCommand3_Click());
    const std::string command = "O001500000000000000000000";
    nextCase(*clock);
    w.txtTempOffset[0]->setText("1.5");
    sim.setFaultsOn(command, {F{FK::Silence, 5}, F{FK::Nak, 1}});
    EXPECT_TRUE(w.SSCommand1_Click());
    EXPECT_EQ(s().Device.SentOffsets[1], 15);
    EXPECT_EQ(sim.framesWith('O'), 7);
    EXPECT_TRUE(ts.dialogs->messages().empty());

    nextCase(*clock);
    w.txtTempOffset[0]->setText("1.8");
    sim.setFaultsOn("O001800000000000000000000", {F{FK::Silence, 5}, F{FK::Nak, -1}});
    EXPECT_FALSE(w.SSCommand1_Click());
    EXPECT_EQ(s().Device.SentOffsets[1], 15);
    EXPECT_EQ(sim.framesWith('O'), 12);
    EXPECT_EQ(w.lblStatus->text(), "Refused!");
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "RS-232 Port 1 Open Error !\n\nThe port opened. The checker refused the "
                         "command \"O001800000000000000000000\": it answered NAK to 7 sends and "
                         "left 5 unanswered.");
}

// "Old ?" or "New Set" refused on every send (NAK each time, each just inside its time-out) once
// ended "No reply!" when the bound cut the wait for the last send's NAK short before the cycle of
// six sends was over: the checker refused every send it answered, and the window says so.
TEST_F(CalibrationWindow, ACommandRefusedOnEverySendIsRefusedWhereverTheBoundFalls) {
    const struct Case {
        char letter;
        const char* command;
        QString message; // before the detail
    } cases[] = {
        {'o', "o", QStringLiteral("Checker on RS-232 Port 1 refused the command !\n\n")},
        {'O', "O001500000000000000000000",
         QStringLiteral("RS-232 Port 1 Open Error !\n\nThe port opened. ")},
    };
    // A bound of 12 s: a NAK 1999 ms after each send, the next 5 ms later, the sixth at 10 020 ms,
    // whose NAK would come after the bound.
    s().Device.GiveUpCycles = 1;
    frmCalib w(s(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        nextCase(*clock);
        if (c.letter == 'O') {
            ASSERT_TRUE(w.SSCommand3_Click());
            w.txtTempOffset[0]->setText("1.5");
        }
        sim.clearFrames();
        sim.setFault(c.letter, {FK::LateNak, -1, 1999});
        const qint64 before = clock->nowMs();
        EXPECT_FALSE(c.letter == 'O' ? w.SSCommand1_Click() : w.SSCommand3_Click());
        EXPECT_EQ(clock->nowMs() - before, 12000);
        EXPECT_EQ(sim.framesWith(c.letter), 6);
        EXPECT_EQ(w.lblStatus->text(), "Refused!");
        const auto m = ts.dialogs->messages();
        EXPECT_EQ(m.size(), 1u);
        EXPECT_EQ(m.empty() ? QString() : m.back().text,
                  c.message + refusedEverySendDetail(c.command, 12));
    }
}

// A silent checker once left "Tx..." and an empty bar for 36 s, and "Tx..." after giving up: the
// bar says how long the window has waited, and the status that no reply came.
// A checker that refuses every frame (NAK each time, as it does a frame that reaches it damaged)
// refuses the marker too that goes before a command once the link no longer knows what the
// checker owes. "New Set" after a refused "Old ?" (and "Old ?" after a refused "New Set") waited
// out its whole bound for the marker's reply and ended "No reply!", saying that the line damaged
// the replies, where the same checker had just been said to refuse: every send it answered was
// refused, the marker's among them, and the window says so.
TEST_F(CalibrationWindow, ACheckerThatRefusesEveryFrameIsRefusedWhenAMarkerGoesFirst) {
    const struct Case {
        const char* name;
        char first, then; // the command refused first, and the one after it
        const char* command;
        QString message; // before the detail
    } cases[] = {
        {"New Set after a refused Old ?", 'o', 'O', "O001500000000000000000000",
         QStringLiteral("RS-232 Port 1 Open Error !\n\nThe port opened. ")},
        {"Old ? after a refused New Set", 'O', 'o', "o",
         QStringLiteral("Checker on RS-232 Port 1 refused the command !\n\n")},
    };
    s().Device.GiveUpCycles = 1; // a bound of 12 s
    frmCalib w(s(), nullptr);
    auto click = [&](char letter) {
        if (letter == 'o')
            return w.SSCommand3_Click();
        w.txtTempOffset[0]->setText("1.5");
        return w.SSCommand1_Click();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase(*clock);
        ASSERT_TRUE(w.SSCommand3_Click()); // the checker answers: it owes nothing
        for (char letter : std::string("stvicoO"))
            sim.setFault(letter, {FK::Nak, -1});
        EXPECT_FALSE(click(c.first));
        EXPECT_EQ(w.lblStatus->text(), "Refused!");
        ts.dialogs->clear();
        sim.clearFrames();
        const qint64 before = clock->nowMs();
        EXPECT_FALSE(click(c.then));
        EXPECT_EQ(clock->nowMs() - before, 12000);
        EXPECT_EQ(sim.framesWith(c.then), 0); // the markers before it were refused
        EXPECT_EQ(w.lblStatus->text(), "Refused!");
        const auto m = ts.dialogs->messages();
        EXPECT_EQ(m.size(), 1u);
        EXPECT_EQ(m.empty() ? QString() : m.back().text,
                  c.message + refusedEverySendDetail(c.command, 12));
    }
}

TEST_F(CalibrationWindow, AWaitForTheCheckerShowsHowLongAndGivingUpSaysSo) {
    frmCalib w(s(), nullptr);
    w.show();
    sim.setFault('o', {FK::Silence, -1});
    QString shown;
    clock->at(5500, [&] {
        shown = w.ProgressBar1->isTextVisible() ? w.ProgressBar1->text() : QString();
    });
    EXPECT_FALSE(w.SSCommand3_Click());
    EXPECT_EQ(shown, "Waiting for the checker: 5 s");
    EXPECT_FALSE(w.ProgressBar1->isTextVisible());
    EXPECT_EQ(w.lblStatus->text(), "No reply!");
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, silentCheckerMessage("o"));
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
    w.UpDown1_UpClick(8);
    EXPECT_EQ(w.txtTempOffset[8]->text(), "0.19");
    w.UpDown1_UpClick(8);
    EXPECT_EQ(w.txtTempOffset[8]->text(), "0.19");
    w.UpDown1_DownClick(0);
    EXPECT_EQ(w.txtTempOffset[0]->text(), "-0.1");
}

TEST_F(CalibrationWindow, CloseDuringAReadEndsSilentlyAndWritesNothingToTheWindow) {
    sim.setFault('o', {FK::Silence, -1});
    QPointer<frmCalib> w = new frmCalib(s(), nullptr);
    w->show();
    clock->at(1000, [&w] { w->close(); });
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
    clock->at(1000, [w] { w->close(); });
    EXPECT_FALSE(w->SSCommand1_Click());
    EXPECT_TRUE(ts.dialogs->asked().empty());
    EXPECT_EQ(s().Device.SentOffsets[1], 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "Old ?" followed by "New Set" with nothing changed once moved 29 of the 68 acceleration offsets
// the arrows reach by one code: the box shows hundredths of a g, the checker counts 1/174 g. A box
// left as the read filled it sends the code that was read, whatever the code; only a changed box
// is converted. Every four-digit code of both kinds, as the five-character box shows it.
TEST(CalibrationCode, AnUnchangedBoxSendsBackTheCodeThatWasRead) {
    int movedBefore = 0;
    for (const Kind kind : {Kind::Temperature, Kind::Acceleration})
        for (int code = 0; code <= 9999; ++code) {
            const QString shown =
                calib::FormatOffset(calib::DecodeOffset(code, kind), kind).left(5);
            const auto sent = calib::OffsetForNewSet(calib::ReadOffset{code, shown}, shown, kind);
            ASSERT_TRUE(sent) << code;
            EXPECT_EQ(sent->code, code) << code;
            EXPECT_EQ(sent->value, calib::DecodeOffset(code, kind)) << code;
            const bool inRange =
                code % 1000 <= (kind == Kind::Temperature ? 199 : 33) && code < 2000;
            if (kind == Kind::Acceleration && inRange &&
                calib::EncodeOffset(num::Val(shown), kind).toInt() != code)
                ++movedBefore;
        }
    EXPECT_EQ(movedBefore, 29); // what converting the shown text back would have done

    // A changed box sends its own value; a read that left nothing behind converts the box.
    EXPECT_EQ(
        calib::OffsetForNewSet(calib::ReadOffset{1, "0.01"}, "0.02", Kind::Acceleration)->code, 3);
    EXPECT_EQ(calib::OffsetForNewSet(std::nullopt, "0.01", Kind::Acceleration)->code, 2);
    EXPECT_FALSE(calib::OffsetForNewSet(calib::ReadOffset{250, "25.0"}, "25.1", Kind::Temperature));
    EXPECT_EQ(
        calib::OffsetForNewSet(calib::ReadOffset{250, "25.0"}, "25.0", Kind::Temperature)->code,
        250); // out of the arrows' range, but untouched: sent back as read
}

// The same through the window, over a line in memory: every four-digit code on the temperature
// and on the acceleration channels comes back as read.
TEST(CalibrationRoundTrip, OldThenNewSetSendsBackExactlyTheCodesRead) {
    TestState ts;
    AppState& s = ts.s();
    MemoryLine& line = UseMemoryLine(s);
    s.Options.TavoModel = 0; // six temperature channels, X-v and Y-v
    s.TavoChannelCount = 8;
    QByteArray offered, received;
    line.answer = [&](const QByteArray& frame) {
        const QByteArray text = frame.mid(1, frame.size() - 4);
        if (text == "o")
            return MemoryLine::Answer{MemoryLine::frame("o" + offered)};
        received = text.mid(1);
        return MemoryLine::Answer{QByteArray(1, proto::ACK)};
    };
    auto code = [](int c) { return QByteArray::number(c).rightJustified(4, '0'); };
    std::vector<int> temperature, acceleration;
    for (int c = 0; c <= 9999; ++c) {
        temperature.push_back(c);
        acceleration.push_back(c);
    }
    frmCalib w(s, nullptr);
    size_t t = 0, a = 0;
    int rounds = 0;
    while (t < temperature.size() || a < acceleration.size()) {
        offered.clear();
        for (int ch = 1; ch <= 6; ++ch)
            offered += code(temperature[std::min(t++, temperature.size() - 1)]);
        for (int ch = 7; ch <= 8; ++ch)
            offered += code(acceleration[std::min(a++, acceleration.size() - 1)]);
        ASSERT_TRUE(w.SSCommand3_Click()) << offered.constData();
        ASSERT_TRUE(w.SSCommand1_Click()) << offered.constData();
        ASSERT_EQ(received, offered);
        ++rounds;
    }
    EXPECT_EQ(rounds, 5000);
    EXPECT_TRUE(ts.dialogs->messages().empty());
}

// "New Set" is done only when the checker, asked back, holds every offset sent: one channel that
// reads back otherwise, the last (Z-v on a vibration model) as much as any other, is "Not
// programmed!" and keeps nothing as sent.
TEST(CalibrationRoundTrip, NewSetIsNotProgrammedWhenAnyOneChannelReadsBackOtherwise) {
    const struct Case {
        int model, channels, differing; // the channel the checker holds otherwise
    } cases[] = {
        {1, 6, 1}, {1, 6, 4}, {1, 6, 5}, {1, 6, 6}, // 6: Z-v
        {0, 8, 8},                                  // Z-v after six temperature channels
        {2, 8, 8},                                  // eight temperature channels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + ", channel " +
                     std::to_string(c.differing) + " of " + std::to_string(c.channels));
        TestState ts;
        AppState& s = ts.s();
        MemoryLine& line = UseMemoryLine(s);
        s.Options.TavoModel = c.model;
        s.TavoChannelCount = c.channels;
        for (int ch = 1; ch <= 8; ++ch)
            s.Device.SentOffsets[ch] = 3;
        QByteArray held;
        line.answer = [&](const QByteArray& frame) {
            const QByteArray text = frame.mid(1, frame.size() - 4);
            if (text == "o") {
                QByteArray reply = held;
                // One code more in the field of the differing channel.
                const int at = 4 * (c.differing - 1);
                reply.replace(at, 4,
                              QByteArray::number(reply.mid(at, 4).toInt() + 1).rightJustified(4, '0'));
                return MemoryLine::Answer{MemoryLine::frame("o" + reply)};
            }
            held = text.mid(1);
            return MemoryLine::Answer{QByteArray(1, proto::ACK)};
        };
        frmCalib w(s, nullptr);
        const auto plans = calib::ChannelPlans(c.model, c.channels);
        for (const calib::ChannelPlan& p : plans)
            w.txtTempOffset[size_t(p.column)]->setText(
                p.kind == Kind::Temperature ? QStringLiteral("1.2") : QStringLiteral("0.05"));
        EXPECT_FALSE(w.SSCommand1_Click());
        ASSERT_EQ(held.size(), 4 * c.channels);
        EXPECT_EQ(w.lblStatus->text(), "Not programmed!");
        for (int ch = 1; ch <= 8; ++ch)
            EXPECT_EQ(s.Device.SentOffsets[ch], 3) << ch;
        const auto m = ts.dialogs->messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_TRUE(m[0].text.contains(QStringLiteral("but does not hold it")))
            << m[0].text.toStdString();
    }
}

// An "o" reply cut short by its last field (Z-v on a vibration model) is line damage, to "Old ?"
// and to "New Set"'s read-back alike: the offsets are asked for again, never read as 0 where the
// field is missing.
TEST(CalibrationRoundTrip, AnOffsetReplyWithoutItsLastFieldIsAskedAgain) {
    const struct Case {
        int model, channels;
    } cases[] = {{1, 6}, {0, 8}, {2, 8}};
    for (const Case& c : cases) {
        for (const bool newSet : {false, true}) {
            SCOPED_TRACE("model " + std::to_string(c.model) + (newSet ? ", New Set" : ", Old ?"));
            TestState ts;
            AppState& s = ts.s();
            MemoryLine& line = UseMemoryLine(s);
            s.Options.TavoModel = c.model;
            s.TavoChannelCount = c.channels;
            // The checker holds 1.2 'C (or 0.05 g) on every channel but the last, which holds 0.
            const auto plans = calib::ChannelPlans(c.model, c.channels);
            QByteArray held;
            for (size_t i = 0; i + 1 < plans.size(); ++i)
                held += plans[i].kind == Kind::Temperature ? "0012" : "0009";
            held += "0000";
            if (!newSet)
                held.replace(held.size() - 4, 4, "0005");
            int asked = 0;
            line.answer = [&](const QByteArray& frame) {
                const QByteArray text = frame.mid(1, frame.size() - 4);
                if (text == "o")
                    return MemoryLine::Answer{
                        MemoryLine::frame("o" + (asked++ == 0 ? held.chopped(4) : held))};
                held = text.mid(1);
                return MemoryLine::Answer{QByteArray(1, proto::ACK)};
            };
            frmCalib w(s, nullptr);
            const size_t last = size_t(plans.back().column);
            if (newSet) {
                for (const calib::ChannelPlan& p : plans)
                    w.txtTempOffset[size_t(p.column)]->setText(
                        p.kind == Kind::Temperature ? QStringLiteral("1.2") : QStringLiteral("0.05"));
                w.txtTempOffset[last]->setText(plans.back().kind == Kind::Temperature
                                                   ? QStringLiteral("0.0")
                                                   : QStringLiteral("0.00"));
                EXPECT_TRUE(w.SSCommand1_Click());
            } else {
                EXPECT_TRUE(w.SSCommand3_Click());
                EXPECT_EQ(w.txtTempOffset[last]->text(),
                          plans.back().kind == Kind::Temperature ? "0.5" : "0.03");
            }
            EXPECT_EQ(asked, 2);
            EXPECT_EQ(w.lblStatus->text(), "Tx End !");
            EXPECT_TRUE(ts.dialogs->messages().empty());
        }
    }
}
