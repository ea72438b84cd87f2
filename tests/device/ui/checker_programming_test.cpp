#include "device/checker_programming.h"
#include "device/factory_fields.h"
#include "device/serial_protocol.h"
#include "device/ui/frmChecker.h"
#include "link_fixture.h"
#include "model/device_models.h"
#include "model/settings_header.h"
#include "support/full_disk.h"
#include "support/readme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

using FK = CheckerSim::FaultKind;
using Result = program::CheckerProgramming::Result;
using Legend = GraphWindowHooks::Legend;

TEST(ProgrammingLists, SamplingListWithAndWithoutRf) {
    TestState t;
    EXPECT_EQ(program::SampleTimeChoices(t.s(), false),
              QStringList({"0.1s", "0.2s", "0.5s", "1s", "2s", "5s", "10s"}));
    EXPECT_EQ(program::SampleTimeChoices(t.s(), true),
              QStringList({"0.5s", "1s", "2s", "5s", "10s"}));
    EXPECT_EQ(program::SampleTimeIdxFromList(0, true), 2);
    EXPECT_EQ(program::SampleTimeIdxFromList(2, false), 2);
    EXPECT_EQ(program::ListIndexForSampleTime(0, true), 0);
    EXPECT_EQ(program::ListIndexForSampleTime(4, true), 2);
    EXPECT_EQ(program::ListIndexAfterRfChange(0, true), 0);  // "0.1s" becomes "0.5s"
    EXPECT_EQ(program::ListIndexAfterRfChange(0, false), 2); // and stays "0.5s"
}

TEST(ProgrammingLists, StartTemperatureMustBeANumberThatFits) {
    EXPECT_EQ(settings::StartTempFromBox(" 23.25 ").x10, 232);
    EXPECT_EQ(settings::StartTempFromBox("23.75").x10, 238);
    EXPECT_FALSE(settings::StartTempFromBox("abc").x10);
    EXPECT_FALSE(settings::StartTempFromBox("").x10);
    EXPECT_FALSE(settings::StartTempFromBox("5000").x10);
}

// On the clock the tests control: a wait ends because the checker was silent for it, never
// because the machine was busy.
class ProgramCheckerWindow : public LinkFixture {
  protected:
    void SetUp() override {
        LinkFixture::SetUp();
        clock = &useManualClock();
        setModels(2, 8);
        s().Options.ChannelMask = QStringLiteral("11110000");
        s().Options.SampleTimeIdx = 3;
        s().Options.SampleCountIdx = 1;
        s().Options.CurveShow(1, 2) = -1;
        s().Options.CurveColor(1, 1) = 0x0000FF;
        // A measured run in set 1, with its file.
        s().Store.at(SlotMain, 1).fillSamples(1234);
        s().Store.at(SlotMain, 1).SampleTimeIdx = 5;
        s().SlotFileName[1] = ts.path(QStringLiteral("run.qpx"));
        s().ProfileLoaded = true;
        s().ProfileBatteryMv = 2900;
        GraphWindowHooks& g = s().Device.GraphHooks;
        g.setLegend = [this](int box, Legend look, int32_t pen) { legend[box] = {look, pen}; };
        g.setLegendShown = [this](int box, bool on) { shown[box] = on; };
        g.setSampleLabels = [this](const QString& t, const QString& n) { labels = t + "/" + n; };
        g.setFileLabels = [this](const QString& n, const QString& t) { fileLabels = n + t; };
        g.startTempText = [this] { return startTemp; };
        fileLabels = QStringLiteral("unchanged");
    }
    void setModels(int model, int channels) {
        s().Options.PcbModel = int16_t(model);
        s().Options.TavoModel = int16_t(model);
        s().PcbChannelCount = int16_t(channels);
        s().TavoChannelCount = int16_t(channels);
    }
    OptionsRecord stored() {
        OptionsRecord o;
        const QByteArray data = ts.readFile(QStringLiteral("options.cfg"));
        if (data.size() >= OptionsRecord::RecordSize)
            decodeOptions({reinterpret_cast<const uint8_t*>(data.constData()),
                           size_t(OptionsRecord::RecordSize)},
                          o);
        return o;
    }
    // An OK whose channels ("C11110001") the checker refused after it took the sampling time:
    // neither they nor the record length are programmed, and the program keeps its channels.
    void expectChannelsRefused(Result r) {
        EXPECT_EQ(r, Result::Partial);
        EXPECT_EQ(sim.framesWith('T'), 0);
        EXPECT_EQ(s().Options.ChannelMask.text(), "11110000");
        const auto m = ts.dialogs->messages();
        EXPECT_EQ(m.size(), 2u); // the question, then what was not programmed and why
        EXPECT_EQ(m.empty() ? QString() : m.back().text,
                  "Channels and Total Samples not programmed !\n\nThe checker refused the "
                  "command \"C11110001\": it answered NAK.");
    }
    // OK pressed in a new window ends `result` with `status`, the question followed by one
    // message, `message`, and the port closed.
    void expectOkEnds(Result result, const QString& status, const QString& message) {
        frmChecker w(s(), nullptr);
        EXPECT_EQ(w.sscmdStartTx_Click(), result);
        EXPECT_EQ(w.lblStatus->text(), status);
        const auto m = ts.dialogs->messages();
        ASSERT_EQ(m.size(), 2u);
        EXPECT_EQ(m[1].text, message);
        EXPECT_FALSE(link().isOpen());
    }
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& f : sim.frames())
            out.push_back(f.text);
        return out;
    }

    std::map<int, std::pair<Legend, int32_t>> legend;
    std::map<int, bool> shown;
    QString labels, fileLabels, startTemp = QStringLiteral("23.25");
    ManualClock* clock = nullptr;
};

