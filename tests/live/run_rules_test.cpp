// How a live run goes and ends, over a line in memory on a manual clock: a checker in a lambda
// answers each frame by its letter, and every time-out, pause and silence is exact, a minute of
// it taking milliseconds.

#include "board_run_setup.h"
#include "device/checker_commands.h"
#include "device/serial_link.h"
#include "device/serial_protocol.h"
#include "live/live_decode.h"
#include "live/run_end.h"
#include "model/app_state.h"
#include "model/profile_store.h"
#include "platform/files.h"
#include "support/memory_line.h"
#include "support/recording_live_view.h"
#include "support/test_state.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Answer = MemoryLine::Answer;

// A line in memory names no device: the advice names the port alone.
const QString kSilentFor30s = QStringLiteral(
    "No reply from the checker for 30 s: the run has ended !\n\nCheck that the checker is "
    "switched on, that its cable is plugged in at both ends, and that COM1 is the port that cable "
    "is on (Factory \u203A Configurations \u203A Serial Port chooses it).");
const QByteArray kAck(1, proto::ACK);

QByteArray sample(int raw, int intTemp = 250) {
    return BoardSampleReply(raw, intTemp);
}

class LiveRunRules : public ::testing::Test {
  protected:
    void SetUp() override {
        line = &UseMemoryLine(s(), 2000); // the checker's real reply time-out
        clock = &line->clock();
        line->answer = [this](const QByteArray& frame) { return answer(frame); };
        AppState& st = s();
        SetUpBoardRun(st);
        st.Options.TavoModel = 0;
        st.Options.SampleCountIdx = 5;
        for (int l = 1; l <= 10; ++l)
            st.Options.CurveShow(1, l) = -1;
        view.folderPath = QDir::toNativeSeparators(ts.dir.path());
        view.fileName = QStringLiteral("BOARD7.qpx");
        view.runTime = QStringLiteral("250");
        st.clock.setFixed(QDateTime(QDate(2024, 3, 15), QTime(14, 25, 30)));
    }
    AppState& s() { return ts.s(); }
    SerialLink& link() { return *s().Device.Link; }
    std::vector<QString> messages() const {
        std::vector<QString> out;
        for (const dlg::Message& m : ts.dialogs->messages())
            out.push_back(m.text);
        return out;
    }

    // The checker: its settings answered, starts and stops acknowledged, polls by `poll`. The
    // replies to the letter `damaged` come a little later with a bad checksum, as a line that
    // damages them delivers them.
    Answer answer(const QByteArray& frame) {
        const QByteArray text = frame.mid(1, frame.size() - 4);
        const char letter = text.isEmpty() ? 0 : text[0];
        const Answer a = answerWhole(letter, text);
        if (letter != damaged || a.bytes.isEmpty())
            return a;
        QByteArray bad = MemoryLine::frame(a.bytes == kAck ? QByteArray("A")
                                                           : a.bytes.mid(1, a.bytes.size() - 4));
        bad[bad.size() - 2] = bad[bad.size() - 2] == '0' ? '1' : '0';
        return {bad, 50};
    }
    Answer answerWhole(char letter, const QByteArray& text) {
        switch (letter) {
        case 'v':
            return answersBattery ? Answer{MemoryLine::frame("v3600"), batteryDelayMs} : Answer{};
        case 'c':
            return {MemoryLine::frame("c11111111")};
        case 's':
            return {MemoryLine::frame("s2")};
        case 't':
            return {MemoryLine::frame("t5")};
        case 'B':
            return {kAck};
        case 'E':
            return answersStop ? Answer{kAck} : Answer{};
        case 'Q':
            return poll ? poll(text.mid(1).toInt()) : Answer{};
        default:
            return {};
        }
    }
    // A run that records from sample 1, as after its start trigger.
    void recording(int samples = 0) {
        LiveState& L = s().Live;
        L.LiveRunActive = true;
        L.LiveRunEnded = false;
        L.LiveRecordingStarted = true;
        L.LiveSampleCount = samples;
        L.LivePollIndex = samples;
        L.LastSampleAtMs = clock->nowMs();
    }
    // Polls until the run ends, as the loop timer does (100 ms between steps); false when it
    // has not ended within `steps`.
    bool runToTheEnd(int steps = 10000) {
        for (int k = 0; k < steps; ++k) {
            if (live::PollLiveSample(s(), view) == live::StepResult::Ended)
                return true;
            clock->advance(s().Live.LoopIntervalMs);
        }
        return false;
    }
    int polls() const {
        int n = 0;
        for (const QByteArray& f : line->written)
            n += f.mid(1, 1) == "Q";
        return n;
    }

    TestState ts;
    MemoryLine* line = nullptr;
    ManualClock* clock = nullptr;
    RecordingLiveView view;
    std::function<Answer(int index)> poll;
    bool answersStop = true;
    bool answersBattery = true;
    int batteryDelayMs = 0; // how long the checker takes to tell its battery
    char damaged = 0;
};

