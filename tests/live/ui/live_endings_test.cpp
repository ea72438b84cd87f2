// How a live run ends, against the simulated checker through the real serial code: a checker
// that answers "not yet" or a noisy line costs no sample, only silence ends a run, every ending
// tells the checker to stop and keeps what was recorded, and the window says what happens.

#include "live_fixture.h"

#include "device/ui/serial_port.h"
#include "platform/numeric.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QTest>
#include <optional>

namespace {

using FK = CheckerSim::FaultKind;
using NotYet = CheckerSim::NotYet;

class LiveRecording : public LiveFixture {
  protected:
    // The checker's run: `length` indexes at the sampling code given. A checker that holds its
    // answers until it has sampled samples every `holdMs` of the machine's time (which only
    // delays its answers: the program's clock does not move while one is on its way); one that
    // answers "not yet" does so to the first `notYetPolls` polls of each index.
    void checkerRun(int length, int sampleCode, int holdMs, int notYetPolls = 0) {
        setProfile(length);
        CheckerSim::Run r = sim.run();
        r.sampleCode = sampleCode;
        sim.setRun(r);
        sim.setLiveInterval(holdMs);
        sim.setNotYetPolls(notYetPolls);
        // The run time the window proposes is the whole record at this code.
        s().Options.SampleTimeIdx = int16_t(sampleCode);
        s().Options.FullRunTime = 0;
    }
    // The next case of a table: no message, no frame noted, and the checker's way of answering a
    // poll too early.
    void nextCase(NotYet mode) {
        ts.dialogs->clear();
        sim.clearFrames();
        sim.setNotYet(mode);
    }
    // Presses Start and waits until the run records.
    void startRecording(frmRealDisplay& w) {
        w.sscmdStart_Click();
        EXPECT_TRUE(waitFor([&] { return s().Live.LiveRecordingStarted; }));
    }
    std::unique_ptr<frmRealDisplay> startRecording() {
        auto w = openWindow();
        startRecording(*w);
        return w;
    }
    // The highest index the run polled.
    int lastPolled() const {
        int last = 0;
        for (const CheckerSim::Frame& f : sim.frames())
            if (!f.text.empty() && f.text[0] == 'Q')
                last = std::max(last, std::stoi(f.text.substr(1)));
        return last;
    }
    // The highest index the checker answered.
    int lastAnswered() const {
        int last = 0;
        for (const CheckerSim::Frame& f : sim.frames())
            if (!f.text.empty() && f.text[0] == 'Q' && f.replied != f.received)
                last = std::max(last, std::stoi(f.text.substr(1)));
        return last;
    }
    // How the user finishes typing into a box: Enter, or leaving it.
    enum class Finish { Enter, Leave };
    static void finishTyping(QLineEdit& box, Finish finish) {
        if (finish == Finish::Enter) {
            QTest::keyClick(&box, Qt::Key_Return);
            return;
        }
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&box, &out);
    }
    void questionHeldOpen(int samplesUnder, int length, int sampleCode, int notYetPolls);
};

const QString kNotSavedQuestion =
    QStringLiteral("The run has not been saved.\nSave it before the window closes?");

// A checker asked for an index it has not sampled yet may hold its answer, or answer NAK or ACK
// and wait to be asked again. Any "not yet" once ended the run after its first poll.
TEST_F(LiveRecording, EverySampleIsSavedWhateverTheCheckerAnswersBeforeItHasSampled) {
    struct Case {
        const char* name;
        NotYet mode;
        int sampleCode;
        int holdMs, notYetPolls;
    } cases[] = {
        {"hold, 0.1 s", NotYet::Hold, 0, 10, 0}, {"hold, 10 s", NotYet::Hold, 6, 15, 0},
        {"nak, 0.1 s", NotYet::Nak, 0, 0, 3},    {"nak, 10 s", NotYet::Nak, 6, 0, 3},
        {"ack, 0.1 s", NotYet::Ack, 0, 0, 3},    {"ack, 10 s", NotYet::Ack, 6, 0, 3},
    };
    // Recording starts at index 2 and the checker ends at 10: eight samples of each way.
    s().Options.StartMeasAirTempX10 = expectedSample(1, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase(c.mode);
        checkerRun(10, c.sampleCode, c.holdMs, c.notYetPolls);
        auto w = record(LiveRole::RefPcb);
        EXPECT_EQ(w->lastStart(), live::StartResult::Started);
        EXPECT_EQ(w->lblStatus->text(), "Display End!");
        EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
        EXPECT_EQ(s().Options.SampleTimeIdx, c.sampleCode);
        EXPECT_FALSE(sim.programmed().running); // told to stop
        expectEverySampleSaved(*w, 2, 10);
    }
}

// A checker that records a run may answer polls alone until its "E": the checker protocol sends
// it nothing else. After a poll answered "not yet" (NAK) or left unanswered, the run once sent
// it the link's marker queries ("s", "t", "v") before the next poll; such a checker refuses them
// or leaves them unanswered, and the run died after its first sample with a message, "E" never
// sent and nothing kept. Between "B" and "E" the program sends polls alone, and every sample is
// saved in each way the checker answers a poll too early.
TEST_F(LiveRecording, ACheckerThatAnswersOnlyPollsWhileItRecordsGivesEverySample) {
    using While = CheckerSim::WhileRecording;
    struct Case {
        const char* name;
        NotYet mode;
        int holdMs, notYetPolls;
        While others;
    } cases[] = {
        {"NAK too early, NAK to the rest", NotYet::Nak, 0, 3, While::NaksOthers},
        {"NAK too early, the rest unanswered", NotYet::Nak, 0, 3, While::IgnoresOthers},
        {"too early unanswered, NAK to the rest", NotYet::Silent, 0, 3, While::NaksOthers},
        {"too early unanswered, the rest too", NotYet::Silent, 0, 3, While::IgnoresOthers},
        {"held, the rest unanswered", NotYet::Hold, 10, 0, While::IgnoresOthers},
        {"ACK too early, NAK to the rest", NotYet::Ack, 0, 3, While::NaksOthers},
    };
    // Recording starts at index 2 and the checker ends at 24, sampling every second.
    s().Options.StartMeasAirTempX10 = expectedSample(1, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase(c.mode);
        sim.setWhileRecording(c.others);
        checkerRun(24, 3, c.holdMs, c.notYetPolls);
        auto w = record(LiveRole::RefPcb);
        EXPECT_EQ(w->lastStart(), live::StartResult::Started);
        EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
        EXPECT_EQ(w->lblStatus->text(), "Display End!");
        EXPECT_EQ(s().Live.Ending, LiveEnding::CheckerEnded);
        // Told to stop, and sent nothing but polls before.
        EXPECT_FALSE(sim.programmed().running);
        std::vector<std::string> recording;
        bool started = false;
        for (const CheckerSim::Frame& f : sim.frames()) {
            if (f.text == "E")
                break;
            if (started && f.text[0] != 'Q')
                recording.push_back(f.text);
            started = started || f.text == "B";
        }
        EXPECT_TRUE(started);
        EXPECT_EQ(recording, std::vector<std::string>{});
        expectEverySampleSaved(*w, 2, 24);
    }
    sim.setWhileRecording(While::AnswersAll);
}