TEST_F(ProgramCheckerWindow, LoadsTheSettingsIntoTheWindow) {
    frmChecker w(s(), nullptr);
    EXPECT_EQ(w.windowTitle(), "Tavo Ruroderu    *** Program Checker ***");
    EXPECT_EQ(w.cboSampleTime->count(), 7);
    EXPECT_EQ(w.cboSampleTime->currentText(), "1s");
    EXPECT_EQ(w.cboTotalSamples->currentText(), "6000");
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(w.sschkChannel[size_t(k)]->isChecked(), k < 4) << k;
    EXPECT_EQ(w.lblStatus->text(), "Ready");
    EXPECT_EQ(w.Label3->text(), "Please connect the checker  to PC !!!");
}

// The window proposes the settings, what was last programmed or loaded, and asks the checker
// nothing: a checker programmed elsewhere may hold other settings than the boxes show. The README
// once told the user the channel boxes were "ticked as the checker holds them".
TEST_F(ProgramCheckerWindow, ProposesTheSettingsNotWhatTheCheckerHolds) {
    CheckerSim::Run elsewhere;
    elsewhere.sampleCode = 0;
    elsewhere.mask = "11111111";
    elsewhere.countCode = 5;
    sim.setRun(elsewhere);
    frmChecker w(s(), nullptr);
    EXPECT_EQ(w.cboSampleTime->currentText(), "1s");
    EXPECT_EQ(w.cboTotalSamples->currentText(), "6000");
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(w.sschkChannel[size_t(k)]->isChecked(), k < 4) << k;
    EXPECT_TRUE(sent().empty());
    const QString told = ReadmeSection(QStringLiteral("### Record a run")).join(u' ').simplified();
    EXPECT_TRUE(told.contains(QStringLiteral("Its boxes, sampling time and record length are "
                                             "proposed from the settings, what was last "
                                             "programmed or loaded, not read from the checker")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("as the checker holds them")));
}

TEST_F(ProgramCheckerWindow, VibrationModelTicksXvAndZv) {
    setModels(0, 8);
    s().Options.ChannelMask = QStringLiteral("11111111");
    frmChecker w(s(), nullptr);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(w.sschkChannel[size_t(k)]->isChecked(), k < 6 || k >= 8) << k;
}

TEST_F(ProgramCheckerWindow, RfBoxRefillsTheListKeepingTheInterval) {
    s().Options.RfLink = -1;
    s().Options.SampleTimeIdx = 0;
    frmChecker w(s(), nullptr);
    EXPECT_EQ(w.cboSampleTime->currentText(), "0.5s"); // opened with RF and code 0
    w.sschkRF->setChecked(false);
    EXPECT_EQ(w.cboSampleTime->count(), 7);
    EXPECT_EQ(w.cboSampleTime->currentText(), "0.5s");
    EXPECT_EQ(s().Options.RfLink, 0);
    w.cboSampleTime->setCurrentIndex(0); // "0.1s"
    w.sschkRF->setChecked(true);
    EXPECT_EQ(w.cboSampleTime->currentText(), "0.5s");
    EXPECT_EQ(s().Options.RfLink, -1);
}

TEST_F(ProgramCheckerWindow, CancelInTheQuestionSendsAndChangesNothing) {
    ts.dialogs->answerMessage(dlg::Answer::Cancel);
    frmChecker w(s(), nullptr);
    EXPECT_EQ(w.sscmdStartTx_Click(), Result::Busy);
    EXPECT_TRUE(sim.frames().empty());
    EXPECT_EQ(s().Options.SampleTimeIdx, 3);
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "Do you want to change your Caldro-Checker setting value really?");
    EXPECT_EQ(m[0].title, "Caldro Checker Setting Value !!!");
    EXPECT_EQ(m[0].buttons, dlg::Buttons::OkCancel);
}