// ---- the run's steps ------------------------------------------------------------------------

// A run once polled a sample past a full record before it ended (hidden where the checker's "E"
// answered the extra poll).
TEST_F(LiveRunRules, ARunThatFillsItsRecordEndsWithItsLastSample) {
    s().ProfileSampleCount = 2;
    poll = [](int) { return Answer{MemoryLine::frame(sample(1000))}; };
    recording();
    EXPECT_EQ(live::PollLiveSample(s(), view), live::StepResult::Running);
    EXPECT_EQ(live::PollLiveSample(s(), view), live::StepResult::Ended);
    EXPECT_EQ(polls(), 2);
    EXPECT_EQ(line->written.back(), proto::FrameCommand("E"));
    EXPECT_EQ(s().Live.Ending, LiveEnding::RecordFull);
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[2], 1020);
    EXPECT_EQ(view.progresses.back(), 100); // a record filled is the whole bar
}

// A typed run time of 0, or one that is no number, ends the run at the end test of its first
// step, even while it waits for its start temperature.
TEST_F(LiveRunRules, ARunTimeOfZeroOrNoNumberEndsTheRunAtItsFirstStep) {
    for (const char* text : {"0", "abc", "", " 0"}) {
        SCOPED_TRACE(text);
        view.runTime = QString::fromLatin1(text);
        recording();
        s().Live.LiveRecordingStarted = false; // waiting for the start temperature
        EXPECT_EQ(live::HandleLiveReply(s(), view, sample(600)), live::StepResult::Ended);
        EXPECT_EQ(s().Live.Ending, LiveEnding::RunTime);
        EXPECT_TRUE(s().Live.LiveRunEnded);
        live::EndOfRun(s(), view);
        EXPECT_EQ(view.statuses.back(), "Display End! (run time reached)");
        DeviceLink(s()).open();
    }
}

// Stop on a silent line once showed nothing for seconds: the status says at once that the run
// is stopping, and "Display End!" once the checker has been told.
TEST_F(LiveRunRules, StopSaysAtOnceThatTheRunIsStopping) {
    answersStop = false; // a silent line
    answersBattery = false;
    live::RequestStop(s(), view);
    EXPECT_TRUE(view.statuses.empty()); // no run: nothing to say
    recording(3);
    live::RequestStop(s(), view);
    EXPECT_EQ(view.statuses.back(), "Stopping...");
    EXPECT_EQ(live::PollLiveSample(s(), view), live::StepResult::Ended);
    // The poll under way waited out its reply time-out; "E" is tried once.
    EXPECT_EQ(clock->nowMs(), 4000);
    // While the end waits for the checker, the status says so, and for how long.
    EXPECT_NE(std::find(view.statuses.begin(), view.statuses.end(),
                        QString("Waiting for the checker: 1 s")),
              view.statuses.end());
    EXPECT_EQ(view.statuses.back(), "Waiting for the checker...");
    live::EndOfRun(s(), view);
    EXPECT_EQ(clock->nowMs(), 6000); // the battery, asked once
    EXPECT_EQ(view.statuses.back(), "Display End!");
    EXPECT_EQ(s().Live.Ending, LiveEnding::Stopped);
    EXPECT_TRUE(messages().empty());
}

// A checker that went silent: the status says for how long once it is late by more than two
// sampling intervals (and a second), again "Displaying..." when samples come back, and after
// 30 s of silence the run ends with one message, the checker told to stop.
TEST_F(LiveRunRules, TheStatusSaysHowLongTheCheckerHasBeenSilentAndSilenceEndsTheRun) {
    int answered = 0;
    // Samples 1..3 at once, then nothing for 5 s, then sample 4, then silence.
    poll = [&](int index) {
        if (index == 3 && clock->nowMs() < 5000)
            return Answer{};
        if (index >= 4)
            return Answer{};
        ++answered;
        return Answer{MemoryLine::frame(sample(1000))};
    };
    recording();
    ASSERT_TRUE(runToTheEnd());
    EXPECT_EQ(answered, 4);
    const std::vector<QString> late = {"Waiting for the checker: 2 s",
                                       "Waiting for the checker: 4 s",
                                       "Waiting for the checker: 6 s", "Displaying..."};
    EXPECT_TRUE(std::search(view.statuses.begin(), view.statuses.end(), late.begin(), late.end()) !=
                view.statuses.end());
    EXPECT_EQ(std::count(view.statuses.begin(), view.statuses.end(),
                         QString("Waiting for the checker: 28 s")),
              1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], kSilentFor30s);
    EXPECT_EQ(s().Live.Ending, LiveEnding::Silent);
    EXPECT_EQ(line->written.back(), proto::FrameCommand("E"));
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[4], 1020);
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[5], SampleNone);
}

