#include "device/checker_commands.h"
#include "device/serial_protocol.h"
#include "link_fixture.h"

#include <QTimer>
#include <map>
#include <set>

using Fault = CheckerSim::Fault;
using FK = CheckerSim::FaultKind;
using Outcome = SerialLink::Outcome;

// On the clock the tests control: a time-out is one because the checker was silent for it, never
// because the machine was busy.
class SerialLinkTest : public LinkFixture {
  protected:
    void SetUp() override {
        LinkFixture::SetUp();
        clock = &useManualClock();
    }
    ManualClock* clock = nullptr;
};

TEST_F(SerialLinkTest, ValidReplyOnFirstSendLeavesPayload) {
    CheckerSim::Run run;
    run.sampleCode = 2;
    sim.setRun(run);
    ASSERT_TRUE(openFast());
    EXPECT_EQ(transact("s"), Outcome::Data);
    EXPECT_EQ(d().ReplyBuffer, "s2");
    EXPECT_FALSE(d().TransactionFailed);
    ASSERT_EQ(sim.frames().size(), 1u);
    EXPECT_EQ(sim.frames()[0].text, "s");
    EXPECT_TRUE(sim.frames()[0].checksumOk);
}

TEST_F(SerialLinkTest, InjectedFaultsEndAsTheTransactionRulesSay) {
    struct Case {
        const char* name;
        Fault fault;
        Outcome outcome;
        QByteArray reply;
        bool failed;
        int frames;
    } cases[] = {
        // A valid reply is taken on whichever send of the cycle it arrives.
        {"valid on fifth send", {FK::Silence, 4}, Outcome::Data, "s2", false, 5},
        {"valid on sixth send", {FK::Silence, 5}, Outcome::Data, "s2", false, 6},
        {"silent six times, valid on next cycle", {FK::Silence, 6}, Outcome::Data, "s2", false, 7},
        {"nak six times", {FK::Nak, 6}, Outcome::AckNak, QByteArray(1, proto::NAK), true, 6},
        {"nak twice", {FK::Nak, 2}, Outcome::Data, "s2", false, 3},
        {"wrong checksum", {FK::BadChecksum, 1}, Outcome::Data, "s2", false, 2},
        {"short reply", {FK::ShortReply, 1}, Outcome::Data, "s2", false, 2},
        {"over-long reply", {FK::OverLongReply, 1}, Outcome::Data, "s2", false, 2},
        {"noise before stx", {FK::NoiseBeforeStx, 1}, Outcome::Data, "s2", false, 2},
        {"split into delayed chunks", {FK::SplitChunks, 1, 15}, Outcome::Data, "s2", false, 1},
        // The transaction does not know the letter expected: the caller asks again.
        {"wrong leading letter", {FK::WrongLetter, 1}, Outcome::Data, "Z2", false, 1},
    };
    ASSERT_TRUE(openFast());
    for (const Case& c : cases) {
        sim.clearFaults();
        sim.clearFrames();
        sim.setFault('s', c.fault);
        EXPECT_EQ(transact("s"), c.outcome) << c.name;
        EXPECT_EQ(d().ReplyBuffer, c.reply) << c.name;
        EXPECT_EQ(d().TransactionFailed, c.failed) << c.name;
        EXPECT_EQ(int(sim.frames().size()), c.frames) << c.name;
        EXPECT_TRUE(ts.dialogs->asked().empty()) << c.name;
    }
}

TEST_F(SerialLinkTest, AckOnFirstSendReturnsUnfailed) {
    ASSERT_TRUE(openFast());
    EXPECT_EQ(transact("B"), Outcome::AckNak);
    EXPECT_EQ(d().ReplyBuffer, QByteArray(1, proto::ACK));
    EXPECT_FALSE(d().TransactionFailed);
    EXPECT_TRUE(sim.programmed().running);
}