// Stopped while it leaves a poll unanswered, such a checker was never told to stop: the marker
// before "E" went unanswered until the end gave up, and the checker was left recording. It is
// sent "E" after the poll under way, and the samples recorded are kept.
TEST_F(LiveRecording, StopTellsACheckerThatAnswersOnlyPollsToStop) {
    using While = CheckerSim::WhileRecording;
    s().Options.StartMeasAirTempX10 = expectedSample(1, 2);
    for (While others : {While::NaksOthers, While::IgnoresOthers}) {
        SCOPED_TRACE(others == While::NaksOthers ? "NAK to the rest" : "the rest unanswered");
        nextCase(NotYet::Silent);
        sim.setWhileRecording(others);
        checkerRun(40, 3, 0, 1);
        const int stops = sim.programmed().stops;
        auto w = openWindow();
        atIndex(*w, 10, [&] { w->sscmdStop_Click(); });
        startRecording(*w);
        ASSERT_TRUE(runEnded(*w));
        EXPECT_EQ(s().Live.Ending, LiveEnding::Stopped);
        EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
        EXPECT_FALSE(sim.programmed().running);
        EXPECT_EQ(sim.programmed().stops, stops + 1);
        expectEverySampleSaved(*w, 2, 10);
    }
    sim.setWhileRecording(While::AnswersAll);
}

// Three bad checksums, three garbage frames or forty NAKs in a row once ended the run with a
// message that the checker did not answer.
TEST_F(LiveRecording, EverySampleIsSavedThroughABurstOfLineNoise) {
    struct Case {
        const char* name;
        FK kind;
        int count;
    } cases[] = {
        {"bad checksums", FK::BadChecksum, 3},
        {"garbage frames", FK::Garbage, 3},
        {"nak flood", FK::Nak, 40},
    };
    // Room for the forty NAKs (a second at the run's pace): a checker that answers without a
    // readable sample for as long as silence may last ends the run.
    s().Live.SilenceLimitMs = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ts.dialogs->clear();
        sim.clearFaults();
        setProfile(24);
        sim.noiseBurst('Q', c.kind, c.count, 12);
        auto w = record(LiveRole::RefPcb);
        EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
        EXPECT_FALSE(sim.programmed().running);
        expectEverySampleSaved(*w, 6, 24);
    }
}

// A poll's reply says nothing of the sample it answers, and an ACK, NAK or ETX of line noise looks
// like the end of a reply. A stray one before the checker's answer to a poll was taken for it:
// the poll went out again, the checker's first answer was taken for the second poll, and its
// second answer (late) for the next index's sample. Whether the stray byte comes as the poll
// reaches the checker or while the program waits for the answer, every sample is saved, each
// once and in its place.
TEST_F(LiveRecording, AStrayAckNakOrEtxBeforeAnAnswerCostsNoSampleNorMovesOne) {
    for (const StrayByte& stray : StrayBytes(5)) {
        SCOPED_TRACE(stray.name);
        ts.dialogs->clear();
        sim.clearFaults();
        sim.clearFrames();
        setProfile(24);
        // The answer to the poll 60 ms after it, once it has been asked again (25 ms after the
        // stray byte); the answer to the second poll 30 ms after the first answer.
        sim.setFaultsOn("Q0012", {stray.fault(60), CheckerSim::Fault{FK::Late, 1, 30}});
        auto w = record(LiveRole::RefPcb);
        EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
        EXPECT_FALSE(sim.programmed().running);
        int asked = 0;
        for (const CheckerSim::Frame& f : sim.frames())
            asked += f.text == "Q0012";
        EXPECT_EQ(asked, 2);
        expectEverySampleSaved(*w, 6, 24);
    }
    // A noisy line: a stray ACK, NAK or ETX in turn before every fifth reply, at the start, the
    // end and the markers' too.
    ts.dialogs->clear();
    sim.clearFaults();
    setProfile(24);
    sim.setStrayEvery(5);
    auto w = record(LiveRole::RefPcb);
    EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
    EXPECT_FALSE(sim.programmed().running);
    expectEverySampleSaved(*w, 6, 24);
    sim.setStrayEvery(0);
}

// The reply field "-1E9" once went in as -32768 and came out of the range corrections as
// -32754, recorded, summed and saved.
TEST_F(LiveRecording, AReplyWhoseFieldIsNotFourDigitsIsAskedAgain) {
    setProfile(24);
    sim.setReplacement('Q', "q0250145006001000-1E9100010001000010000100");
    sim.setFault('Q', {FK::ReplaceText, 1, 0, 10});
    sim.setReplacement('v', "v3-E9"); // the battery at the start, too
    sim.setFault('v', {FK::ReplaceText, 1});
    auto w = record(LiveRole::RefPcb);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(s().ProfileBatteryMv, 3600);
    expectEverySampleSaved(*w, 6, 24);

    // Handed to the run directly, such a reply changes nothing.
    LiveState& L = s().Live;
    L.LiveRunEnded = false;
    L.LiveRunActive = true;
    const int32_t count = L.LiveSampleCount = 5, index = L.LivePollIndex = 11;
    for (const QByteArray& bad : {QByteArray("q0250145006001000-1E9100010001000010000100"),
                                  QByteArray("Q02501430+100100010001000100010000100 100"),
                                  QByteArray("Z02501430100010001000100010001000010000100")})
        EXPECT_EQ(live::HandleLiveReply(s(), *w, bad), live::StepResult::Running) << bad.data();
    EXPECT_EQ(L.LiveSampleCount, count);
    EXPECT_EQ(L.LivePollIndex, index);
}

// ---- endings ----------------------------------------------------------------------------------

TEST_F(LiveRecording, OnlySilenceEndsARunAndTheCheckerIsStillToldToStop) {
    setProfile(40);
    sim.setFault('Q', {FK::Silence, -1, 20, 20}); // polls 0..6, 6 again, 7..18 answered
    auto w = record(LiveRole::RefPcb);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0],
              "No reply from the checker for 1 s: the run has ended !\n\n" + silentCheckerHint());
    EXPECT_EQ(w->lblStatus->text(), "Display End!");
    EXPECT_EQ(sim.programmed().stops, 1);
    EXPECT_FALSE(sim.programmed().running);
    EXPECT_EQ(sim.framesWith('v'), 2); // the battery at the start and at the end
    expectEverySampleSaved(*w, 6, 19);
}

TEST_F(LiveRecording, StopWhileTheCheckerIsSilentTellsItToStopAndKeepsTheSamples) {
    s().Live.SilenceLimitMs = 60000; // only Stop ends this run
    setProfile(40);
    sim.setFault('Q', {FK::Silence, -1, 20, 20});
    auto w = openWindow();
    // Stop is pressed while the step waits on the silent checker, once three polls went
    // unanswered.
    whileWaiting(
        *w, [&] { return sim.framesWith('Q') >= 23; }, [&] { w->sscmdStop_Click(); });
    startRecording(*w);
    ASSERT_TRUE(runEnded(*w));
    EXPECT_EQ(sim.framesWith('Q'), 23);
    EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
    EXPECT_FALSE(sim.programmed().running);
    EXPECT_EQ(sim.programmed().stops, 1);
    expectEverySampleSaved(*w, 6, 19);
}