// A checker that answers nothing, not even the "E" that ends the run, once got a second message
// after the one about its silence.
TEST_F(LiveRunRules, ACheckerThatAnswersNothingGetsOneMessage) {
    answersStop = false;
    recording(3);
    ASSERT_TRUE(runToTheEnd());
    EXPECT_EQ(messages(), std::vector<QString>{kSilentFor30s});
    EXPECT_EQ(line->written.back(), proto::FrameCommand("E")); // tried all the same
}

// A checker that keeps answering without a readable sample once kept a run alive for ever: with
// a field that is never four digits, or readings the run cannot use, it ends as silence does.
TEST_F(LiveRunRules, ACheckerThatAnswersWithoutAReadableSampleEndsTheRun) {
    struct Case {
        const char* name;
        QByteArray reply;
    } cases[] = {
        {"a field of no four digits", "q0250145006001000-1E9100010001000010000100"},
        {"an internal temperature of 0", sample(1000, 0)},
        {"a NAK for ever", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ts.dialogs->clear();
        poll = [&](int) {
            return Answer{c.reply.isEmpty() ? QByteArray(1, proto::NAK)
                                            : MemoryLine::frame(c.reply)};
        };
        recording(3);
        const qint64 start = clock->nowMs();
        ASSERT_TRUE(runToTheEnd());
        EXPECT_GE(clock->nowMs() - start, 30000);
        EXPECT_LT(clock->nowMs() - start, 31000);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0], "The checker answers but has sent no readable sample for 30 s: "
                                 "the run has ended !");
        EXPECT_EQ(s().Live.Ending, LiveEnding::NoReadableSample);
        EXPECT_EQ(line->written.back(), proto::FrameCommand("E"));
        EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[4], SampleNone);
        DeviceLink(s()).open();
    }
}

// A checker that answered "not yet" (NAK) for a while after its last sample and then went dead was
// reported as answering without a readable sample, without the advice to check its power, cable
// and port: the message names the cause that holds at the end. Answers that stop coming before
// the limit are waited for as silence; answers that keep coming end the run at the limit.
TEST_F(LiveRunRules, ACheckerThatFallsSilentAfterItsNaksIsReportedAsSilent) {
    struct Case {
        const char* name;
        qint64 naksUntilMs; // then silence
        const char* message;
        LiveEnding ending;
        qint64 endsAtMs; // the run's end, within a reply time-out
    } cases[] = {
        {"NAKs for 20 s, then silence", 20000, nullptr, LiveEnding::Silent, 50000},
        {"NAKs for 29 s, then silence", 29000, nullptr, LiveEnding::Silent, 59000},
        {"NAKs for 40 s", 40000,
         "The checker answers but has sent no readable sample for 30 s: the run has ended !",
         LiveEnding::NoReadableSample, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ts.dialogs->clear();
        const qint64 start = clock->nowMs();
        poll = [&](int) {
            return clock->nowMs() - start < c.naksUntilMs ? Answer{QByteArray(1, proto::NAK)}
                                                          : Answer{};
        };
        recording(3);
        ASSERT_TRUE(runToTheEnd());
        EXPECT_EQ(s().Live.Ending, c.ending);
        EXPECT_GE(clock->nowMs() - start, c.endsAtMs);
        EXPECT_LT(clock->nowMs() - start, c.endsAtMs + 2100);
        EXPECT_EQ(messages(), std::vector<QString>{c.message ? QString(c.message) : kSilentFor30s});
        DeviceLink(s()).open();
    }
}

// A checker that holds its answer until it has taken the sample, longer than the reply time-out:
// the answers to the polls sent meanwhile come late, and are neither taken for the next sample
// nor cost one. Every sample is recorded once, in order.
TEST_F(LiveRunRules, ACheckerThatHoldsItsAnswerPastTheReplyTimeOutCostsNoSample) {
    s().Options.SampleTimeIdx = 5; // 5 s: each poll goes out three times before its answer
    const qint64 start = clock->nowMs();
    auto raw = [](int index) { return 600 + 10 * index; };
    poll = [&](int index) {
        const qint64 due = start + qint64(index) * 5000;
        return Answer{MemoryLine::frame(sample(raw(index))),
                      int(std::max<qint64>(0, due - clock->nowMs()))};
    };
    view.runTime = QStringLiteral("40"); // eight samples
    recording();
    ASSERT_TRUE(runToTheEnd());
    EXPECT_EQ(s().Live.Ending, LiveEnding::RunTime);
    EXPECT_GT(polls(), 8 * 2);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[n],
                  live::StandardCorrection(int16_t(raw(n - 1))) + 25)
            << n;
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[9], SampleNone);
    EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
}