TEST_F(SerialLinkTest, AckOnFifthOrSixthSendIsASuccess) {
    ASSERT_TRUE(openFast());
    for (int silent : {4, 5}) {
        sim.clearFrames();
        sim.setFault('S', {FK::Silence, silent});
        EXPECT_EQ(transact("S3"), Outcome::AckNak) << silent;
        EXPECT_EQ(d().ReplyBuffer, QByteArray(1, proto::ACK)) << silent;
        EXPECT_FALSE(d().TransactionFailed) << silent;
        EXPECT_EQ(sim.framesWith('S'), silent + 1);
    }
}

TEST_F(SerialLinkTest, ReplyBufferNeverHoldsMoreThanTheLongestReply) {
    ASSERT_TRUE(openFast());
    sim.setFault('s', {FK::OverLongReply, -1});
    link().maxCycles = 1;
    EXPECT_EQ(transact("s"), Outcome::GaveUp);
    EXPECT_TRUE(d().ReplyBuffer.isEmpty());
    EXPECT_EQ(sim.framesWith('s'), 6);
}

TEST_F(SerialLinkTest, StopRequestDuringWaitAbortsSilentlyAndClosesPort) {
    ASSERT_TRUE(openFast());
    sim.setFault('s', {FK::Silence, -1});
    clock->at(3000, [this] { link().requestStop(); }); // in the second send's wait
    EXPECT_EQ(transact("s"), Outcome::Aborted);
    EXPECT_TRUE(d().LinkAborted);
    EXPECT_FALSE(d().AbortRequest);
    EXPECT_FALSE(link().isOpen());
    EXPECT_TRUE(ts.dialogs->asked().empty());
}

TEST_F(SerialLinkTest, StopFlagSetDirectlyInStateIsHonouredToo) {
    ASSERT_TRUE(openFast());
    sim.setFault('s', {FK::Silence, -1});
    clock->at(1000, [this] { d().AbortRequest = true; });
    EXPECT_EQ(transact("s"), Outcome::Aborted);
    EXPECT_FALSE(link().isOpen());
}

TEST_F(SerialLinkTest, StopRequestWhileIdleDoesNotAffectNextTransaction) {
    ASSERT_TRUE(openFast());
    link().requestStop();
    EXPECT_EQ(transact("s"), Outcome::Data);
    EXPECT_FALSE(d().LinkAborted);
}

TEST_F(SerialLinkTest, LineClosedMidTransactionIsPortErrorNotTheEndOfTheProgram) {
    ASSERT_TRUE(openFast());
    sim.setFault('s', {FK::CloseLine, 1});
    EXPECT_EQ(transact("s"), Outcome::PortError);
    EXPECT_TRUE(d().PortError);
    EXPECT_FALSE(link().isOpen());
    auto msgs = ts.dialogs->messages();
    ASSERT_EQ(msgs.size(), 1u);
    // The line's message names its device and why it failed (the checker's side went away).
    EXPECT_EQ(msgs[0].text, "Com Port 1 Error !\n\nCOM1 is " +
                                QString::fromStdString(sim.slavePath()) + ": no such device.");
    EXPECT_EQ(msgs[0].title, "Error Message");
    EXPECT_EQ(msgs[0].icon, dlg::Icon::Critical);
}

TEST_F(SerialLinkTest, WritingToClosedPortIsPortError) {
    EXPECT_EQ(transact("s"), Outcome::PortError);
    EXPECT_TRUE(d().PortError);
    ASSERT_EQ(ts.dialogs->messages().size(), 1u);
    EXPECT_EQ(ts.dialogs->messages()[0].text, "Com Port 1 Error !");
}

