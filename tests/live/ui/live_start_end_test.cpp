// The start and the end of a live run against the simulated checker through the real serial
// code, on the tests' clock: nothing stands in for a reply the checker did not give, a reply of
// the wrong kind is the line's damage, and a run recorded is never thrown away by the next Start
// nor by a Save whose name is not given.

#include "live_fixture.h"

#include "live/run_questions.h"
#include "support/recording_live_view.h"

#include <QPushButton>

namespace {

using FK = CheckerSim::FaultKind;

class LiveStartAndEnd : public LiveFixture {
  protected:
    // "... answers, but the line is damaging the replies !" about `command`, given up at the
    // fixture's patient bound (two cycles of six 100-ms waits).
    static QString damagedText(const char* command) {
        return QStringLiteral("Checker on RS-232 Port 1 answers, but the line is damaging the "
                              "replies !\n\n") +
               damagedDetail(command);
    }
    static QString damagedDetail(const char* command) {
        return QStringLiteral("The checker answered, but for 1.2 s no reply to \"%1\" came "
                              "through whole (damaged frames, bad checksums or NAKs). Check the "
                              "cable and its plugs, or try another cable.")
            .arg(QString::fromLatin1(command));
    }
    // Polls as the loop timer does until the run has ended.
    bool runToTheEnd(RecordingLiveView& view) {
        for (int k = 0; k < 10000; ++k) {
            if (live::PollLiveSample(s(), view) == live::StepResult::Ended)
                return true;
            clock->advance(s().Live.LoopIntervalMs);
        }
        return false;
    }
};

// Six NAKs to a query at Start were taken as the default reply and recorded: a refused "c" as
// the mask 11111111 (channels the checker has off recorded as zeros), a refused "t" as record
// length index 0, a refused "v" as a battery of 0.0 V and its alarm. A query the checker refuses
// ends the start, saying which; nothing of the checker's settings is taken.
TEST_F(LiveStartAndEnd, AQueryTheCheckerRefusesEndsTheStartSayingWhich) {
    s().Options.ChannelMask = QStringLiteral("10111100");
    s().Options.SampleCountIdx = 3;
    s().Options.SampleTimeIdx = 4;
    for (const char* command : {"v", "c", "t"}) {
        SCOPED_TRACE(command);
        ts.dialogs->clear();
        sim.clearFaults();
        sim.setFault(command[0], {FK::Nak, -1});
        auto w = openWindow();
        w->sscmdStart_Click();
        EXPECT_EQ(w->lastStart(), live::StartResult::Refused);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0],
                  QStringLiteral("Checker on RS-232 Port 1 refused the command !\n\nThe checker "
                                 "refused the command \"%1\": it answered NAK.")
                      .arg(QString::fromLatin1(command)));
        EXPECT_EQ(ts.dialogs->messages()[0].title, "Error Message");
        EXPECT_EQ(sim.programmed().starts, 0);
        EXPECT_FALSE(link().isOpen());
        EXPECT_EQ(w->lblStatus->text(), "Ready");
        EXPECT_TRUE(w->sscmdStart->isEnabled());
        EXPECT_EQ(s().Options.ChannelMask.text(), "10111100");
        EXPECT_EQ(s().Options.SampleCountIdx, 3);
        EXPECT_EQ(s().Options.SampleTimeIdx, 4);
    }
}