TEST_F(ProgramCheckerWindow, OkProgramsTheCheckerAndEverythingFollows) {
    QPointer<frmChecker> w = new frmChecker(s(), nullptr);
    w->sschkRF->setChecked(true);
    w->cboSampleTime->setCurrentIndex(0); // "0.5s" with RF
    w->cboTotalSamples->setCurrentIndex(4);
    w->sschkChannel[4]->setChecked(true);
    EXPECT_EQ(w->sscmdStartTx_Click(), Result::Done);

    // Each setting sent, then asked back.
    EXPECT_EQ(sent(), (std::vector<std::string>{"S2", "s", "C11111000", "c", "T4", "t"}));
    const CheckerSim::Programmed p = sim.programmed();
    EXPECT_EQ(p.sampleTime, 2);
    EXPECT_EQ(p.mask, "11111000");
    EXPECT_EQ(p.countCode, 4);
    EXPECT_EQ(link().settings(), proto::PortSettingsRf);
    EXPECT_FALSE(link().isOpen());

    const OptionsRecord o = stored();
    EXPECT_EQ(o.SampleTimeIdx, 2);
    EXPECT_EQ(o.SampleCountIdx, 4);
    EXPECT_EQ(o.ChannelMask.text(), "11111000");
    EXPECT_EQ(o.StartTempX10, 232);
    EXPECT_EQ(o.RfLink, -1);

    const FactoryFields& f = s().Device.Factory;
    EXPECT_EQ(f.lblSampleTime, "0.5s");
    EXPECT_EQ(f.lblTotalSamples, "1000");
    EXPECT_TRUE(f.sschkChannel[4]);
    EXPECT_FALSE(f.sschkChannel[5]);

    const ChannelRecord& head = s().Store.at(SlotMain, 1);
    EXPECT_EQ(head.SampleTimeIdx, 2);
    EXPECT_EQ(head.SampleCountIdx, 4);
    EXPECT_EQ(head.ChannelMask.text(), "11111000");
    EXPECT_EQ(head.Samples[1], SampleNone);
    EXPECT_EQ(s().Device.IntTempSeries[1], SampleNone);
    EXPECT_EQ(s().ProfileBatteryMv, 0);
    EXPECT_FALSE(s().ProfileLoaded);
    EXPECT_TRUE(s().SlotFileName[1].isEmpty()); // no later save can empty the user's file

    ASSERT_EQ(legend.size(), 8u);
    EXPECT_EQ(legend[0].first, Legend::Used);
    EXPECT_EQ(legend[0].second, 0x0000FF);
    EXPECT_EQ(legend[5].first, Legend::Off);
    EXPECT_TRUE(shown[1]);
    EXPECT_FALSE(shown[0]);
    EXPECT_EQ(labels, "0.5s/1000");
    EXPECT_TRUE(fileLabels.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()); // the window closes after a programming
}

TEST_F(ProgramCheckerWindow, SixChannelPcbModelSendsSixCharacters) {
    setModels(3, 6);
    s().Options.ChannelMask = QStringLiteral("111111");
    frmChecker w(s(), nullptr);
    EXPECT_EQ(w.sscmdStartTx_Click(), Result::Done);
    EXPECT_EQ(sim.programmed().mask, "111111");
    EXPECT_EQ(s().Options.ChannelMask.text(), "111111  ");
}