// A poll answered with a damaged reply was asked again after the run's own pause alone, which
// on a slow line could send it into the rest of that reply. It goes out again only once the line
// has been quiet for as long as the longest reply takes, as every command's resend does.
TEST_F(LiveRunRules, APollIsAskedAgainOnlyOnceTheLineHasBeenQuiet) {
    ASSERT_TRUE(link().setSettings(QStringLiteral("19200,n,8,1")));
    s().Live.RepeatPaceMs = 1;
    const QByteArray good = MemoryLine::frame(sample(600));
    QByteArray bad = good;
    bad[bad.size() - 2] = bad[bad.size() - 2] == '0' ? '1' : '0';
    int asked = 0;
    poll = [&](int) { return Answer{++asked == 1 ? bad : good}; };
    recording();
    line->written.clear();
    line->writtenAt.clear();
    EXPECT_EQ(live::PollLiveSample(s(), view), live::StepResult::Running);
    ASSERT_EQ(line->writtenAt.size(), 2u);
    EXPECT_EQ(line->writtenAt[1] - line->writtenAt[0], link().resendQuietMs());
}

// A checker whose every reply to the start's "v" came with a bad checksum: after 36 s and 720
// frames the start ended with "RS-232 Port 1 Open Error !" alone, although the port had opened.
// The start's and the end's commands say, as every other command of the checker does, that it
// answers but the line is damaging the replies, with the command and what to check; the sampling
// code, without which there is no run, takes the port-open error with that detail. The end says
// it once.
TEST_F(LiveRunRules, RepliesTheLineDamagesAreSaidAsSuch) {
    const QString detail = "The checker answered, but for 36 s no reply to \"%1\" came through "
                           "whole (damaged frames, bad checksums or NAKs). Check the cable and "
                           "its plugs, or try another cable.";
    const QString damagedText =
        "Checker on RS-232 Port 1 answers, but the line is damaging the replies !\n\n" + detail;
    struct Case {
        const char* name;
        char letter;
        QString message;
        live::StartResult start; // Started: the end's command
    } cases[] = {
        {"the start's battery", 'v', damagedText.arg("v"), live::StartResult::LineDamaged},
        {"the channels", 'c', damagedText.arg("c"), live::StartResult::LineDamaged},
        {"the sampling code", 's',
         "RS-232 Port 1 Open Error !\n\nThe port opened. " + detail.arg("s"),
         live::StartResult::PortError},
        {"the record length", 't', damagedText.arg("t"), live::StartResult::LineDamaged},
        {"the start", 'B', damagedText.arg("B"), live::StartResult::LineDamaged},
        {"the end's stop", 'E', damagedText.arg("E"), live::StartResult::Started},
        {"the end's battery", 'v', damagedText.arg("v"), live::StartResult::Started},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ts.dialogs->clear();
        view.statuses.clear();
        DeviceLink(s()).close();
        s().Live.LiveRunActive = false;
        s().Live.LiveRunEnded = true;
        const bool atTheEnd = c.start == live::StartResult::Started;
        damaged = atTheEnd ? 0 : c.letter;
        const qint64 start = clock->nowMs();
        const size_t sent = line->written.size();
        ASSERT_EQ(live::StartLiveRun(s(), view), c.start);
        if (!atTheEnd) {
            // Given up at its bound, asked again and again meanwhile.
            EXPECT_GE(clock->nowMs() - start, 36000);
            EXPECT_LT(clock->nowMs() - start, 40000);
            EXPECT_GT(std::count_if(line->written.begin() + qsizetype(sent), line->written.end(),
                                    [&](const QByteArray& f) { return f[1] == c.letter; }),
                      100);
            EXPECT_EQ(messages(), std::vector<QString>{c.message});
            EXPECT_FALSE(link().isOpen());
            EXPECT_EQ(view.statuses.back(), "Ready");
            continue;
        }
        // A run that has recorded three samples is stopped.
        damaged = c.letter;
        recording(3);
        poll = [](int) { return Answer{MemoryLine::frame(sample(1000))}; };
        live::RequestStop(s(), view);
        EXPECT_EQ(live::PollLiveSample(s(), view), live::StepResult::Ended);
        live::EndOfRun(s(), view);
        EXPECT_EQ(messages(), std::vector<QString>{c.message});
        EXPECT_EQ(view.statuses.back(), "Display End!");
        // A battery the line kept from the program is unread, not flat: no alarm.
        EXPECT_EQ(view.runEnds.back().battery.text, c.letter == 'v' ? "" : "3.60");
        poll = nullptr;
    }
}

// A line that failed mid-run once took the abort ending: no "E", no averages, no Tavo sample
// table, the profile given up. The run ends the normal way; the port is opened again to tell the
// checker.
TEST_F(LiveRunRules, ALineThatFailsMidRunEndsTheRunTheNormalWay) {
    s().Tavo.TavoMode = true;
    s().ProfileLoaded = true;
    for (int k = 1; k <= 3; ++k)
        for (int c = 1; c <= 8; ++c)
            s().Store.at(SlotMain, c).Samples[k] = 1020;
    for (int c = 1; c <= 8; ++c)
        s().Device.ChannelSum[c] = 3 * 1020;
    poll = [this](int) {
        line->fail();
        return Answer{};
    };
    recording(3);
    EXPECT_EQ(live::PollLiveSample(s(), view), live::StepResult::Ended);
    EXPECT_EQ(s().Live.Ending, LiveEnding::LineFailed);
    EXPECT_EQ(line->written.back(), proto::FrameCommand("E"));
    EXPECT_EQ(s().Device.ChannelAverage[1], 1020);
    EXPECT_TRUE(s().ProfileLoaded);
    live::EndOfRun(s(), view);
    EXPECT_EQ(view.statuses.back(), "Display End!");
    EXPECT_TRUE(QFileInfo::exists(QDir(ts.dir.path()).filePath("VORDANEX/BOARD7.txt")));
    EXPECT_EQ(messages(), std::vector<QString>{"Com Port 1 Error !"});
}