TEST_F(SerialLinkTest, SecondTransactionDuringAWaitIsRefused) {
    ASSERT_TRUE(openFast());
    sim.setFault('s', {FK::Silence, 1});
    Outcome inner = Outcome::Data;
    // During the first send's wait, which the checker leaves unanswered.
    clock->at(1000, [&] {
        d().TransmitBuffer = proto::FrameCommand("v");
        inner = link().TransactCommand();
    });
    EXPECT_EQ(transact("s"), Outcome::Data);
    EXPECT_EQ(inner, Outcome::Busy);
    EXPECT_EQ(sim.framesWith('v'), 0);
}

TEST_F(SerialLinkTest, PortThatDoesNotResolveCannotOpen) {
    link().setPortNumber(16);
    // No ports/COM16 link; the system may or may not have 16 serial devices, but never a pty.
    if (link().open())
        GTEST_SKIP() << "this machine has sixteen serial devices";
    EXPECT_FALSE(link().isOpen());
}

TEST_F(SerialLinkTest, LongestRepliesAreAcceptedAndCheckerKeepsWhatItWasTold) {
    CheckerSim::Run run;
    for (size_t k = 0; k < 10; ++k)
        run.series[k].assign(20, 1200 + int(k));
    sim.setRun(run);
    sim.setLive('q', 10);
    ASSERT_TRUE(openFast());

    EXPECT_EQ(transact(proto::PollRequest(1)), Outcome::Data);
    EXPECT_EQ(d().ReplyBuffer, "E"); // not running yet
    EXPECT_EQ(transact("B"), Outcome::AckNak);
    EXPECT_EQ(transact(proto::PollRequest(3)), Outcome::Data);
    EXPECT_EQ(d().ReplyBuffer.size(), 41); // 45 characters framed: eight channels
    EXPECT_EQ(d().ReplyBuffer, "q1200120112021203120412051206120712081209");
    EXPECT_EQ(transact(proto::BlockRequest(2, 0)), Outcome::Data);
    EXPECT_EQ(d().ReplyBuffer, "R" + QByteArray("1202").repeated(8));
    EXPECT_EQ(transact(proto::PollRequest(10)), Outcome::Data);
    EXPECT_EQ(d().ReplyBuffer, "E");

    for (const char* text : {"S3", "C111111", "T2", "O00010002000300040005000600070008", "E"})
        EXPECT_EQ(transact(text), Outcome::AckNak) << text;
    const CheckerSim::Programmed p = sim.programmed();
    EXPECT_EQ(p.sampleTime, 3);
    EXPECT_EQ(p.mask, "111111");
    EXPECT_EQ(p.countCode, 2);
    EXPECT_EQ(p.offsets, "00010002000300040005000600070008");
    EXPECT_FALSE(p.running);
    EXPECT_EQ(transact("o"), Outcome::Data);
    EXPECT_EQ(d().ReplyBuffer, "o00010002000300040005000600070008");
}

TEST_F(SerialLinkTest, SixChannelPollReplyIsThirtySevenCharactersFramed) {
    CheckerSim::Run run;
    run.mask = "111111";
    sim.setRun(run);
    sim.setLive('Q', 5);
    ASSERT_TRUE(openFast());
    EXPECT_EQ(transact("B"), Outcome::AckNak);
    EXPECT_EQ(transact(proto::PollRequest(0)), Outcome::Data);
    EXPECT_EQ(d().ReplyBuffer.size(), 33);
    EXPECT_EQ(d().ReplyBuffer[0], 'Q');
}

TEST_F(SerialLinkTest, MaskReplyHasEightCharactersWhateverTheChannelCount) {
    const std::pair<const char*, const char*> cases[] = {
        {"11111111", "c11111111"}, {"111111", "c11111100"}, {"111011", "c11101100"}};
    ASSERT_TRUE(openFast());
    for (auto [mask, reply] : cases) {
        CheckerSim::Run run;
        run.mask = mask;
        sim.setRun(run);
        EXPECT_EQ(transact("c"), Outcome::Data) << mask;
        EXPECT_EQ(d().ReplyBuffer, reply) << mask; // 13 characters framed
    }
}