// OK pressed as the window proposes programs the channels the checker had, whatever the Tavo
// logger's model beside the board's: the boxes are ticked and read back by one layout. A K48HX
// board beside a K42HXZ Tavo logger once had its boxes ticked by the logger's layout (S7 and S8
// on X-v and Z-v) and read by the board's, and OK sent "C11111100": the next run lost S7 and S8.
TEST_F(ProgramCheckerWindow, OkAsProposedProgramsTheChannelsTheCheckerHad) {
    struct Case {
        const char* name;
        int pcb, tavo;
        const char* mask;
        const char* sent; // the "C" command's channels
    };
    const Case cases[] = {
        {"K48HX board, K42HXZ logger", ModelK48HX, ModelK42HXZ, "11111111", "11111111"},
        {"K48HX board, K42HXZ logger, S3 and S8 off", ModelK48HX, ModelK42HXZ, "11011110",
         "11011110"},
        {"K42HXZ board, K48HX logger, S6 off", ModelK42HXZ, ModelK48HX, "11111011", "11111011"},
        {"K42HXZ board, K44HXZ logger", ModelK42HXZ, ModelK44HXZ, "11111111", "11111111"},
        {"K44HXZ board, K42HXZ logger", ModelK44HXZ, ModelK42HXZ, "111111  ", "111111"},
        {"K42 board, K42HXZ logger, S2 off", ModelK42, ModelK42HXZ, "101111  ", "101111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearFrames();
        s().Options.PcbModel = int16_t(c.pcb);
        s().Options.TavoModel = int16_t(c.tavo);
        s().PcbChannelCount = int16_t(DeviceModelTable(c.pcb).channelCount);
        s().TavoChannelCount = int16_t(TavoChannelCountOf(c.tavo));
        s().Options.ChannelMask = QString::fromLatin1(c.mask);
        QPointer<frmChecker> w = new frmChecker(s(), nullptr);
        EXPECT_EQ(w->sscmdStartTx_Click(), Result::Done);
        EXPECT_EQ(sim.programmed().mask, c.sent);
        EXPECT_EQ(s().Options.ChannelMask.text(), QString::fromLatin1(c.mask));
        // The factory window shows the boxes the checker now holds, as the window proposed them.
        frmChecker again(s(), nullptr);
        for (size_t k = 0; k < 10; ++k)
            EXPECT_EQ(s().Device.Factory.sschkChannel[k], again.sschkChannel[k]->isChecked())
                << k;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The run emptied is emptied whole: a six-channel model's OK also empties channels 7 and 8 that a
// run read by an eight-channel model's channels filled, so that no later model choice draws
// them; the graph window hears that the run is gone.
TEST_F(ProgramCheckerWindow, OkEmptiesEveryChannelOfTheRunAndSaysSo) {
    setModels(3, 6);
    s().Options.ChannelMask = QStringLiteral("111111");
    for (int ch = 1; ch <= 8; ++ch)
        s().Store.at(SlotMain, ch).fillSamples(int16_t(1000 + ch));
    int emptied = 0;
    s().Device.GraphHooks.measuredRunEmptied = [&] {
        ++emptied;
        EXPECT_TRUE(s().SlotFileName[1].isEmpty());
    };
    frmChecker w(s(), nullptr);
    EXPECT_EQ(w.sscmdStartTx_Click(), Result::Done);
    for (int ch = 1; ch <= 8; ++ch)
        EXPECT_TRUE(s().Store.at(SlotMain, ch).holdsNoSample()) << ch;
    EXPECT_EQ(emptied, 1);
}

TEST_F(ProgramCheckerWindow, AcknowledgementOnTheFifthSendIsASuccess) {
    sim.setFault('S', {FK::Silence, 4});
    frmChecker w(s(), nullptr);
    EXPECT_EQ(w.sscmdStartTx_Click(), Result::Done);
    EXPECT_EQ(sim.framesWith('S'), 5);
    EXPECT_TRUE(ts.dialogs->messages().size() == 1u); // the question only
    EXPECT_EQ(s().Options.SampleTimeIdx, 3);
    EXPECT_EQ(stored().SampleTimeIdx, 3);
}

TEST_F(ProgramCheckerWindow, BadStartTemperatureIsRefusedBeforeAnythingIsSent) {
    startTemp = QStringLiteral("hot");
    frmChecker w(s(), nullptr);
    EXPECT_EQ(w.sscmdStartTx_Click(), Result::Busy);
    EXPECT_TRUE(sim.frames().empty());
    EXPECT_FALSE(link().isOpen());
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1].text, "Start Temp is not a number !");
    EXPECT_EQ(m[1].title, "Alarm Message");
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[1], 1234);
}

TEST_F(ProgramCheckerWindow, RefusedSamplingTimeChangesNothingAndClosesThePort) {
    sim.setFault('S', {FK::Nak, 6});
    frmChecker w(s(), nullptr);
    w.cboSampleTime->setCurrentIndex(5);
    EXPECT_EQ(w.sscmdStartTx_Click(), Result::PortOpenError);
    EXPECT_EQ(sim.framesWith('C'), 0);
    EXPECT_FALSE(link().isOpen());
    EXPECT_EQ(s().Options.SampleTimeIdx, 3);
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[1], 1234);
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1].text, "RS-232 Port 1 Open Error !\n\nThe port opened. The checker refused the "
                         "command \"S5\": it answered NAK.");
}

// A refused attempt once read "RS-232 Port 1 Open Error !" alone although the port had opened,
// left the status at "Ready", and emptied the graph window's "File:" label and the measured run
// when the checker had taken only settings the program already held. The message says which
// command the checker refused, the status says what was programmed, and what the checker did
// not change stays as it was: the run, its file name, the labels, options.cfg.
TEST_F(ProgramCheckerWindow, ARefusedSettingSaysSoAndLeavesWhatItDidNotChange) {
    const struct Case {
        const char* name;
        char letter;
        Result result;
        const char* status;
        const char* message;
    } cases[] = {
        {"sampling time refused", 'S', Result::PortOpenError, "Not programmed!",
         "RS-232 Port 1 Open Error !\n\nThe port opened. The checker refused the command \"S3\": "
         "it answered NAK."},
        {"channels refused after the same sampling time", 'C', Result::Partial,
         "Partly programmed!",
         "Channels and Total Samples not programmed !\n\nThe checker refused the command "
         "\"C11110000\": it answered NAK."},
        {"length refused after the same sampling time and channels", 'T', Result::Partial,
         "Partly programmed!",
         "Total Samples not programmed !\n\nThe checker refused the command \"T1\": it answered "
         "NAK."},
    };
    ASSERT_TRUE(WriteSettingsFile(s()));
    const QByteArray settings = ts.readFile(QStringLiteral("options.cfg"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearFaults();
        ts.dialogs->clear();
        sim.setFault(c.letter, {FK::Nak, 6});
        expectOkEnds(c.result, c.status, c.message);
        EXPECT_EQ(fileLabels, "unchanged");
        EXPECT_EQ(s().SlotFileName[1], ts.path(QStringLiteral("run.qpx")));
        EXPECT_TRUE(s().ProfileLoaded);
        EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[1], 1234);
        EXPECT_EQ(s().Store.at(SlotMain, 1).SampleTimeIdx, 5);
        EXPECT_EQ(s().ProfileBatteryMv, 2900);
        EXPECT_TRUE(legend.empty());
        EXPECT_EQ(ts.readFile(QStringLiteral("options.cfg")), settings);
    }
}