// A Tavo run with no file name (the "*" the window proposes for an empty list) ends without its
// sample table: the abort ending, the port closed, the profile not taken as loaded.
TEST_F(LiveRunRules, ATavoRunWithoutAFileNameTakesTheAbortEnding) {
    s().Tavo.TavoMode = true;
    s().ProfileLoaded = true;
    view.fileName = QStringLiteral("*.qpx");
    recording(3);
    live::RequestStop(s(), view);
    EXPECT_EQ(live::HandleLiveReply(s(), view, sample(1000)), live::StepResult::Ended);
    EXPECT_EQ(s().Live.Ending, LiveEnding::NoFileName);
    EXPECT_TRUE(s().Live.LiveRunEnded);
    EXPECT_FALSE(s().Live.LiveRunActive);
    EXPECT_FALSE(link().isOpen());
    EXPECT_FALSE(s().ProfileLoaded);
    EXPECT_EQ(line->written.back(), proto::FrameCommand("E")); // the checker is still told
    live::EndOfRun(s(), view);
    EXPECT_EQ(view.statuses.back(), "Display End!");
    EXPECT_FALSE(QDir(ts.dir.path()).exists("VORDANEX"));
}

// However a run ends, the link leaves the recording checker's rule with it: a later command
// (the end's battery query, a download, Program Checker, calibration) that follows a send the
// checker answered with NAK is preceded by a marker, whose reply noise cannot fake, not by the
// quiet line a recording checker is settled with.
TEST_F(LiveRunRules, EveryEndOfARunLeavesTheLinkSettlingByAMarker) {
    const struct Case {
        const char* name;
        std::function<void()> arrange;
        LiveEnding ending;
    } cases[] = {
        {"the run time", [&] { view.runTime = QStringLiteral("0"); }, LiveEnding::RunTime},
        {"the checker's end", [&] { poll = [](int) { return Answer{MemoryLine::frame("E")}; }; },
         LiveEnding::CheckerEnded},
        {"Stop", [&] { live::RequestStop(s(), view); }, LiveEnding::Stopped},
        {"a silent checker", [&] { poll = nullptr; }, LiveEnding::Silent},
        {"Close",
         [&] {
             poll = nullptr;
             clock->at(10, [this] { link().requestStop(); });
         },
         LiveEnding::Abandoned},
        {"a line that fails",
         [&] {
             poll = [this](int) {
                 line->fail();
                 return Answer{};
             };
         },
         LiveEnding::LineFailed},
        {"a checker too warm to start",
         [&] {
             s().Live.LiveRecordingStarted = false;
             poll = [](int) { return Answer{MemoryLine::frame(sample(1000, 612))}; };
         },
         LiveEnding::Refused},
        {"a Tavo run without a file name",
         [&] {
             s().Tavo.TavoMode = true;
             view.fileName = QStringLiteral("*.qpx");
             live::RequestStop(s(), view);
         },
         LiveEnding::NoFileName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line = &UseMemoryLine(s(), 2000); // a link that owes nothing
        line->answer = [this](const QByteArray& frame) { return answer(frame); };
        poll = [](int) { return Answer{MemoryLine::frame(sample(1000))}; };
        recording(c.ending == LiveEnding::Refused ? 0 : 3);
        link().checkerRecording = true; // as Start leaves it
        c.arrange();
        ASSERT_TRUE(runToTheEnd());
        EXPECT_EQ(s().Live.Ending, c.ending);
        if (!link().isOpen())
            link().open();
        // Whatever the end left owed settled by a first command, the same one is refused once.
        EXPECT_EQ(checker::SendUntil(s(), "v", 'v', true, nullptr, 1),
                  checker::CommandEnd::Answered);
        const size_t sent = line->written.size();
        line->script({{QByteArray(1, proto::NAK)}});
        EXPECT_EQ(checker::SendUntil(s(), "v", 'v', true, nullptr, 1),
                  checker::CommandEnd::Answered);
        EXPECT_EQ(checker::SendUntil(s(), "c", 'c', true), checker::CommandEnd::Answered);
        std::vector<QByteArray> texts;
        for (size_t k = sent; k < line->written.size(); ++k)
            texts.push_back(line->written[k].mid(1, line->written[k].size() - 4));
        EXPECT_EQ(texts, (std::vector<QByteArray>{"v", "v", "s", "c"}));
        // As the fixture began.
        s().Tavo.TavoMode = false;
        view.fileName = QStringLiteral("BOARD7.qpx");
        view.runTime = QStringLiteral("250");
        s().Live.LiveStopRequest = false;
        ts.dialogs->clear();
    }
}

// ---- start and end ------------------------------------------------------------------------------

// Start once left the run time the window had proposed from the settings of the checker before:
// after a 1 s × 500 run, a 0.1 s × 8000 run stopped at 500 s.
TEST_F(LiveRunRules, StartProposesTheWholeRecordAtTheCheckersOwnSettings) {
    struct Case {
        const char* name;
        bool typed;
        const char* shown;
        int stored;
    } cases[] = {{"proposed by the window", false, "250", 250},
                 {"typed by the user", true, "800", 800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceLink(s()).close();
        s().Live.LiveRunActive = false;
        s().Live.LiveRunEnded = true;
        s().Options.SampleTimeIdx = 0;
        s().Options.SampleCountIdx = 0; // 8000 × 0.1 s as the window opened
        s().Options.FullRunTime = 0;
        view.runTime = live::ProposeRunTime(s(), s().Options.FullRunTime).text;
        EXPECT_EQ(view.runTime, "800");
        if (c.typed)
            s().Live.RunTimeIsWholeRecord = false; // the box's own edit does this
        ASSERT_EQ(live::StartLiveRun(s(), view), live::StartResult::Started);
        EXPECT_EQ(view.runTime, c.shown);
        EXPECT_EQ(s().Options.FullRunTime, c.stored);
    }
}

// The start said only "Waiting for the checker..." however long the checker took; it says how
// long it has waited, as the end of the run and every other command of the checker's do.
TEST_F(LiveRunRules, TheStartSaysHowLongItHasWaitedForTheChecker) {
    DeviceLink(s()).close();
    s().Live.LiveRunActive = false;
    s().Live.LiveRunEnded = true;
    batteryDelayMs = 1500;
    ASSERT_EQ(live::StartLiveRun(s(), view), live::StartResult::Started);
    const std::vector<QString> waited = {"Waiting for the checker...",
                                         "Waiting for the checker: 1 s"};
    EXPECT_TRUE(std::search(view.statuses.begin(), view.statuses.end(), waited.begin(),
                            waited.end()) != view.statuses.end());
}

// Save pressed while the end of a run waited for the battery once abandoned the question and
// left the end unfinished: no maxima, no battery, Start greyed for good. The maxima stand before
// the question, the status says how long the end has waited, Save gives the question up, and the
// end finishes with the battery said to be unread; the run is saved once its end is over, with
// the battery unread in its file too.
TEST_F(LiveRunRules, SaveWhileTheEndWaitsForTheBatteryLetsTheEndFinish) {
    answersBattery = false; // "E" taken, the battery never said
    for (int k = 1; k <= 3; ++k)
        for (int c = 1; c <= 8; ++c)
            s().Store.at(SlotMain, c).Samples[k] = 1020;
    s().Graph.ChannelMaxTemp[1] = 1020;
    s().Store.at(SlotMain, 1).BatteryMilliVolt = 3720; // an earlier run's
    s().ProfileBatteryMv = 3600;                       // the start's
    for (int l = 1; l <= 10; ++l)
        s().Options.CurveShow(1, l) = -1;
    LiveState& L = s().Live;
    L.LiveRecordingStarted = true;
    L.LiveRunEnded = true;
    L.LiveRunActive = true;
    L.Ending = LiveEnding::CheckerEnded;
    live::SaveResult saved = live::SaveResult::Busy;
    size_t shownBefore = 0;
    clock->at(
        3500,
        [&] {
            shownBefore = view.runEnds.size();
            saved = live::SaveLiveRun(s(), view);
        },
        nullptr);
    EXPECT_EQ(live::EndOfRun(s(), view), live::EndOfRunResult::Abandoned);
    EXPECT_EQ(saved, live::SaveResult::AfterEnd);
    EXPECT_EQ(clock->nowMs(), 3500); // given up at once
    ASSERT_EQ(shownBefore, 1u);
    EXPECT_EQ(view.runEnds.front().maxTemp[0], "102.0");
    EXPECT_TRUE(view.runEnds.front().battery.text.isEmpty());
    const std::vector<QString> waited = {"Waiting for the checker...",
                                         "Waiting for the checker: 1 s",
                                         "Waiting for the checker: 2 s",
                                         "Waiting for the checker: 3 s",
                                         "Display End!",
                                         "Save..."};
    EXPECT_TRUE(std::search(view.statuses.begin(), view.statuses.end(), waited.begin(),
                            waited.end()) != view.statuses.end());
    EXPECT_EQ(view.statuses.back(), "Save End!");
    ASSERT_EQ(view.runEnds.size(), 2u);
    EXPECT_EQ(view.runEnds.back().maxTemp[0], "102.0");
    // Unread, not flat: empty and no alarm.
    EXPECT_EQ(view.runEnds.back().battery.text, "");
    EXPECT_EQ(view.runEnds.back().battery.back, Rgb(255, 255, 255));
    EXPECT_EQ(view.cursorLines, 1);
    EXPECT_FALSE(L.LiveRunActive);
    EXPECT_EQ(s().ProfileBatteryMv, 0);
    auto file = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(L.LastSavedFile, *file).ok);
    EXPECT_EQ(file->Channels[1].BatteryMilliVolt, 0);
    EXPECT_EQ(file->Channels[1].Samples[3], 1020);
    EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
}

// After a run refused for its internal temperature the graph window showed the maxima of the
// run before and no internal temperature of this one.
TEST_F(LiveRunRules, ARefusedRunShowsItsOwnInternalTemperatureAndNoEarlierMaxima) {
    for (int c = 1; c <= 8; ++c)
        s().Graph.ChannelMaxTemp[c] = 2100; // the run before
    poll = [](int) { return Answer{MemoryLine::frame(sample(1000, 612))}; };
    DeviceLink(s()).close(); // Start opens it
    ASSERT_EQ(live::StartLiveRun(s(), view), live::StartResult::Started);
    EXPECT_EQ(live::PollLiveSample(s(), view), live::StepResult::Ended);
    EXPECT_EQ(s().Live.Ending, LiveEnding::Refused);
    EXPECT_EQ(messages(), std::vector<QString>{"Internal Temp 61.2 'C"});
    ASSERT_EQ(live::EndOfRun(s(), view), live::EndOfRunResult::Done);
    const live::RunEndReadouts& r = view.runEnds.back();
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(r.maxTemp[i], "") << i;
        EXPECT_EQ(r.maxSec[i], "") << i;
    }
    EXPECT_EQ(r.intTemp.text, "61.2");
    EXPECT_EQ(r.intTemp.back, Rgb(255, 0, 0));
    EXPECT_EQ(r.battery.text, "3.60"); // the port the refusal closed is opened for it
}