// After a line that died mid-run the saved header once held an earlier checker's battery; and
// the run gave two messages, the line's without its device or reason, then a port open error
// for a port the user had not asked to open.
TEST_F(LiveRecording, ALineThatFailsKeepsTheSamplesAndNoEarlierBattery) {
    attachGraph();
    s().ProfileBatteryMv = 3720;
    s().Store.at(SlotMain, 1).BatteryMilliVolt = 3720;
    setProfile(40);
    sim.setFault('Q', {FK::CloseLine, 1, 20, 20});
    auto w = record(LiveRole::RefPcb);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Com Port 1 Error !\n\nCOM1 is " +
                                 QString::fromStdString(sim.slavePath()) + ": no such device.");
    EXPECT_EQ(s().ProfileBatteryMv, 0);
    EXPECT_EQ(s().Store.at(SlotMain, 1).BatteryMilliVolt, 0);
    // Unread, not flat: empty and no alarm.
    EXPECT_EQ(shellLabel("lblBatVolt")->text(), "");
    EXPECT_EQ(shellLabel("lblBatVolt")->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_EQ(shellLabel("lblMaxIntTemp")->text(), "25.0");
    expectEverySampleSaved(*w, 6, 19);
    auto saved = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(s().Live.LastSavedFile, *saved).ok);
    EXPECT_EQ(saved->Channels[1].BatteryMilliVolt, 0);
}

// Close during a recording once ended the run at once, told the checker nothing and made the
// samples unsavable. It asks; No lets the run record on, Yes ends it the normal way (the checker
// told to stop, its battery read), and the window then closes as the user asked, after asking
// about the run it has not saved.
TEST_F(LiveRecording, CloseWhileRecordingAsksAndThenEndsTheRunTheNormalWay) {
    setProfile(200);
    auto w = openWindow();
    LiveState& L = s().Live;
    int32_t atFirst = -1;
    bool endedAtFirst = true, closedAtFirst = true;
    atIndex(*w, 20, [&] {
        atFirst = L.LiveSampleCount;
        w->sscmdCancel_Click();
        endedAtFirst = L.LiveRunEnded;
        closedAtFirst = w->closed();
    });
    // No, once the run has recorded three samples more under the question.
    ts.dialogs->answerMessageWhen(dlg::Answer::No,
                                  [&] { return L.LiveSampleCount >= atFirst + 3; });
    // The window system's close asks the same; Yes, and Yes to saving the run.
    atIndex(*w, 60, [&] { w->close(); });
    startRecording(*w);
    ASSERT_TRUE(runEnded(*w));
    EXPECT_FALSE(endedAtFirst);
    EXPECT_FALSE(closedAtFirst);
    const std::vector<dlg::Message> m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].text, "A run is recording. Stop the run?");
    EXPECT_EQ(m[0].buttons, dlg::Buttons::YesNo);
    EXPECT_EQ(m[1].text, "A run is recording. Stop the run?");
    EXPECT_EQ(m[2].text, kNotSavedQuestion);
    EXPECT_EQ(m[2].buttons, dlg::Buttons::YesNoCancel);
    EXPECT_EQ(L.Ending, LiveEnding::Stopped);
    EXPECT_TRUE(w->closed());
    EXPECT_FALSE(sim.programmed().running);
    EXPECT_EQ(sim.framesWith('v'), 2); // the battery is read at the end as always
    // No let the run go on past the first question; every sample it answered is saved.
    EXPECT_GE(lastPolled(), 60);
    expectSavedFileHoldsEverySample(6, lastAnswered() + 1);
}

// A second Start once restarted the run and cleared its started flag, so that Save said
// "No data was recorded !" under hundreds of drawn samples.
TEST_F(LiveRecording, StartDoesNothingWhileARunRecords) {
    setProfile(200);
    auto w = startRecording();
    EXPECT_FALSE(w->sscmdStart->isEnabled());
    w->sscmdStart_Click();
    EXPECT_TRUE(s().Live.LiveRecordingStarted);
    EXPECT_EQ(sim.programmed().starts, 1);
    ASSERT_TRUE(runEnded(*w));
    EXPECT_TRUE(w->sscmdStart->isEnabled());
    EXPECT_EQ(w->sscmdSave_Click(), live::SaveResult::Saved);
    EXPECT_TRUE(messages().empty());
}