// A valid frame of another kind (a "Z..." reply) to "v", "c" or "t" at Start ended it with a
// bare "RS-232 Port 1 Open Error !", although the port had opened. It is the line's damage, as a
// bad checksum is: the command goes out again until its bound, and the start says that the line
// damages the replies ("s", without which there is no run, with the port-open error).
TEST_F(LiveStartAndEnd, AReplyOfTheWrongKindAtTheStartIsLineDamage) {
    struct Case {
        char letter;
        QString message;
        live::StartResult result;
    } cases[] = {
        {'v', damagedText("v"), live::StartResult::LineDamaged},
        {'c', damagedText("c"), live::StartResult::LineDamaged},
        {'s', "RS-232 Port 1 Open Error !\n\nThe port opened. " + damagedDetail("s"),
         live::StartResult::PortError},
        {'t', damagedText("t"), live::StartResult::LineDamaged},
        {'B', damagedText("B"), live::StartResult::LineDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        ts.dialogs->clear();
        sim.clearFaults();
        sim.clearFrames();
        sim.setFault(c.letter, {FK::WrongLetter, -1});
        auto w = openWindow();
        const qint64 start = clock->nowMs();
        w->sscmdStart_Click();
        EXPECT_EQ(w->lastStart(), c.result);
        EXPECT_EQ(messages(), std::vector<QString>{c.message});
        // Asked again and again until the bound, as for any damaged reply.
        EXPECT_GE(clock->nowMs() - start, 1200);
        EXPECT_GT(sim.framesWith(c.letter), 12);
        if (c.letter != 'B') {
            EXPECT_EQ(sim.programmed().starts, 0);
        }
        EXPECT_EQ(w->lblStatus->text(), "Ready");
    }
}

// At the end of a run a reply of the wrong kind to "E" or to the battery query went without a
// word, the battery unread. And a line that damaged the replies to "E" and to "v" alike could
// have told it twice, or held the end for the battery question's whole bound after "E" had shown
// the damage: the end says it once, about the first command, and asks the rest once.
TEST_F(LiveStartAndEnd, ALineThatDamagesTheEndIsToldOnceAndHoldsTheEndNoLonger) {
    struct Case {
        const char* name;
        FK onStop, onBattery;
        const char* toldAbout;
    } cases[] = {
        {"bad checksums to \"E\" and \"v\"", FK::BadChecksum, FK::BadChecksum, "E"},
        {"the wrong kind to \"E\" and \"v\"", FK::WrongLetter, FK::WrongLetter, "E"},
        {"the wrong kind to \"E\"", FK::WrongLetter, FK::Silence, "E"},
        {"the wrong kind to \"v\"", FK::Silence, FK::WrongLetter, "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ts.dialogs->clear();
        sim.clearFaults();
        setProfile(12);
        if (c.onStop != FK::Silence)
            sim.setFault('E', {c.onStop, -1});
        if (c.onBattery != FK::Silence)
            sim.setFault('v', {c.onBattery, -1, 20, 1}); // the start's battery is told
        RecordingLiveView view;
        DeviceLink(s()).close();
        s().Live.LiveRunActive = false;
        s().Live.LiveRunEnded = true;
        ASSERT_EQ(live::StartLiveRun(s(), view), live::StartResult::Started);
        s().ProfileSampleCount = 500; // the record the window draws the frame for
        ASSERT_TRUE(runToTheEnd(view));
        EXPECT_EQ(s().Live.Ending, LiveEnding::CheckerEnded);
        const qint64 endAsked = clock->nowMs();
        live::EndOfRun(s(), view);
        EXPECT_EQ(messages(), std::vector<QString>{damagedText(c.toldAbout)});
        // A battery the line kept from the program is unread, never flat.
        const bool batteryKept = c.onBattery != FK::Silence;
        EXPECT_EQ(view.runEnds.back().battery.text, batteryKept ? "" : "3.60");
        EXPECT_EQ(view.statuses.back(), "Display End!");
        // After a damaged "E" the battery is asked once, about a reply time-out, not for the
        // bound of 1.2 s.
        if (c.onStop != FK::Silence) {
            EXPECT_LT(clock->nowMs() - endAsked, 3 * link().replyTimeoutMs);
        }
    }
}

// A run that had ended unsaved was replaced by the next Start without a word. Start asks as
// Close does: Yes saves it first, No lets it go, Cancel keeps it (and starts nothing); a save
// that is not made (no name given) keeps it too.
TEST_F(LiveStartAndEnd, StartAsksBeforeItThrowsAnUnsavedRunAway) {
    using A = dlg::Answer;
    struct Case {
        const char* name;
        A answer;
        bool named;
        bool starts, saved;
    } cases[] = {
        {"Yes", A::Yes, true, true, true},
        {"No", A::No, true, true, false},
        {"Cancel", A::Cancel, true, false, false},
        {"Yes, no name given", A::Yes, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ts.dialogs->clear();
        sim.clearFrames();
        setProfile(12);
        s().Live.LastSavedFile.clear();
        const int startsBefore = sim.programmed().starts;
        auto w = record(LiveRole::RefPcb, c.named ? "FIRST.qpx" : "*.qpx");
        ASSERT_TRUE(messages().empty()) << messages().front().toStdString();
        ASSERT_TRUE(live::RunUnsaved(s()));
        ts.dialogs->answerMessage(c.answer);
        w->sscmdStart_Click();
        runEnded(*w);
        const std::vector<dlg::Message> m = ts.dialogs->messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].text, "The run has not been saved.\nSave it before the next run starts?");
        EXPECT_EQ(m[0].buttons, dlg::Buttons::YesNoCancel);
        EXPECT_EQ(sim.programmed().starts, startsBefore + (c.starts ? 2 : 1));
        EXPECT_EQ(!s().Live.LastSavedFile.isEmpty(), c.saved);
        if (c.saved) {
            expectSavedFileHoldsEverySample(6, 12);
        }
        if (!c.starts) {
            // The run is still there to be saved, and Start to be pressed again.
            EXPECT_TRUE(live::RunUnsaved(s()));
            EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[1], expectedSample(1, 6));
            EXPECT_TRUE(w->sscmdStart->isEnabled());
            EXPECT_EQ(w->lblStatus->text(), c.named ? "Display End!" : "Not saved");
        }
    }
}