// Three damaged replies to a setting once gave it up as refused. A burst of them, of line noise,
// of replies too long or of NAKs short of a refusal is ridden out, and the checker gets every
// setting.
TEST_F(ProgramCheckerWindow, ABurstOfDamagedRepliesToEachSettingIsRiddenOut) {
    using F = CheckerSim::Fault;
    sim.setFault('S', {FK::BadChecksum, 30});
    sim.setFault('C', {FK::Garbage, 20});
    sim.setFaultsOn("T4", {F{FK::Nak, 5}, F{FK::BadChecksum, 10}, F{FK::OverLongReply, 8}});
    frmChecker w(s(), nullptr);
    w.cboTotalSamples->setCurrentIndex(4);
    EXPECT_EQ(w.sscmdStartTx_Click(), Result::Done);
    EXPECT_EQ(sim.framesWith('S'), 31);
    EXPECT_EQ(sim.framesWith('C'), 21);
    EXPECT_EQ(sim.framesWith('T'), 24);
    const CheckerSim::Programmed p = sim.programmed();
    EXPECT_EQ(p.sampleTime, 3);
    EXPECT_EQ(p.mask, "11110000");
    EXPECT_EQ(p.countCode, 4);
    EXPECT_EQ(stored().SampleCountIdx, 4);
    EXPECT_EQ(ts.dialogs->messages().size(), 1u); // the question only
    EXPECT_LT(clock->nowMs(), 36000);
}

TEST_F(ProgramCheckerWindow, FailureAfterTheSamplingTimeFollowsWhatTheCheckerTook) {
    sim.setFault('C', {FK::CloseLine, 1});
    frmChecker w(s(), nullptr);
    w.cboSampleTime->setCurrentIndex(5);
    w.sschkChannel[7]->setChecked(true);
    EXPECT_EQ(w.sscmdStartTx_Click(), Result::Partial);
    EXPECT_EQ(sim.programmed().sampleTime, 5);
    EXPECT_FALSE(link().isOpen());
    // The sampling time the checker took is everywhere; the channels and length are the old.
    const OptionsRecord o = stored();
    EXPECT_EQ(o.SampleTimeIdx, 5);
    EXPECT_EQ(o.ChannelMask.text(), "11110000");
    EXPECT_EQ(o.SampleCountIdx, 1);
    EXPECT_EQ(s().Store.at(SlotMain, 1).SampleTimeIdx, 5);
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[1], SampleNone);
    EXPECT_EQ(s().Device.Factory.lblSampleTime, "5s");
    EXPECT_FALSE(s().Device.Factory.sschkChannel[7]);
    EXPECT_EQ(labels, "5s/6000");
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 3u);
    // The line's message names its device and why it failed (the checker's side went away).
    EXPECT_EQ(m[1].text, "Com Port 1 Error !\n\nCOM1 is " +
                             QString::fromStdString(sim.slavePath()) + ": no such device.");
    EXPECT_EQ(m[2].text, "Channels and Total Samples not programmed !");
}