// ---- saving
// ---------------------------------------------------------------------------------------

class LiveRunSave : public LiveRunRules {
  protected:
    void SetUp() override {
        LiveRunRules::SetUp();
        s().Live.LiveRunEnded = true;
        s().Live.LiveRecordingStarted = true;
        s().ProfileSampleCount = 3;
        for (int k = 1; k <= 3; ++k)
            for (int c = 1; c <= 8; ++c)
                s().Store.at(SlotMain, c).Samples[k] = 1020;
    }
    QString saved(const QString& folder, const QString& base) const {
        return files::join(QDir::toNativeSeparators(folder),
                           base + "_K42HXZ_PCB_Ref_240315_1425.qpx");
    }
};

// Pressing Save while a run records changes nothing, not even the mouse pointer.
TEST_F(LiveRunSave, SaveDuringARunChangesNothing) {
    s().Live.LiveRunEnded = false;
    view.pointerShape = 13;
    const QString dataDir = s().Options.DataDir.text();
    EXPECT_EQ(live::SaveLiveRun(s(), view), live::SaveResult::Busy);
    EXPECT_EQ(view.pointerShape, 13);
    EXPECT_TRUE(view.statuses.empty());
    EXPECT_TRUE(ts.dialogs->asked().empty());
    EXPECT_EQ(s().Options.DataDir.text(), dataDir);
    EXPECT_TRUE(link().isOpen());
    EXPECT_FALSE(QFileInfo::exists(saved(ts.dir.path(), "BOARD7")));
}