// A Full Run Time of "0" or "abc" once started the run and ended it at once, "Display End! (run
// time reached)", with 0.0 'C at 0 s in the legend for every channel as if measured, and Save
// wrote a full-size file of no samples as "Save End!". Start refuses a run time that is no
// positive number of seconds, naming the box and what it takes, and asks nothing of the checker.
TEST_F(LiveStartAndEnd, StartRefusesARunTimeThatIsNoPositiveNumberOfSeconds) {
    const struct {
        const char* typed;
        const char* refusal;
    } cases[] = {
        {"0", "Full Run Time is out of range !\nAllowed: more than 0 s, up to 1e+308 s"},
        {" 0 ", "Full Run Time is out of range !\nAllowed: more than 0 s, up to 1e+308 s"},
        {"-5", "Full Run Time is out of range !\nAllowed: more than 0 s, up to 1e+308 s"},
        {"1e400", "Full Run Time is out of range !\nAllowed: more than 0 s, up to 1e+308 s"},
        {"abc", "Full Run Time is not a number !"},
        {"60abc", "Full Run Time is not a number !"},
        {"", "Full Run Time is not a number !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ts.dialogs->clear();
        const int startsBefore = sim.programmed().starts;
        auto w = openWindow();
        w->txtRealRunTime->setText(QString::fromLatin1(c.typed));
        w->sscmdStart_Click();
        const std::vector<dlg::Message> m = ts.dialogs->messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].text, QString::fromLatin1(c.refusal));
        EXPECT_EQ(m[0].title, "Alarm Message");
        EXPECT_EQ(sim.programmed().starts, startsBefore);
        EXPECT_FALSE(s().Live.LiveRunActive);
        EXPECT_EQ(w->lblStatus->text(), "Ready");
        EXPECT_TRUE(w->sscmdStart->isEnabled());
        EXPECT_NE(w->sscmdSave_Click(), live::SaveResult::Saved);
        EXPECT_TRUE(s().Live.LastSavedFile.isEmpty());
    }
}

// The end of the program as a second signal meets it: the end's question is answered Yes, and
// the signal comes while the save that Yes started asks whether to replace another run under the
// run's name. That box gives way (as No), and so does every box after it.
class SignalWhileTheEndSaves : public ScriptedDialogService {
  public:
    bool givingWay = false;
    dlg::Answer message(const dlg::Message& m, QWidget* parent) override {
        const dlg::Answer a = ScriptedDialogService::message(m, parent);
        if (givingWay && !m.holdsTheEnd)
            return dlg::unanswered(m.buttons);
        if (m.text.endsWith(QStringLiteral(" holds another run. Replace it?"))) {
            givingWay = true;
            return dlg::unanswered(m.buttons);
        }
        return a;
    }
    std::optional<QString> saveFile(const dlg::FileRequest& r, QWidget* parent) override {
        if (givingWay)
            return std::nullopt;
        return ScriptedDialogService::saveFile(r, parent);
    }
    bool givingWayToTheEnd() const override { return givingWay; }
};