TEST_F(ProgramCheckerWindow, CloseDuringProgrammingEndsSilently) {
    // The checker takes nothing that differs from the settings, so options.cfg keeps them.
    ASSERT_TRUE(WriteSettingsFile(s()));
    sim.setFault('T', {FK::Silence, -1});
    QPointer<frmChecker> w = new frmChecker(s(), nullptr);
    w->show();
    // Close while the checker leaves "T" unanswered ("S" and "C" take no time).
    clock->at(1000, [&] { w->sscmdExit_Click(); });
    EXPECT_EQ(w->sscmdStartTx_Click(), Result::Stopped);
    EXPECT_EQ(sim.framesWith('T'), 1);
    EXPECT_EQ(ts.dialogs->messages().size(), 1u); // the question only
    EXPECT_FALSE(link().isOpen());
    EXPECT_EQ(stored().ChannelMask.text(), "11110000");
    EXPECT_EQ(stored().SampleTimeIdx, 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

// A checker that refuses or ignores the channels or the record length once held the program
// resending for ever (hundreds of frames a second, or "Tx..." without end): the command gives up
// after its failed cycles and the user learns what was not programmed.
TEST_F(ProgramCheckerWindow, ARefusedOrSilentChannelOrLengthCommandGivesUpAndSaysWhat) {
    struct Case {
        const char* name;
        char letter;
        CheckerSim::Fault fault;
        const char* message;
        bool maskTaken;
    } cases[] = {
        {"channels refused",
         'C',
         {FK::Nak, -1},
         "Channels and Total Samples not programmed !",
         false},
        {"channels answered with another letter",
         'C',
         {FK::WrongLetter, -1},
         "Channels and Total Samples not programmed !",
         false},
        {"length unanswered", 'T', {FK::Silence, -1}, "Total Samples not programmed !", true},
    };
    s().Device.GiveUpCycles = 2;
    // A command that changed nothing leaves options.cfg alone: it holds the old settings already.
    ASSERT_TRUE(WriteSettingsFile(s()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearFaults();
        sim.clearFrames();
        ts.dialogs->clear();
        sim.setFault(c.letter, c.fault);
        frmChecker w(s(), nullptr);
        w.sschkChannel[7]->setChecked(true);
        EXPECT_EQ(w.sscmdStartTx_Click(), Result::Partial);
        // Two failed cycles of six sends at most (twelve answers of another letter at most).
        EXPECT_LE(sim.framesWith(c.letter), 2 * 6);
        EXPECT_GE(sim.framesWith(c.letter), 2);
        EXPECT_FALSE(link().isOpen());
        EXPECT_EQ(w.lblStatus->text(), "Partly programmed!");
        const auto m = ts.dialogs->messages();
        ASSERT_EQ(m.size(), 2u); // the question, then what was not programmed and why
        EXPECT_TRUE(m[1].text.startsWith(QString::fromLatin1(c.message) + "\n\n"))
            << m[1].text.toStdString();
        // The program follows what the checker took.
        EXPECT_EQ(stored().ChannelMask.text(), c.maskTaken ? "11110001" : "11110000");
    }
}

// A setting the checker refused on every send (NAK each time, each just inside its time-out) once
// read as "no reply ... came through whole" when the bound cut the wait for the last send's NAK
// short before the cycle of six sends was over: the checker refused every send it answered, and
// the message says so.
TEST_F(ProgramCheckerWindow, ASettingRefusedOnEverySendIsRefusedWhereverTheBoundFalls) {
    const struct Case {
        char letter;
        const char* command;
        Result result;
        const char* status;
        QString message; // before the detail
    } cases[] = {
        {'S', "S3", Result::PortOpenError, "Not programmed!",
         QStringLiteral("RS-232 Port 1 Open Error !\n\nThe port opened. ")},
        {'C', "C11110001", Result::Partial, "Partly programmed!",
         QStringLiteral("Channels and Total Samples not programmed !\n\n")},
    };
    // A bound of 12 s: a NAK 1999 ms after each send, the next 5 ms later, the sixth at 10 020 ms,
    // whose NAK would come after the bound.
    s().Device.GiveUpCycles = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        nextCase(*clock);
        sim.setFault(c.letter, {FK::LateNak, -1, 1999});
        frmChecker w(s(), nullptr);
        w.sschkChannel[7]->setChecked(true);
        const qint64 before = clock->nowMs();
        EXPECT_EQ(w.sscmdStartTx_Click(), c.result);
        EXPECT_EQ(clock->nowMs() - before, 12000);
        EXPECT_EQ(sim.framesWith(c.letter), 6);
        EXPECT_EQ(w.lblStatus->text(), c.status);
        const auto m = ts.dialogs->messages();
        EXPECT_EQ(m.size(), 2u); // the question, then the refusal
        EXPECT_EQ(m.empty() ? QString() : m.back().text,
                  c.message + refusedEverySendDetail(c.command, 12));
    }
}

// An acknowledgement of the sampling time that came after its time-out, once "S" had gone out
// again, was taken for it, and the checker's answer to the second "S" then for the channels:
// the program took channels that the checker had refused for programmed. So with the record
// length's late acknowledgement at the next OK, taken for a sampling time the checker refused.
// Every setting is answered by the same ACK, and a wait for a quiet line before the next one
// held only for answers no later than it. However late the checker answers, in order or dropping
// what it has not sent yet when a new frame comes, a setting is programmed only when the checker
// acknowledged it.
TEST_F(ProgramCheckerWindow, ALateAcknowledgementIsNeverTakenForTheNextSetting) {
    const struct Case {
        char late; // 'S': the channels are refused next; 'T': the next OK's sampling time is
        int lateMs, times;
        bool dropsQueued;
        int lateSends; // of the setting answered late
    } cases[] = {
        {'S', 2050, 1, false, 2}, {'S', 2200, 3, false, 2}, {'S', 5000, 1, false, 3},
        {'S', 2200, 3, true, 4},  {'S', 5000, 1, true, 2},  {'T', 2200, 3, false, 2},
        {'T', 5000, 1, false, 3}, {'T', 2200, 3, true, 4},  {'T', 5000, 1, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.late) + " " + std::to_string(c.lateMs) + " ms x" +
                     std::to_string(c.times) + (c.dropsQueued ? ", dropping" : ", in order"));
        sim.clearFaults();
        sim.clearFrames();
        ts.dialogs->clear();
        sim.setDropsQueuedReplies(c.dropsQueued);
        sim.setFault(c.late, {FK::Late, c.times, c.lateMs});
        auto ok = [&](int sampleTimeIdx, bool channel8) {
            QPointer<frmChecker> w = new frmChecker(s(), nullptr);
            w->cboSampleTime->setCurrentIndex(sampleTimeIdx);
            w->sschkChannel[7]->setChecked(channel8);
            const Result r = w->sscmdStartTx_Click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete w.data();
            return r;
        };
        if (c.late == 'S') {
            sim.setFault('C', {FK::Nak, -1});
            expectChannelsRefused(ok(3, true));
        } else {
            EXPECT_EQ(ok(3, false), Result::Done);
            sim.setFault('S', {FK::Nak, -1});
            EXPECT_EQ(ok(5, false), Result::PortOpenError);
            EXPECT_EQ(s().Options.SampleTimeIdx, 3);
            EXPECT_EQ(stored().SampleTimeIdx, 3);
            const auto m = ts.dialogs->messages();
            ASSERT_EQ(m.size(), 3u); // two questions, then the refusal
            EXPECT_EQ(m[2].text, "RS-232 Port 1 Open Error !\n\nThe port opened. The checker "
                                 "refused the command \"S5\": it answered NAK.");
        }
        EXPECT_EQ(sim.framesWith(c.late), c.lateSends);
    }
}

// An ACK, NAK or ETX of line noise looks like the end of the checker's answer to a setting. A stray
// NAK or ETX before the checker's ACK to the sampling time was taken for its answer: "S" went out
// again, the checker's first ACK was taken for the second "S" and its second ACK for the
// channels, which the checker refused: the program took channels the checker had not. Whether
// the stray byte comes as the frame reaches the checker or while the program waits, a setting
// is programmed only when the checker acknowledged it. A stray ACK is the one thing no rule
// tells from the checker's own: it is taken for the acknowledgement, and with a checker that
// takes every setting each ends as the checker holds it.
TEST_F(ProgramCheckerWindow, AStrayAckNakOrEtxIsNeverTakenForTheNextSettingsAnswer) {
    for (const StrayByte& stray : StrayBytes(2)) {
        SCOPED_TRACE(stray.name);
        // With a stray ACK the checker takes the channels; else it refuses them.
        const bool channelsRefused = stray.kind != FK::StrayAck;
        nextCase(*clock);
        s().Options.ChannelMask = QStringLiteral("11110000");
        // The checker's ACK 20 ms after the frame, the stray byte before it.
        sim.setFault('S', stray.fault(20));
        if (channelsRefused)
            sim.setFault('C', {FK::Nak, -1});
        QPointer<frmChecker> w = new frmChecker(s(), nullptr);
        w->cboSampleTime->setCurrentIndex(4);
        w->sschkChannel[7]->setChecked(true);
        const Result r = w->sscmdStartTx_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete w.data();
        EXPECT_EQ(stored().SampleTimeIdx, 4);
        if (channelsRefused) {
            expectChannelsRefused(r);
            EXPECT_EQ(stored().ChannelMask.text(), "11110000");
            EXPECT_EQ(sim.framesWith('S'), 2); // the stray byte taken for a reply of no use
        } else {
            EXPECT_EQ(r, Result::Done);
            const CheckerSim::Programmed p = sim.programmed();
            EXPECT_EQ(p.sampleTime, 4);
            EXPECT_EQ(p.mask, "11110001");
            EXPECT_EQ(p.countCode, 1);
            EXPECT_EQ(stored().ChannelMask.text(), "11110001");
            EXPECT_EQ(stored().SampleCountIdx, 1);
        }
    }
}

// Five sends of a setting left unanswered and then one NAK once ended it as refused ("Not
// programmed!" for the sampling time, "Partly programmed!" for the channels): the checker said no
// once and nothing else. The setting goes out again and is programmed when the checker takes it;
// a checker that goes on refusing it refuses it, and the message says how it answered.
TEST_F(ProgramCheckerWindow, SilenceAndThenOneNakIsNoRefusal) {
    using F = CheckerSim::Fault;
    const struct Case {
        const char* command;
        Result refused;
        const char* status;
        QString message; // before the detail
    } cases[] = {
        {"S3", Result::PortOpenError, "Not programmed!",
         QStringLiteral("RS-232 Port 1 Open Error !\n\nThe port opened. ")},
        {"C11110000", Result::Partial, "Partly programmed!",
         QStringLiteral("Channels and Total Samples not programmed !\n\n")},
    };
    auto asked = [this](const char* command) {
        int n = 0;
        for (const std::string& f : sent())
            n += f == command;
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        nextCase(*clock);
        sim.setFaultsOn(c.command, {F{FK::Silence, 5}, F{FK::Nak, 1}});
        {
            frmChecker w(s(), nullptr);
            EXPECT_EQ(w.sscmdStartTx_Click(), Result::Done);
            EXPECT_EQ(w.lblStatus->text(), "Tx End!");
        }
        EXPECT_EQ(asked(c.command), 7);
        EXPECT_EQ(ts.dialogs->messages().size(), 1u); // the question only

        nextCase(*clock);
        sim.setFaultsOn(c.command, {F{FK::Silence, 5}, F{FK::Nak, -1}});
        expectOkEnds(c.refused, c.status,
                     c.message + "The checker refused the command \"" + c.command +
                         "\": it answered NAK to 7 sends and left 5 unanswered.");
        EXPECT_EQ(asked(c.command), 12);
    }
}

// A stray ACK of line noise just before the checker's own NAK, or its silence, to a setting looks
// like its acknowledgement, and once gave "Tx End!" with the checker unchanged. Each setting is
// asked back ("s", "c", "t"): the checker answers with what it holds, so a setting it did not
// take is not programmed, and the message says what it answers.
TEST_F(ProgramCheckerWindow, AStrayAckBeforeTheCheckersRefusalProgramsNothing) {
    using Own = CheckerSim::Fault::Own;
    const struct Case {
        char letter;
        Result result;
        const char* status;
        const char* message;
    } cases[] = {
        {'S', Result::PortOpenError, "Not programmed!",
         "RS-232 Port 1 Open Error !\n\nThe port opened. The checker acknowledged \"S3\" but "
         "does not hold it: asked with \"s\", it answers \"s2\"."},
        {'C', Result::Partial, "Partly programmed!",
         "Channels and Total Samples not programmed !\n\nThe checker acknowledged "
         "\"C11110000\" but does not hold it: asked with \"c\", it answers \"c11111111\"."},
        {'T', Result::Partial, "Partly programmed!",
         "Total Samples not programmed !\n\nThe checker acknowledged \"T1\" but does not hold "
         "it: asked with \"t\", it answers \"t5\"."},
    };
    ASSERT_TRUE(WriteSettingsFile(s()));
    for (const Case& c : cases)
        for (Own own : {Own::Nak, Own::Nothing}) {
            SCOPED_TRACE(std::string(1, c.letter) + (own == Own::Nak ? " NAK" : " silence"));
            nextCase(*clock);
            sim.setRun(CheckerSim::Run()); // sampling code 2, channels 11111111, record code 5
            CheckerSim::Fault stray{FK::StrayAck, 1, 20, 0, 2};
            stray.own = own;
            sim.setFault(c.letter, stray);
            expectOkEnds(c.result, c.status, c.message);
            // The program keeps its own for what the checker does not hold.
            const OptionsRecord o = stored();
            EXPECT_EQ(o.SampleTimeIdx, 3);
            EXPECT_EQ(o.ChannelMask.text(), "11110000");
            EXPECT_EQ(o.SampleCountIdx, 1);
            if (c.letter == 'S') {
                EXPECT_EQ(s().SlotFileName[1], ts.path(QStringLiteral("run.qpx")));
                EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[1], 1234);
            }
        }
}