// The first run of a new installation was saved under the proposed "*.qpx" and ended with
// "File is not found !": a run without a name asks for one, and keeps its samples in the window
// when none is given.
TEST_F(LiveRunSave, ARunWithoutANameAsksForOne) {
    view.fileName = QStringLiteral("*.qpx");
    EXPECT_EQ(live::SaveLiveRun(s(), view), live::SaveResult::Refused); // no name given
    ASSERT_EQ(ts.dialogs->asked().size(), 1u);
    EXPECT_EQ(ts.dialogs->asked()[0].kind, ScriptedDialogService::Kind::SaveFile);
    EXPECT_EQ(ts.dialogs->asked()[0].file.folder, view.folderPath);
    EXPECT_EQ(view.statuses.back(), "Not saved");
    EXPECT_FALSE(s().ProfileLoaded);
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[3], 1020);

    const QString other = files::join(ts.dir.path(), "runs");
    ASSERT_TRUE(QDir().mkpath(other));
    ts.dialogs->answerFile(files::join(other, "Board2.qpx"));
    EXPECT_EQ(live::SaveLiveRun(s(), view), live::SaveResult::Saved);
    EXPECT_EQ(s().Live.LastSavedFile, saved(other, "Board2"));
    EXPECT_TRUE(QFileInfo::exists(saved(other, "Board2")));
    EXPECT_EQ(view.fileName, "Board2.qpx"); // the window shows what it was saved as
    EXPECT_EQ(view.folderPath, QDir::toNativeSeparators(other));
    EXPECT_EQ(s().Options.DataDir.trimmed(), QDir::toNativeSeparators(other));
}