// A signal while the end's Yes saved the run, over another run's file of the same minute, closed
// the replace question as No (the other run kept, rightly), but the end then asked its question
// a second time and waited. It has had its one question: it goes on as No to saving, and the
// window closes for the end.
TEST_F(LiveStartAndEnd, TheEndsQuestionIsAskedOnceWhenItsSaveGivesWay) {
    auto dialogs = std::make_shared<SignalWhileTheEndSaves>();
    ts.dialogs = dialogs;
    s().Dialogs = dialogs;
    setProfile(12);
    QWidget graphWindow;
    graphWindow.show();
    auto w = openWindow(LiveRole::RefPcb, "BOARD7.qpx", &graphWindow);
    w->sscmdStart_Click();
    ASSERT_TRUE(runEnded(*w));
    ASSERT_TRUE(live::RunUnsaved(s()));
    const QString other = files::join(
        w->folder(), QStringLiteral("BOARD7") +
                         live::DataFileStamp(s().Tavo.TavoMode, s().Options.TavoModel,
                                             s().Options.PcbModel, s().clock.now()) +
                         QStringLiteral(".qpx"));
    ASSERT_TRUE(files::writeFileAtomically(other, "another run"));
    dialogs->clear();
    dialogs->answerMessage(dlg::Answer::Yes);
    graphWindow.close(); // the program's end, as the signal's end closes the graph window
    EXPECT_FALSE(graphWindow.isVisible());
    int endQuestions = 0, replaceQuestions = 0;
    for (const dlg::Message& m : dialogs->messages()) {
        endQuestions += m.text.endsWith(QStringLiteral("before the program ends?")) ? 1 : 0;
        replaceQuestions += m.text.endsWith(QStringLiteral("Replace it?")) ? 1 : 0;
    }
    EXPECT_EQ(endQuestions, 1);
    EXPECT_EQ(replaceQuestions, 1);
    EXPECT_TRUE(w->closed());
    EXPECT_FALSE(live::RunUnsaved(s()));
    EXPECT_EQ(files::readFile(other).data, QByteArray("another run"));
}

// A file dialog held open by a person reading it: the tests' clock moves on meanwhile.
class NameDialogHeldOpen : public ScriptedDialogService {
  public:
    std::function<void()> whileOpen;
    std::optional<QString> saveFile(const dlg::FileRequest& r, QWidget* parent) override {
        if (whileOpen)
            whileOpen();
        return ScriptedDialogService::saveFile(r, parent);
    }
};

// Save pressed while the end of a run waited for the battery, with no name to save under: the
// name dialog opened over the battery question, whose status went on counting "Waiting for the
// checker: 4 s ... 10 s" while nothing was asked; its cancel said "Display End!" and then a bare
// "Com Port 1 Error !" for a port that was fine. Save gives the question up, the name is asked
// for once the end is over, and its cancel says "Not saved" and nothing else.
TEST_F(LiveStartAndEnd, SaveWhileTheEndWaitsThenNoNameSaysNotSavedAndNothingElse) {
    auto dialogs = std::make_shared<NameDialogHeldOpen>();
    ts.dialogs = dialogs;
    s().Dialogs = dialogs;
    s().Live.MaxCommandCycles = 5; // the battery is asked for 3 s
    setProfile(40);
    sim.setFault('v', {FK::Silence, -1, 20, 1}); // the start's battery only
    auto w = openWindow(LiveRole::RefPcb, "*.qpx");
    QString statusThen, statusLater;
    bool asking = true;
    dialogs->whileOpen = [&] {
        statusThen = w->lblStatus->text();
        asking = link().inTransaction();
        clock->advance(5000); // read for five seconds
        statusLater = w->lblStatus->text();
    };
    whileWaiting(
        *w,
        [&] {
            return s().Live.LiveRunEnded && w->lblStatus->text() == "Waiting for the checker: 1 s";
        },
        [&] { EXPECT_EQ(w->sscmdSave_Click(), live::SaveResult::AfterEnd); });
    w->sscmdStart_Click();
    ASSERT_TRUE(runEnded(*w));
    ASSERT_TRUE(waitFor([&] { return w->sscmdStart->isEnabled(); }));
    ASSERT_FALSE(dialogs->asked().empty());
    EXPECT_EQ(dialogs->asked()[0].kind, ScriptedDialogService::Kind::SaveFile);
    EXPECT_FALSE(asking);
    EXPECT_EQ(statusThen, "Display End!");
    EXPECT_EQ(statusLater, statusThen);
    EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
    EXPECT_EQ(w->lblStatus->text(), "Not saved");
    EXPECT_TRUE(live::RunUnsaved(s()));
    // The run is still there: saved under a name once one is given.
    dialogs->whileOpen = nullptr;
    dialogs->answerFile(files::join(ts.dir.path(), "NAMED.qpx"));
    EXPECT_EQ(w->sscmdSave_Click(), live::SaveResult::Saved);
    expectSavedFileHoldsEverySample(6, 40);
}

} // namespace