// A poll's reply says nothing of the sample it answers. However late the checker answers a poll,
// in order or dropping what it has not sent yet when a new frame comes, the next poll takes its
// own sample, never the late answer to the one before.
TEST_F(SerialLinkTest, ALateAnswerToAPollIsNeverTakenForTheNextOnes) {
    CheckerSim::Run run;
    for (auto& series : run.series)
        for (int i = 0; i < 10; ++i)
            series.push_back(1000 + 10 * i);
    sim.setRun(run);
    sim.setLive('Q', 10);
    // What the checker answers to the poll of index i: every value 1000 + 10 i.
    auto sample = [](int i) { return "Q" + QByteArray::number(1000 + 10 * i).repeated(2 + 8); };
    ASSERT_TRUE(openFast());
    ASSERT_EQ(transact("B"), Outcome::AckNak);
    const struct Case {
        int lateMs, times;
        bool dropsQueued;
    } cases[] = {{2200, 3, false}, {5000, 1, false}, {2200, 3, true}, {5000, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lateMs) + " ms x" + std::to_string(c.times) +
                     (c.dropsQueued ? ", dropping" : ", in order"));
        sim.setDropsQueuedReplies(c.dropsQueued);
        sim.setFaultsOn("Q0003", {Fault{FK::Late, c.times, c.lateMs}});
        for (int i : {3, 4, 5}) {
            EXPECT_EQ(checker::SendUntil(s(), proto::PollRequest(i), 'Q', false, nullptr, 10),
                      checker::CommandEnd::Answered);
            EXPECT_EQ(d().ReplyBuffer, sample(i)) << i;
        }
    }
}

namespace {

// The system's steady clock, noting for the timers of one interval when each was armed and when it
// fired. A busy machine only makes a timer fire later than it was due, so what these times show
// does not depend on the load.
class NotingSystemClock : public SystemSteadyClock {
  public:
    explicit NotingSystemClock(int interval) : interval_(interval) {}
    struct Wait {
        qint64 armedAt;
        qint64 firedAt = -1;
    };
    std::vector<Wait> waits;

  protected:
    void arm(ClockTimer& t, int ms) override {
        if (ms == interval_) {
            if (!watched_.contains(&t)) {
                watched_.insert(&t);
                QObject::connect(&t, &ClockTimer::timeout, &t, [this, &t] {
                    if (const auto it = pending_.find(&t); it != pending_.end()) {
                        waits[it->second].firedAt = nowMs();
                        pending_.erase(it);
                    }
                });
            }
            pending_[&t] = waits.size();
            waits.push_back({nowMs()});
        }
        SystemSteadyClock::arm(t, ms);
    }
    void disarm(ClockTimer& t) override {
        pending_.erase(&t);
        SystemSteadyClock::disarm(t);
    }

  private:
    int interval_;
    std::set<ClockTimer*> watched_;
    std::map<ClockTimer*, size_t> pending_;
};

} // namespace

// A checker answering just inside the time-out is not silent: the reply wait never ends early
// (a coarse timer fires up to a twentieth of its interval before it is due).
TEST_F(SerialLinkTest, ReplyWaitNeverEndsBeforeItsTimeOut) {
    constexpr int timeoutMs = 500;
    auto noting = std::make_shared<NotingSystemClock>(timeoutMs);
    // A link of its own on the noting clock.
    link().close();
    s().Device.Link.reset();
    s().SteadyTime = noting;
    link().replyTimeoutMs = timeoutMs;
    link().stopPollMs = 5;
    link().setPortNumber(1);
    link().maxCycles = 1;
    sim.setFault('s', {FK::Silence, -1});
    ASSERT_TRUE(openFast());
    // When each frame was reported written: never before it left, which is after the wait
    // before it ended.
    std::vector<qint64> written;
    QObject::connect(&link().line().io(), &QIODevice::bytesWritten, &link(),
                     [&] { written.push_back(noting->nowMs()); });
    EXPECT_EQ(transact("s"), Outcome::GaveUp);
    ASSERT_EQ(written.size(), size_t(proto::MaxSendsPerCycle));
    ASSERT_EQ(noting->waits.size(), size_t(proto::MaxSendsPerCycle)) << "one reply wait a send";
    for (size_t k = 0; k < noting->waits.size(); ++k) {
        const auto& w = noting->waits[k];
        ASSERT_GE(w.firedAt, 0) << "wait " << k + 1 << " ended before its time-out";
        // Whole milliseconds on both ends: one may be lost to the rounding.
        EXPECT_GE(w.firedAt - w.armedAt, timeoutMs - 1) << "wait " << k + 1;
        if (k + 1 < written.size()) {
            EXPECT_GE(written[k + 1], w.firedAt) << "send " << k + 2 << " before wait " << k + 1;
        }
    }
}