// A silent checker once left "Tx..." and an empty bar for 36 s: the bar says how long the window
// has waited for it.
TEST_F(ProgramCheckerWindow, AWaitForTheCheckerShowsHowLong) {
    sim.setFault('C', {FK::Silence, -1});
    frmChecker w(s(), nullptr);
    w.show();
    QStringList shown;
    for (int at : {500, 1500, 35500})
        clock->at(at, [&] {
            shown << (w.ProgressBar1->isTextVisible() ? w.ProgressBar1->text() : QString());
        });
    EXPECT_EQ(w.sscmdStartTx_Click(), Result::Partial);
    EXPECT_EQ(shown,
              (QStringList{"", "Waiting for the checker: 1 s", "Waiting for the checker: 35 s"}));
    EXPECT_FALSE(w.ProgressBar1->isTextVisible());
    EXPECT_EQ(w.lblStatus->text(), "Partly programmed!");
}

// The checker is programmed; options.cfg on a full disk is said to be unwritten, by name and
// reason, and keeps its old record.
TEST_F(ProgramCheckerWindow, ASettingsSaveOnAFullDiskNamesTheFileAndKeepsTheOldOne) {
    ASSERT_TRUE(WriteSettingsFile(s()));
    const QByteArray before = ts.readFile(QStringLiteral("options.cfg"));
    QPointer<frmChecker> w = new frmChecker(s(), nullptr);
    Result r = Result::Done;
    {
        FileSizeLimit full(1000);
        r = w->sscmdStartTx_Click();
    }
    EXPECT_EQ(r, Result::FileError);
    const auto m = ts.dialogs->messages();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back().text, "options.cfg could not be written: file too large");
    EXPECT_EQ(m.back().title, "File Save");
    EXPECT_EQ(ts.readFile(QStringLiteral("options.cfg")), before);
    delete w.data();
}