// The Tx lamp once stayed lit after a run ended by the checker, by Stop, by the run time, by
// silence or by a dead line: once the run has ended neither lamp is lit.
TEST_F(LiveRecording, NoLampStaysLitAfterARun) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool stop;
    } cases[] = {
        {"the checker's end", [] {}, false},
        {"the run time", [this] { s().Options.FullRunTime = 4; }, false},
        {"Stop", [] {}, true},
        {"silence",
         [this] {
             sim.setFault('Q', {FK::Silence, -1, 20, 20});
         },
         false},
        {"a checker too warm", [this] { setProfile(40, 600); }, false},
        // Last: the checker's side of the line is gone for good.
        {"a dead line",
         [this] {
             sim.setFault('Q', {FK::CloseLine, 1, 20, 20});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ts.dialogs->clear();
        sim.clearFaults();
        setProfile(40);
        s().Options.FullRunTime = 0;
        c.arrange();
        auto w = openWindow();
        if (c.stop)
            atIndex(*w, 10, [&] { w->sscmdStop_Click(); });
        w->sscmdStart_Click();
        ASSERT_TRUE(runEnded(*w));
        EXPECT_FALSE(w->ssoptTx->isChecked());
        EXPECT_FALSE(w->ssoptRx->isChecked());
    }
}

// After Close during "Stopping..." the graph window named the file opened before the run while
// it showed the new run, unsaved: a File Save would have written the run over that file. And
// that Close asked "A run is recording. Stop the run?", whose No could not keep the run going,
// and left the window open once the run had ended: a run that is stopping is not asked about,
// and the window closes once it has ended, after asking about the run it has not saved.
TEST_F(LiveRecording, ARunNamesNoFileUntilItIsSaved) {
    QString name = "OLD.qpx", time = "2024-01-01 12:00";
    s().Device.GraphHooks.setFileLabels = [&](const QString& n, const QString& t) {
        name = n;
        time = t;
    };
    s().SlotFileName[SlotMain] = files::join(ts.dir.path(), "OLD.qpx");
    setProfile(200);
    auto w = startRecording();
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(time.isEmpty());
    EXPECT_TRUE(s().SlotFileName[SlotMain].isEmpty());
    w->sscmdStop_Click();
    EXPECT_EQ(w->lblStatus->text(), "Stopping...");
    w->sscmdCancel_Click();
    EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
    ts.dialogs->answerMessage(dlg::Answer::No); // not saved: the user lets it go
    ASSERT_TRUE(runEnded(*w));
    EXPECT_TRUE(w->closed());
    EXPECT_EQ(messages(), std::vector<QString>{kNotSavedQuestion});
    EXPECT_EQ(s().Live.Ending, LiveEnding::Stopped);
    EXPECT_FALSE(sim.programmed().running);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(s().SlotFileName[SlotMain].isEmpty());
}

// ---- the run time typed during a run ------------------------------------------------------

// Typing a new Full Run Time during a run once ended the run at the first key: with "200"
// selected, typing "600" ended it at the "6" ("Display End! (run time reached)"), typing "10" at
// the "1". A run time takes effect once typed (Enter, or leaving the box); one the run has
// already recorded asks before it ends the run, and No puts back the run time in effect.
TEST_F(LiveRecording, ARunTimeTakesEffectOnceTyped) {
    struct Case {
        const char* name;
        const char* typed;
        Finish finish;
        std::optional<dlg::Answer> asked; // the question and its answer; none: not asked
        LiveEnding ending;
        const char* boxAfter;
    } cases[] = {
        {"600, Enter", "600", Finish::Enter, std::nullopt, LiveEnding::CheckerEnded, "600"},
        {"600, leaving the box", "600", Finish::Leave, std::nullopt, LiveEnding::CheckerEnded,
         "600"},
        {"10, Enter, No", "10", Finish::Enter, dlg::Answer::No, LiveEnding::CheckerEnded, "200"},
        {"10, leaving the box, Yes", "10", Finish::Leave, dlg::Answer::Yes, LiveEnding::RunTime,
         "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ts.dialogs->clear();
        sim.clearFrames();
        setProfile(220);
        s().Options.FullRunTime = 200;
        auto w = startRecording();
        // 15 s recorded at 0.5 s a sample.
        ASSERT_TRUE(waitFor([&] { return s().Live.LiveSampleCount >= 30; }));
        QLineEdit* box = w->txtRealRunTime;
        ASSERT_EQ(box->text(), "200");
        box->setFocus();
        box->selectAll();
        for (const char key : std::string(c.typed)) {
            QTest::keyClick(box, key);
            // Half typed, the number ends nothing: the run records on.
            const int32_t typedAt = s().Live.LiveSampleCount;
            ASSERT_TRUE(waitFor(
                [&] { return s().Live.LiveRunEnded || s().Live.LiveSampleCount >= typedAt + 3; }));
            ASSERT_FALSE(s().Live.LiveRunEnded) << "after " << key;
        }
        EXPECT_EQ(box->text(), c.typed);
        if (c.asked)
            ts.dialogs->answerMessage(*c.asked);
        finishTyping(*box, c.finish);
        ASSERT_TRUE(runEnded(*w));
        const std::vector<QString> m = messages();
        if (c.asked) {
            ASSERT_EQ(m.size(), 1u);
            EXPECT_TRUE(m[0].startsWith("The run has already recorded ")) << m[0].toStdString();
            EXPECT_TRUE(m[0].contains("a Full Run Time of 10 s ends it now."))
                << m[0].toStdString();
        } else {
            EXPECT_TRUE(m.empty()) << m.front().toStdString();
        }
        EXPECT_EQ(s().Live.Ending, c.ending);
        EXPECT_EQ(w->lblStatus->text(), c.ending == LiveEnding::RunTime
                                            ? "Display End! (run time reached)"
                                            : "Display End!");
        EXPECT_EQ(box->text(), c.boxAfter);
        // Every sample polled was recorded and is saved.
        expectEverySampleSaved(*w, 6, c.ending == LiveEnding::RunTime ? lastPolled() + 1 : 220);
    }
}

// ---- questions and messages never hold a run ------------------------------------------------

// The Close question once outlived the run: left open while the checker ended the run, or the
// line died, it stayed, still saying that a run was recording, and its answer did nothing. It
// goes with the run; what the run said follows it. The user asked to close: the window closes
// once the run has ended, after asking about the run it has not saved.
TEST_F(LiveRecording, TheCloseQuestionGoesWhenTheRunEndsUnderIt) {
    struct Case {
        const char* name;
        bool deadLine;
    } cases[] = {{"the checker's end", false}, {"a dead line", true}}; // last: the line stays dead
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ts.dialogs->clear();
        sim.clearFrames();
        setProfile(40);
        if (c.deadLine)
            sim.setFault('Q', {FK::CloseLine, 1, 20, 20});
        auto w = openWindow(LiveRole::RefPcb, c.deadLine ? "DEAD.qpx" : "BOARD7.qpx");
        ts.dialogs->answerMessageWhen(dlg::Answer::Yes, [] { return false; }); // never read
        atIndex(*w, 10, [&] { w->sscmdCancel_Click(); });
        startRecording(*w);
        ASSERT_TRUE(runEnded(*w));
        ASSERT_TRUE(waitFor([&] { return ts.dialogs->openMessages() == 0; }));
        const std::vector<QString> m = messages();
        ASSERT_EQ(m.size(), c.deadLine ? 3u : 2u);
        EXPECT_EQ(m[0], "A run is recording. Stop the run?");
        if (c.deadLine) {
            EXPECT_TRUE(m[1].startsWith("Com Port 1 Error !"));
        }
        EXPECT_EQ(m.back(), kNotSavedQuestion); // Yes: saved
        EXPECT_EQ(s().Live.Ending, c.deadLine ? LiveEnding::LineFailed : LiveEnding::CheckerEnded);
        EXPECT_TRUE(w->closed());
        expectSavedFileHoldsEverySample(6, c.deadLine ? lastAnswered() + 1 : 40);
    }
}

// A question opened while the run waits for a reply (a user's click lands there: the program
// waits for the checker most of the time) once stopped the polling for as long as it was open;
// answered No after more than the silence bound, the run ended with "No reply from the checker"
// although the checker had answered at once. The run records `samplesUnder` samples while the
// question is open, in each way the checker answers a poll for a sample it has not taken yet; a
// checker that answers "not yet" `notYetPolls` times a sample lets the program's time run on.
void LiveRecording::questionHeldOpen(int samplesUnder, int length, int sampleCode,
                                     int notYetPolls) {
    struct Case {
        const char* name;
        NotYet mode;
    } cases[] = {{"hold", NotYet::Hold}, {"nak", NotYet::Nak}, {"ack", NotYet::Ack}};
    LiveState& L = s().Live;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ts.dialogs->clear();
        sim.clearFrames();
        sim.setNotYet(c.mode);
        const bool hold = c.mode == NotYet::Hold;
        checkerRun(length, sampleCode, hold ? 2 : 0, hold ? 0 : notYetPolls);
        auto w = openWindow();
        // The Close click comes inside a wait for the checker; the question is answered No once
        // the run has recorded on under it.
        int32_t atClick = -1, recordedUnder = -1;
        int openThen = -1;
        qint64 clickedAt = 0, heldMs = 0;
        atIndex(*w, 10, [&] {
            atClick = L.LiveSampleCount;
            clickedAt = clock->nowMs();
            w->sscmdCancel_Click();
        });
        ts.dialogs->answerMessageWhen(dlg::Answer::No, [&] {
            if (atClick < 0 || L.LiveSampleCount < atClick + samplesUnder)
                return false;
            openThen = ts.dialogs->openMessages();
            recordedUnder = L.LiveSampleCount - atClick;
            heldMs = clock->nowMs() - clickedAt;
            return true;
        });
        startRecording(*w);
        ASSERT_TRUE(runEnded(*w));
        EXPECT_EQ(openThen, 1);
        EXPECT_GE(recordedUnder, samplesUnder);
        if (!hold) {
            EXPECT_GT(heldMs, L.SilenceLimitMs);
        }
        EXPECT_EQ(messages(), std::vector<QString>{"A run is recording. Stop the run?"});
        EXPECT_EQ(ts.dialogs->openMessages(), 0);
        EXPECT_EQ(L.Ending, LiveEnding::CheckerEnded);
        EXPECT_EQ(w->lblStatus->text(), "Display End!");
        EXPECT_FALSE(w->closed());
        EXPECT_FALSE(sim.programmed().running);
        expectEverySampleSaved(*w, 6, length);
    }
}