// A few exchanges through the system's serial port on the system's clock, whose checks hold
// whatever the machine's load: a busy machine may make the link send a frame once more, which
// the protocol allows, but never changes what it takes.
class SerialLinkOnTheSystemClock : public LinkFixture {
  protected:
    void SetUp() override {
        LinkFixture::SetUp();
        link().replyTimeoutMs = proto::ReplyTimeoutMs;
    }
    // Every frame the checker received was `text`, whole.
    void expectOnly(const std::string& text) {
        ASSERT_FALSE(sim.frames().empty());
        for (const auto& f : sim.frames()) {
            EXPECT_EQ(f.text, text);
            EXPECT_TRUE(f.checksumOk);
        }
    }
};

TEST_F(SerialLinkOnTheSystemClock, EachQueryIsAnsweredWithItsPayload) {
    CheckerSim::Run run;
    run.sampleCode = 4;
    run.countCode = 3;
    run.mask = "110111";
    run.battery = 2950;
    sim.setRun(run);
    sim.setOffsets("00121002");
    ASSERT_TRUE(openFast());
    const std::pair<const char*, const char*> cases[] = {{"s", "s4"},    {"c", "c11011100"},
                                                         {"t", "t3"},    {"i", "i0250"},
                                                         {"v", "v2950"}, {"o", "o00121002"}};
    for (auto [query, payload] : cases) {
        sim.clearFrames();
        EXPECT_EQ(transact(query), Outcome::Data) << query;
        EXPECT_EQ(d().ReplyBuffer, payload);
        expectOnly(query);
    }
}

TEST_F(SerialLinkOnTheSystemClock, RefusalsAndDamageAreAskedAgainUntilTheReply) {
    CheckerSim::Run run;
    run.battery = 2950;
    sim.setRun(run);
    ASSERT_TRUE(openFast());
    for (Fault f : {Fault{FK::Nak, 2}, Fault{FK::BadChecksum, 3}, Fault{FK::SplitChunks, 1, 30},
                    Fault{FK::Late, 1, 2100}}) {
        sim.clearFrames();
        sim.setFault('v', f);
        EXPECT_EQ(transact("v"), Outcome::Data);
        EXPECT_EQ(d().ReplyBuffer, "v2950");
        expectOnly("v");
    }
}

TEST_F(SerialLinkOnTheSystemClock, SecondTransactionDuringAWaitIsRefused) {
    ASSERT_TRUE(openFast());
    sim.setFault('s', {FK::SplitChunks, 1, 60});
    Outcome inner = Outcome::Data;
    // At the transaction's first turn of the event loop, whenever that is.
    QTimer::singleShot(0, [&] {
        d().TransmitBuffer = proto::FrameCommand("v");
        inner = link().TransactCommand();
    });
    EXPECT_EQ(transact("s"), Outcome::Data);
    EXPECT_EQ(inner, Outcome::Busy);
    EXPECT_EQ(sim.framesWith('v'), 0);
}