// A folder too long for the settings field is not remembered: cut to its 100 characters it would
// name another folder, where the next window would start.
TEST_F(LiveRunSave, AFolderTooLongForTheSettingsIsNotRemembered) {
    const QString deep = files::join(ts.dir.path(), QString(110, u'd'));
    ASSERT_TRUE(QDir().mkpath(deep));
    view.folderPath = QDir::toNativeSeparators(deep);
    const QString before = s().Options.DataDir.text();
    EXPECT_EQ(live::SaveLiveRun(s(), view), live::SaveResult::Saved);
    EXPECT_TRUE(QFileInfo::exists(saved(deep, "BOARD7")));
    EXPECT_EQ(s().Options.DataDir.text().toStdString(), before.toStdString());
}

// A folder that cannot be written once gave the same "File is not found !": it is named, with
// the reason, and another place is asked for.
TEST_F(LiveRunSave, AFolderThatCannotBeWrittenIsNamedWithTheReason) {
    view.folderPath = QDir::toNativeSeparators(ts.path("gone"));
    ts.dialogs->answerFile(files::join(ts.dir.path(), "Board3.qpx"));
    EXPECT_EQ(live::SaveLiveRun(s(), view), live::SaveResult::Saved);
    const auto m = messages();
    ASSERT_EQ(m.size(), 1u);
    const QString head =
        "The run cannot be saved in " + QDir::toNativeSeparators(ts.path("gone")) + ": ";
    EXPECT_TRUE(m[0].startsWith(head)) << m[0].toStdString();
    EXPECT_GT(m[0].size(), head.size()); // and why
    // The file too.
    EXPECT_TRUE(m[0].startsWith(head + QFileInfo(saved(ts.path("gone"), "BOARD7")).fileName() +
                                " could not be written: "))
        << m[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(saved(ts.dir.path(), "Board3")));
}

// The name carries the minute: a second run saved within it under the same base replaced the
// first without a word. The user is asked; this run's own file is saved over without asking.
TEST_F(LiveRunSave, ASaveNeverReplacesAnotherRunsFileUnasked) {
    const QString first = saved(ts.dir.path(), "BOARD7");
    ASSERT_TRUE(files::writeFileAtomically(first, "another run"));
    // Kept: the user gives another name.
    ts.dialogs->answerMessage(dlg::Answer::No);
    ts.dialogs->answerFile(files::join(ts.dir.path(), "BOARD8.qpx"));
    EXPECT_EQ(live::SaveLiveRun(s(), view), live::SaveResult::Saved);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], first + " holds another run. Replace it?");
    EXPECT_EQ(files::readFile(first).data, "another run");
    EXPECT_TRUE(QFileInfo::exists(saved(ts.dir.path(), "BOARD8")));
    // Saved again: its own file, no question.
    ts.dialogs->clear();
    EXPECT_EQ(live::SaveLiveRun(s(), view), live::SaveResult::Saved);
    EXPECT_TRUE(messages().empty());
    // Replaced when the user says so.
    view.fileName = QStringLiteral("BOARD7.qpx");
    ts.dialogs->answerMessage(dlg::Answer::Yes);
    EXPECT_EQ(live::SaveLiveRun(s(), view), live::SaveResult::Saved);
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(files::readFile(first).data.size(), 8 * ChannelRecord::RecordSize);
}

// A run saved as A, then as B, then as A again was asked whether to replace "another run" in
// A: the file holds this very run, byte for byte, and is saved over without a question.
TEST_F(LiveRunSave, SavingToAThenBThenAAsksNothing) {
    for (const char* name : {"A.qpx", "B.qpx", "A.qpx"}) {
        SCOPED_TRACE(name);
        view.fileName = QString::fromLatin1(name);
        EXPECT_EQ(live::SaveLiveRun(s(), view), live::SaveResult::Saved);
        EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
        EXPECT_EQ(s().Live.RunFile, saved(ts.dir.path(), live::LiveBaseName(view.fileName)));
    }
    EXPECT_TRUE(QFileInfo::exists(saved(ts.dir.path(), "B")));
    // A file of another run in the same minute is still asked about.
    ASSERT_TRUE(files::writeFileAtomically(saved(ts.dir.path(), "B"), "another run"));
    ts.dialogs->answerMessage(dlg::Answer::Yes);
    view.fileName = QStringLiteral("B.qpx");
    EXPECT_EQ(live::SaveLiveRun(s(), view), live::SaveResult::Saved);
    EXPECT_EQ(messages(),
              std::vector<QString>{saved(ts.dir.path(), "B") + " holds another run. Replace it?"});
}

} // namespace