TEST_F(LiveRecording, AQuestionHeldOpenCostsNoSample) {
    // Held well past the silence bound: a checker sampling every second answers "not yet" four
    // times a sample, 50 ms apart.
    s().Live.SilenceLimitMs = 500;
    questionHeldOpen(8, 30, 3, 4);
}

// The same at the program's own bounds with a question held open for a minute: a checker
// sampling every second answers through it in each mode.
TEST_F(LiveRecording, AQuestionHeldOpenForAMinuteCostsNoSample) {
    s().Live.SilenceLimitMs = 30000;
    link().replyTimeoutMs = 2000;
    questionHeldOpen(60, 80, 3, 20);
}

// Yes given while the step waited for the checker once dropped the sample the checker had
// already answered: the run ends after it, with every sample answered before.
TEST_F(LiveRecording, YesToTheQuestionKeepsEverySampleAnsweredBeforeIt) {
    sim.setNotYet(NotYet::Hold);
    checkerRun(60, 3, 10); // the checker holds each answer a while: Yes lands in such a wait
    auto w = openWindow();
    atIndex(*w, 10, [&] { w->sscmdCancel_Click(); });
    ts.dialogs->answerMessageWhen(dlg::Answer::Yes, [&] { return s().Live.LivePollIndex >= 14; });
    ts.dialogs->answerMessage(dlg::Answer::No); // the run is not saved on the way out
    startRecording(*w);
    ASSERT_TRUE(runEnded(*w));
    EXPECT_EQ(s().Live.Ending, LiveEnding::Stopped);
    EXPECT_TRUE(w->closed());
    // The last sample polled is the last recorded: none answered was let go.
    ASSERT_GE(lastPolled(), 14);
    ASSERT_LT(lastPolled(), 59);
    expectEverySampleSaved(*w, 6, lastPolled() + 1);
    EXPECT_FALSE(sim.programmed().running);
}

// The message that a silent checker ended the run once held the end until it was closed: "E"
// and the battery query are sent, and the run time stops, while it is open.
TEST_F(LiveRecording, TheSilenceMessageDoesNotHoldTheEndOfTheRun) {
    setProfile(40);
    sim.setFault('Q', {FK::Silence, -1, 20, 20});
    ts.dialogs->answerMessageWhen(dlg::Answer::Ok, [] { return false; }); // never read
    auto w = record(LiveRole::RefPcb);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0],
              "No reply from the checker for 1 s: the run has ended !\n\n" + silentCheckerHint());
    EXPECT_EQ(ts.dialogs->openMessages(), 1); // still open
    EXPECT_EQ(sim.programmed().stops, 1);
    EXPECT_EQ(sim.framesWith('v'), 2);
    EXPECT_FALSE(w->Timer1.isActive());
    EXPECT_EQ(w->lblStatus->text(), "Display End!");
    expectEverySampleSaved(*w, 6, 19);
}

// ---- a fresh installation --------------------------------------------------------------------

// A fresh installation starts in the "Tavo PWI" view with no data file to propose a name from:
// the first run was saved under "*.qpx" and ended with "File is not found !". It asks for a name
// and goes on with the chain.
TEST_F(LiveRecording, TheFirstRunOfAFreshInstallationAsksForAName) {
    s().Live.Hooks.tavoPwiView = [] { return true; };
    const QString runs = files::join(ts.dir.path(), "runs");
    ASSERT_TRUE(QDir().mkpath(runs));
    ts.dialogs->answerFile(files::join(runs, "FIRST.qpx"));
    auto w = record(LiveRole::RefPcb, "*.qpx");
    EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
    const QString saved = files::join(runs, "FIRST_K42HXZ_PCB_Ref_240315_1425.qpx");
    EXPECT_EQ(s().Live.LastSavedFile, saved);
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_TRUE(w->closed());
    EXPECT_EQ(s().Tavo.Labels.lblTavoFileName[0], "FIRST_K42HXZ_PCB_Ref_240315_1425.qpx");
}

// ---- what the window shows ---------------------------------------------------------------------

// With no checker answering, the window once showed its previous status with the lamps off
// until the message came.
TEST_F(LiveRecording, StartShowsAtOnceThatItWaitsForTheChecker) {
    sim.setFault('v', {FK::Silence, -1});
    auto w = openWindow();
    QString status;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    whileWaiting(
        *w, [] { return true; },
        [&] {
            status = w->lblStatus->text();
            if (const QCursor* c = QApplication::overrideCursor())
                cursor = c->shape();
            w->sscmdCancel_Click(); // Close still works
        });
    w->sscmdStart_Click();
    EXPECT_EQ(status, "Waiting for the checker...");
    EXPECT_EQ(cursor, Qt::BusyCursor);
    EXPECT_EQ(w->lastStart(), live::StartResult::Abandoned);
    EXPECT_TRUE(w->closed());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(LiveRecording, AStartTheCheckerDoesNotAnswerEndsReady) {
    sim.setFault('v', {FK::Silence, -1});
    auto w = std::make_unique<frmRealDisplay>(s());
    w->sscmdStart_Click();
    EXPECT_EQ(w->lastStart(), live::StartResult::NoAnswer);
    EXPECT_EQ(w->lblStatus->text(), "Ready");
    EXPECT_TRUE(w->sscmdStart->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The folder box once showed "/" with a list of "..", while Save wrote into the last data
// folder; and a finished run stood at about 98 %, then at 100 % whatever it had filled.
TEST_F(LiveRecording, TheWindowShowsTheFolderItSavesInAndTheShareOfTheRecordFilled) {
    const QString folder = files::join(ts.dir.path(), "runs");
    ASSERT_TRUE(QDir().mkpath(folder));
    s().Options.DataDir = folder;
    setProfile(12);
    auto w = record(LiveRole::RefPcb);
    EXPECT_EQ(w->lblDir1->toolTip(), QDir::toNativeSeparators(folder));
    EXPECT_TRUE(w->lblDir1->text().endsWith("runs"));
    EXPECT_EQ(w->ProgressBar1->value(), 12); // six samples of 500, in tenths of a percent
    EXPECT_EQ(w->File1->count(), 0);
    ASSERT_EQ(w->sscmdSave_Click(), live::SaveResult::Saved);
    EXPECT_EQ(QFileInfo(s().Live.LastSavedFile).absolutePath(), folder);
    // The file list once left out the run just saved.
    ASSERT_EQ(w->File1->count(), 1);
    EXPECT_EQ(w->File1->item(0)->text(), QFileInfo(s().Live.LastSavedFile).fileName());
}

// A fresh settings file holds an internal-temperature limit of 0, which once refused every
// first run ("Internal Temp 25.0 'C").
TEST_F(LiveRecording, AnInternalTemperatureLimitNeverSetRefusesNothing) {
    struct Case {
        int limit, intTemp;
        bool refused;
    } cases[] = {{0, 250, false}, {-10, 250, false}, {600, 600, true}, {600, 599, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        SCOPED_TRACE(c.intTemp);
        ts.dialogs->clear();
        s().Options.StartMeasIntTempX10 = int16_t(c.limit);
        setProfile(12, c.intTemp);
        auto w = record(LiveRole::RefPcb);
        EXPECT_EQ(s().Live.LiveRecordingStarted, !c.refused);
        if (c.refused) {
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_EQ(messages()[0], "Internal Temp 60.0 'C");
        } else {
            EXPECT_TRUE(messages().empty());
        }
    }
}

// ---- the end of a run on the graph window
// ---------------------------------------------------------

TEST_F(LiveRecording, TheEndOfARunShowsMaximaBatteryAndInternalTemperatureOnTheGraphWindow) {
    struct Case {
        const char* name;
        int sampleCode;
        int battery;
        int intTemp;
        const char* maxTime; // of channel 1's peak, sample 95
        bool batteryAlarm, intTempAlarm;
    } cases[] = {
        {"0.5 s, battery 3499 mV, 60.1 'C", 2, 3499, 601, "47", true, true},
        {"0.1 s, battery 3500 mV, 60.0 'C", 0, 3500, 600, "9.4", false, false},
    };
    GraphUi* g = attachGraph();
    s().Options.StartMeasIntTempX10 = 700;
    const QColor white(255, 255, 255), black(0, 0, 0), lightRed(255, 0, 0);
    auto colours = [](QLabel* l) {
        return std::make_pair(l->palette().color(QPalette::WindowText),
                              l->palette().color(QPalette::Window));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setProfile(120, c.intTemp, 3600);
        CheckerSim::Run r = sim.run();
        r.sampleCode = c.sampleCode;
        for (int i = 50; i < 120; ++i)
            r.series[4][size_t(i)] = 3500; // channel 3 reads 351.4 'C from index 50 on
        sim.setRun(r);
        // The battery is good at the start and as the case says at the end.
        sim.setReplacement('v', "v" + std::to_string(c.battery));
        sim.setFault('v', {FK::ReplaceText, 1, 0, 1});
        auto w = record(LiveRole::RefPcb);
        ASSERT_TRUE(messages().empty()) << messages().front().toStdString();

        // S1 peaks at 202.8 'C at sample 95; the acceleration channels 7 and 8 of a K42HXZ show
        // on the X-v and Z-v rows (label indices 8 and 9), in g.
        EXPECT_EQ(g->lblMaxTemp[0]->text(), "202.8");
        EXPECT_EQ(g->lblMaxSec[0]->text(), c.maxTime);
        EXPECT_EQ(g->lblMaxTemp[8]->text(), "0.57");
        EXPECT_EQ(g->lblMaxTemp[9]->text(), "0.57");
        EXPECT_EQ(g->lblMaxSec[8]->text(), c.sampleCode == 0 ? "0.0" : "0");
        EXPECT_TRUE(g->lblMaxTemp[6]->text().isEmpty());
        EXPECT_TRUE(g->lblMaxTemp[7]->text().isEmpty());

        QLabel* bat = shellLabel("lblBatVolt");
        QLabel* hot = shellLabel("lblMaxIntTemp");
        EXPECT_EQ(bat->text(), "3.50");
        EXPECT_EQ(s().Store.at(SlotMain, 1).BatteryMilliVolt, c.battery);
        EXPECT_EQ(colours(bat),
                  c.batteryAlarm ? std::make_pair(white, lightRed) : std::make_pair(black, white));
        EXPECT_EQ(hot->text(), c.intTemp == 601 ? "60.1" : "60.0");
        EXPECT_EQ(colours(hot),
                  c.intTempAlarm ? std::make_pair(white, lightRed) : std::make_pair(black, white));

        // A reading of 350.0 'C or more greys its legend box and zeroes the channel.
        EXPECT_TRUE(g->legendGreyed(2));
        EXPECT_FALSE(g->legendGreyed(0));
        EXPECT_EQ(s().Store.at(SlotMain, 3).Samples[50 - 6 + 1], 3514);
        EXPECT_EQ(s().Store.at(SlotMain, 3).Samples[50 - 6 + 2], 0);
        EXPECT_TRUE(w->lblSValue[2]->text().isEmpty());
        sim.clearFaults();
        ts.dialogs->clear();
    }
}

// ---- a recorded run is never lost ----------------------------------------------------------

const QString kProgramEndQuestion =
    QStringLiteral("The run has not been saved.\nSave it before the program ends?");

// A run that had ended unsaved went without a word when the window was closed: the graph window
// still showed it, but nothing could save it any more. Every way the window goes with such a run
// asks first: Cancel keeps the window (and the program) with the run, which is then saved whole;
// No lets it go; Yes saves it and goes on.
TEST_F(LiveRecording, ARunEndedUnsavedGoesOnlyWhenTheUserSaysSo) {
    enum class Way { CloseButton, SystemClose, Escape, ProgramEnd };
    using A = dlg::Answer;
    struct Case {
        const char* name;
        Way way;
        A answer;
    } cases[] = {
        {"Close, Cancel", Way::CloseButton, A::Cancel},
        {"Close, No", Way::CloseButton, A::No},
        {"Close, Yes", Way::CloseButton, A::Yes},
        {"the window system's close, Cancel", Way::SystemClose, A::Cancel},
        {"Escape, Cancel", Way::Escape, A::Cancel},
        {"the program's end, Cancel", Way::ProgramEnd, A::Cancel},
        {"the program's end, No", Way::ProgramEnd, A::No},
        {"the program's end, Yes", Way::ProgramEnd, A::Yes},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ts.dialogs->clear();
        setProfile(40);
        QWidget graphWindow; // the window the live-run window is opened from
        graphWindow.show();
        // A name of its own: a run saved in the same minute under another's name would ask.
        auto w = openWindow(LiveRole::RefPcb, QStringLiteral("RUN%1.qpx").arg(++run), &graphWindow);
        w->sscmdStart_Click();
        ASSERT_TRUE(runEnded(*w));
        ASSERT_TRUE(messages().empty()) << messages().front().toStdString();
        s().Live.LastSavedFile.clear();
        ts.dialogs->answerMessage(c.answer);
        switch (c.way) {
        case Way::CloseButton:
            w->sscmdCancel_Click();
            break;
        case Way::SystemClose:
            w->close();
            break;
        case Way::Escape:
            QTest::keyClick(w.get(), Qt::Key_Escape);
            break;
        case Way::ProgramEnd:
            graphWindow.close();
            break;
        }
        const std::vector<dlg::Message> m = ts.dialogs->messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].text, c.way == Way::ProgramEnd ? kProgramEndQuestion : kNotSavedQuestion);
        EXPECT_EQ(m[0].buttons, dlg::Buttons::YesNoCancel);
        EXPECT_EQ(w->closed(), c.answer != A::Cancel);
        EXPECT_EQ(graphWindow.isVisible(), c.way != Way::ProgramEnd || c.answer == A::Cancel);
        EXPECT_EQ(s().Live.LastSavedFile.isEmpty(), c.answer != A::Yes);
        if (c.answer == A::Yes)
            expectSavedFileHoldsEverySample(6, 40);
        if (c.answer != A::Cancel)
            continue;
        // The user who closed by mistake still has the run, and saves it.
        EXPECT_TRUE(w->isVisible());
        expectEverySampleSaved(*w, 6, 40);
        ts.dialogs->clear();
        w->sscmdCancel_Click(); // saved: nothing to ask
        EXPECT_TRUE(ts.dialogs->messages().empty());
        EXPECT_TRUE(w->closed());
    }
}

// The program told to end while a run records (a session that ends) waits for the run: it is
// stopped the normal way, its samples kept, the user asked about it, and the program ends after.
TEST_F(LiveRecording, TheProgramsEndStopsARunAndAsksAboutItFirst) {
    setProfile(200);
    QWidget graphWindow;
    graphWindow.show();
    auto w = openWindow(LiveRole::RefPcb, "BOARD7.qpx", &graphWindow);
    bool heldOpen = false;
    atIndex(*w, 20, [&] {
        graphWindow.close();
        heldOpen = graphWindow.isVisible();
    });
    startRecording(*w);
    ASSERT_TRUE(runEnded(*w));
    EXPECT_TRUE(heldOpen);
    EXPECT_EQ(messages(), std::vector<QString>{kProgramEndQuestion}); // Yes: saved
    EXPECT_EQ(s().Live.Ending, LiveEnding::Stopped);
    EXPECT_TRUE(w->closed());
    EXPECT_FALSE(sim.programmed().running);
    expectSavedFileHoldsEverySample(6, lastAnswered() + 1);
    EXPECT_TRUE(waitFor([&] { return !graphWindow.isVisible(); }));
}

// ---- the end of a run always finishes -------------------------------------------------------

// With a checker that takes "E" but does not answer "v", Save pressed while the end of the run
// asked for the battery left the window stuck: Start greyed for good, no maxima, no battery, and
// in "Full Tavo" no chain; the status said "Display End!" over the greyed Start. The end
// finishes whatever is pressed meanwhile: the maxima stand before the question, the status says
// that the end waits for the checker, the battery is said to be unread, Start is enabled again,
// and the chain goes on after the save.
TEST_F(LiveRecording, TheEndOfARunFinishesWhateverIsPressedWhileItWaits) {
    enum class Press { Save, Close };
    struct Case {
        const char* name;
        Press press;
        bool fullTavo;
        bool closes;
    } cases[] = {
        {"Save, Time Analysis", Press::Save, false, false},
        {"Close, Time Analysis", Press::Close, false, true},
        {"Save, Full Tavo", Press::Save, true, true},
    };
    GraphUi* g = attachGraph();
    s().Live.MaxCommandCycles = 5; // the battery is asked for 3 s
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ts.dialogs->clear();
        sim.clearFaults();
        setProfile(kLength); // a whole profile, which a reference set can be built from
        sim.setFault('v', {FK::Silence, -1, 20, 1}); // the start's battery only
        s().Live.Hooks.fullTavoView = [&] { return c.fullTavo; };
        const QString folder = files::join(ts.dir.path(), c.name);
        ASSERT_TRUE(QDir().mkpath(folder));
        s().Options.DataDir = folder;
        auto w = openWindow();
        QString statusThen, maxThen, batteryThen = "?";
        QColor batteryBackThen, batteryForeThen;
        bool startThen = true;
        whileWaiting(
            *w,
            [&] {
                return s().Live.LiveRunEnded &&
                       w->lblStatus->text() == "Waiting for the checker: 2 s";
            },
            [&] {
                statusThen = w->lblStatus->text();
                startThen = w->sscmdStart->isEnabled();
                maxThen = g->lblMaxTemp[0]->text();
                batteryThen = shellLabel("lblBatVolt")->text();
                batteryBackThen = shellLabel("lblBatVolt")->palette().color(QPalette::Window);
                batteryForeThen = shellLabel("lblBatVolt")->palette().color(QPalette::WindowText);
                if (c.press == Press::Save) {
                    w->sscmdSave_Click();
                    // The chain comes a minute later: a save of its own would be a second file.
                    s().clock.setFixed(s().clock.now().addSecs(60));
                } else
                    w->sscmdCancel_Click(); // and Yes: the run is saved on the way out
            });
        w->sscmdStart_Click();
        ASSERT_TRUE(runEnded(*w));
        ASSERT_TRUE(waitFor([&] { return w->closed() || w->sscmdStart->isEnabled(); }));
        EXPECT_EQ(statusThen, "Waiting for the checker: 2 s");
        EXPECT_FALSE(startThen);
        EXPECT_EQ(maxThen, num::format(expectedSample(1, 100) / 10.0, "##0.0"));
        EXPECT_EQ(batteryThen, "");
        // While the battery is asked for it is not read yet: empty, black on white.
        EXPECT_EQ(batteryBackThen, QColor(255, 255, 255));
        EXPECT_EQ(batteryForeThen, QColor(0, 0, 0));
        EXPECT_EQ(g->lblMaxTemp[0]->text(), maxThen);
        // The battery unread, as for a checker that does not say: empty, and no alarm.
        EXPECT_EQ(shellLabel("lblBatVolt")->text(), "");
        EXPECT_EQ(shellLabel("lblBatVolt")->palette().color(QPalette::Window),
                  QColor(255, 255, 255));
        EXPECT_EQ(shellLabel("lblMaxIntTemp")->text(), "25.0");
        EXPECT_FALSE(s().Live.LiveRunActive);
        EXPECT_EQ(w->closed(), c.closes);
        if (!c.closes) {
            EXPECT_TRUE(w->sscmdStart->isEnabled());
            EXPECT_EQ(w->lblStatus->text(), "Save End!");
        }
        EXPECT_EQ(messages(), c.press == Press::Close ? std::vector<QString>{kNotSavedQuestion}
                                                      : std::vector<QString>{});
        // Saved once, with the battery unread; the chain took the run as it was saved.
        EXPECT_EQ(QDir(folder).entryList({"*.qpx"}, QDir::Files).size(), 1);
        expectSavedFileHoldsEverySample(6, kLength);
        auto file = std::make_unique<ProfileSet>();
        ASSERT_TRUE(ReadProfileDataFile(s().Live.LastSavedFile, *file).ok);
        EXPECT_EQ(file->Channels[1].BatteryMilliVolt, 0);
        if (c.fullTavo) {
            EXPECT_EQ(s().Tavo.Labels.lblTavoFileName[0],
                      QFileInfo(s().Live.LastSavedFile).fileName());
        }
    }
}

// ---- the run-time box -------------------------------------------------------------------------

// A run-time question that the end of the run took away left its unconfirmed "10" in the box,
// which the next Start used and Close stored; a box emptied during a run was left so while the
// old run time stayed in effect. Once the user has finished typing, the box shows the run time
// in effect, and Close stores that.
TEST_F(LiveRecording, TheRunTimeBoxShowsTheRunTimeInEffect) {
    struct Case {
        const char* name;
        const char* typed;
        Finish finish;
        bool asked;
    } cases[] = {
        {"10, the question taken away by the checker's end", "10", Finish::Enter, true},
        {"emptied, leaving the box", "", Finish::Leave, false},
        {"emptied, Enter", "", Finish::Enter, false},
        {"no number", "abc", Finish::Enter, false},
        {"signs before the digits, which read as no number", "+-5", Finish::Enter, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ts.dialogs->clear();
        setProfile(60);
        s().Options.FullRunTime = 200;
        auto w = openWindow();
        QLineEdit* box = w->txtRealRunTime;
        QString afterTyping;
        ts.dialogs->answerMessageWhen(dlg::Answer::No, [] { return false; }); // never read
        atIndex(*w, 40, [&] {
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            finishTyping(*box, c.finish);
            afterTyping = box->text();
        });
        startRecording(*w);
        ASSERT_TRUE(runEnded(*w));
        EXPECT_EQ(afterTyping, c.asked ? c.typed : "200");
        EXPECT_EQ(s().Live.Ending, LiveEnding::CheckerEnded);
        EXPECT_EQ(box->text(), "200");
        const std::vector<QString> m = messages();
        ASSERT_EQ(m.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_TRUE(m[0].contains("a Full Run Time of 10 s ends it now."))
                << m[0].toStdString();
        }
        ts.dialogs->answerMessage(dlg::Answer::No); // the run is not kept
        w->sscmdCancel_Click();
        EXPECT_TRUE(w->closed());
        EXPECT_EQ(s().Options.FullRunTime, 200);
    }
}

// Enter in the run-time box finishes the typing as leaving the box does, and nothing more: before
// a run, during one and after it, it presses none of the window's buttons. Enter once went on to
// the window's default button: before a run and after one it pressed Start, which started a run
// (or asked about the one recorded) instead of taking the run time typed.
TEST_F(LiveRecording, EnterInTheRunTimeBoxTakesTheRunTimeAndPressesNoButton) {
    enum class When { BeforeARun, DuringARun, AfterTheRun };
    struct Case {
        const char* name;
        When when;
        const char* typed;
        bool asked; // "... ends it now. End the run?"
        const char* boxAfter;
    } cases[] = {
        {"before a run", When::BeforeARun, "30", false, "30"},
        {"during a run, a run time it has recorded already", When::DuringARun, "10", true, "200"},
        {"after the run", When::AfterTheRun, "30", false, "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ts.dialogs->clear();
        sim.clearFrames();
        setProfile(60);
        s().Options.FullRunTime = 200;
        auto w = openWindow();
        int pressed = 0;
        for (QPushButton* b : {w->sscmdStart, w->sscmdStop, w->sscmdSave, w->sscmdCancel})
            QObject::connect(b, &QPushButton::clicked, w.get(), [&pressed] { ++pressed; });
        QLineEdit* box = w->txtRealRunTime;
        const auto typeAndEnter = [&] {
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            QTest::keyClick(box, Qt::Key_Return);
        };
        if (c.when == When::DuringARun) {
            ts.dialogs->answerMessage(dlg::Answer::No);
            atIndex(*w, 40, typeAndEnter);
        }
        if (c.when != When::BeforeARun) {
            startRecording(*w);
            ASSERT_TRUE(runEnded(*w));
            EXPECT_EQ(s().Live.Ending, LiveEnding::CheckerEnded);
        }
        const int startsBefore = sim.framesWith('B');
        if (c.when != When::DuringARun)
            typeAndEnter();
        QApplication::processEvents();
        EXPECT_EQ(pressed, 0);
        EXPECT_EQ(sim.framesWith('B'), startsBefore) << "a run was started";
        const std::vector<QString> m = messages();
        ASSERT_EQ(m.size(), c.asked ? 1u : 0u) << (m.empty() ? "" : m.front().toStdString());
        if (c.asked) {
            EXPECT_TRUE(m[0].contains("a Full Run Time of 10 s ends it now.\nEnd the run?"))
                << m[0].toStdString();
        }
        EXPECT_EQ(box->text(), c.boxAfter);
        // The run time taken is the one Close stores.
        if (c.when != When::BeforeARun)
            ts.dialogs->answerMessage(dlg::Answer::No); // the run recorded is not kept
        w->sscmdCancel_Click();
        ASSERT_TRUE(w->closed());
        EXPECT_EQ(s().Options.FullRunTime, QString::fromLatin1(c.boxAfter).toInt());
    }
}

// Enter in the File Name box, before a run and after one, presses none of the window's buttons
// either: typing a name and pressing Enter neither starts a run nor asks about the one recorded,
// and the name stays as typed for Save.
TEST_F(LiveRecording, EnterInTheFileNameBoxPressesNoButton) {
    for (const bool afterARun : {false, true}) {
        SCOPED_TRACE(afterARun ? "after a run" : "before a run");
        ts.dialogs->clear();
        sim.clearFrames();
        setProfile(60);
        auto w = openWindow();
        int pressed = 0;
        for (QPushButton* b : {w->sscmdStart, w->sscmdStop, w->sscmdSave, w->sscmdCancel})
            QObject::connect(b, &QPushButton::clicked, w.get(), [&pressed] { ++pressed; });
        if (afterARun) {
            startRecording(*w);
            ASSERT_TRUE(runEnded(*w));
        }
        const int startsBefore = sim.framesWith('B');
        QLineEdit* box = w->txtFileName;
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("BOARD7.qpx"));
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        QApplication::processEvents();
        EXPECT_EQ(pressed, 0);
        EXPECT_EQ(sim.framesWith('B'), startsBefore) << "a run was started";
        EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
        EXPECT_EQ(box->text(), "BOARD7.qpx");
        if (afterARun)
            ts.dialogs->answerMessage(dlg::Answer::No); // the run recorded is not kept
        w->sscmdCancel_Click();
        ASSERT_TRUE(w->closed());
    }
}

// The box says that its editing has finished again while the run time typed is under question
// (Enter, a key typed and taken back, Enter again): it is asked about once, not once more after
// the first question has been answered.
TEST_F(LiveRecording, ARunTimeUnderQuestionIsAskedAboutOnce) {
    setProfile(60);
    s().Options.FullRunTime = 200;
    auto w = openWindow();
    QLineEdit* box = w->txtRealRunTime;
    ts.dialogs->answerMessageWhen(dlg::Answer::No, [&] { return s().Live.LivePollIndex >= 45; });
    atIndex(*w, 40, [&] {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "10");
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, '5');
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Return);
    });
    startRecording(*w);
    ASSERT_TRUE(runEnded(*w));
    EXPECT_EQ(box->text(), "200"); // No put back the run time in effect
    EXPECT_EQ(s().Live.Ending, LiveEnding::CheckerEnded);
    const std::vector<QString> m = messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].contains("a Full Run Time of 10 s ends it now.")) << m[0].toStdString();
}

} // namespace
