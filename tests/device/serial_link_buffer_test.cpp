// The link's framing, retry and reply rules over a line in memory: each case runs in
// milliseconds. The pseudo-terminal suites (serial_link_test.cpp and the operations' tests) run
// the same rules through the system's serial port.

#include "device/calibration.h"
#include "device/checker_commands.h"
#include "device/checker_programming.h"
#include "device/memory_download.h"
#include "device/remote_control.h"
#include "device/serial_link.h"
#include "device/serial_protocol.h"
#include "model/app_state.h"
#include "platform/files.h"
#include "support/memory_line.h"
#include "support/test_state.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace {

using Outcome = SerialLink::Outcome;
using Answer = MemoryLine::Answer;

const QByteArray kNak(1, proto::NAK), kAck(1, proto::ACK);

class LinkOverMemory : public ::testing::Test {
  protected:
    void SetUp() override {
        line = &UseMemoryLine(s());
        ASSERT_TRUE(link().isOpen());
    }
    AppState& s() { return ts.s(); }
    SerialLink& link() { return *s().Device.Link; }
    DeviceState& d() { return s().Device; }
    Outcome transact(const QByteArray& text) {
        d().TransmitBuffer = text;
        link().FrameCommand();
        return link().TransactCommand();
    }

    TestState ts;
    MemoryLine* line = nullptr;
};

TEST_F(LinkOverMemory, FramesGoOutAsTheCheckerReadsThem) {
    struct Case {
        QByteArray text, bytes;
    } cases[] = {
        {"s", QByteArray::fromHex("0273373303")},
        {"C11111111", QByteArray::fromHex("02433131313131313131434203")},
        {"Q0001", QByteArray::fromHex("025130303031313203")},
        {"", QByteArray::fromHex("02302003")},
    };
    for (const Case& c : cases) {
        line->written.clear();
        line->script({{kAck}});
        EXPECT_EQ(transact(c.text), Outcome::AckNak);
        ASSERT_EQ(line->written.size(), 1u);
        EXPECT_EQ(line->written[0], c.bytes) << c.text.data();
    }
}

TEST_F(LinkOverMemory, RepliesEndAsTheTransactionRulesSay) {
    // Room enough that a busy machine's pause never turns an answer 10 ms late into a silent send.
    link().replyTimeoutMs = 100;
    const QByteArray s2 = QByteArray::fromHex("027332413503"); // "s2", sum 0xA5
    struct Case {
        const char* name;
        std::vector<Answer> script;
        Outcome outcome;
        QByteArray reply;
        bool failed;
        size_t sends;
    } cases[] = {
        {"valid on the first send", {{s2}}, Outcome::Data, "s2", false, 1},
        {"valid on the fifth send", {{}, {}, {}, {}, {s2}}, Outcome::Data, "s2", false, 5},
        {"valid on the sixth send", {{}, {}, {}, {}, {}, {s2}}, Outcome::Data, "s2", false, 6},
        {"six silent sends, valid in the next cycle",
         {{}, {}, {}, {}, {}, {}, {s2}},
         Outcome::Data,
         "s2",
         false,
         7},
        {"nak six times",
         {{kNak}, {kNak}, {kNak}, {kNak}, {kNak}, {kNak}},
         Outcome::AckNak,
         kNak,
         true,
         6},
        {"nak twice", {{kNak}, {kNak}, {s2}}, Outcome::Data, "s2", false, 3},
        {"wrong checksum",
         {{QByteArray::fromHex("027332413603")}, {s2}},
         Outcome::Data,
         "s2",
         false,
         2},
        {"four characters",
         {{QByteArray::fromHex("02733203")}, {s2}},
         Outcome::Data,
         "s2",
         false,
         2},
        {"longer than any reply",
         {{MemoryLine::frame("s" + QByteArray(48, '0'))}, {s2}},
         Outcome::Data,
         "s2",
         false,
         2},
        {"noise before the frame", {{"\x7f\x55zz" + s2}, {s2}}, Outcome::Data, "s2", false, 2},
        {"in three pieces", {{s2, 0, 3, 3}}, Outcome::Data, "s2", false, 1},
        {"late by less than the time-out", {{s2, 10}}, Outcome::Data, "s2", false, 1},
        {"acknowledged", {{kAck}}, Outcome::AckNak, kAck, false, 1},
        {"another letter", {{MemoryLine::frame("Z2")}}, Outcome::Data, "Z2", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line->written.clear();
        for (const Answer& a : c.script)
            line->script({a});
        EXPECT_EQ(transact("s"), c.outcome);
        EXPECT_EQ(d().ReplyBuffer, c.reply);
        EXPECT_EQ(d().TransactionFailed, c.failed);
        EXPECT_EQ(line->written.size(), c.sends);
        EXPECT_TRUE(ts.dialogs->asked().empty());
    }
}

// A reply the time-out cuts short is no reply: the frame is sent again in the same cycle, as
// for silence. Kept, the piece once ended the cycle after its first send.
TEST_F(LinkOverMemory, AReplyCutShortByTheTimeOutIsAskedForAgain) {
    link().maxCycles = 1;
    const QByteArray s2 = MemoryLine::frame("s2");
    // The first answer's first half comes at 5 ms, its rest long after the 20-ms time-out.
    line->script({{s2, 5, 2, 1000}, {s2}});
    EXPECT_EQ(transact("s"), Outcome::Data);
    EXPECT_EQ(d().ReplyBuffer, "s2");
    EXPECT_FALSE(d().TransactionFailed);
    EXPECT_EQ(line->written.size(), 2u);
}

TEST_F(LinkOverMemory, BoundedCyclesGiveUpOnASilentChecker) {
    link().maxCycles = 2;
    EXPECT_EQ(transact("s"), Outcome::GaveUp);
    EXPECT_EQ(line->written.size(), 12u);
    EXPECT_TRUE(d().ReplyBuffer.isEmpty());
    link().sendsPerCycle = 1;
    line->written.clear();
    EXPECT_EQ(transact("s"), Outcome::GaveUp);
    EXPECT_EQ(line->written.size(), 2u);
}

TEST_F(LinkOverMemory, StopRequestDuringAWaitAbortsSilentlyAndClosesTheLine) {
    line->clock().at(10, [this] { link().requestStop(); });
    EXPECT_EQ(transact("s"), Outcome::Aborted);
    EXPECT_TRUE(d().LinkAborted);
    EXPECT_FALSE(line->isOpen());
    EXPECT_TRUE(ts.dialogs->asked().empty());
}

TEST_F(LinkOverMemory, ALineThatFailsIsAPortErrorWithItsMessage) {
    line->fail();
    EXPECT_EQ(transact("s"), Outcome::PortError);
    EXPECT_TRUE(d().PortError);
    EXPECT_FALSE(line->isOpen());
    ASSERT_EQ(ts.dialogs->messages().size(), 1u);
    EXPECT_EQ(ts.dialogs->messages()[0].text, "Com Port 1 Error !");
}

TEST_F(LinkOverMemory, ASecondTransactionWhileOneWaitsIsRefused) {
    // The second command is tried from the first one's wait (a zero timer runs at its first turn
    // of the event loop), before the checker answers; bounded, so a fault fails, never hangs.
    link().maxCycles = 1;
    // The answer comes at 15 ms; a long time-out keeps a busy machine's pause from turning it
    // into a late answer to a send that timed out.
    link().replyTimeoutMs = 1000;
    Outcome inner = Outcome::Data;
    QTimer::singleShot(0, &link(), [&] { inner = transact("t"); });
    line->script({{MemoryLine::frame("s2"), 15}});
    EXPECT_EQ(transact("s"), Outcome::Data);
    EXPECT_EQ(inner, Outcome::Busy);
    EXPECT_EQ(line->written.size(), 1u);
}

// A checker that holds its answer answers every send of the frame, the ones that timed out
// late: those late replies are dropped, never taken for the reply to the next command.
TEST_F(LinkOverMemory, LateRepliesToEarlierSendsAreDropped) {
    const QByteArray first = MemoryLine::frame("Q0250143010001000"),
                     next = MemoryLine::frame("Q0250143020002000");
    // The first send times out at 20 ms; its answer comes at 30 ms, during the second send's
    // wait, and the second send's answer at 35 ms, once the reply has been taken, during the wait
    // for the marker sent before the next command (answered at 40 ms).
    line->script({{first, 30}, {first, 15}, {MemoryLine::frame("s2"), 10}, {next}});
    // Bounded, so that a fault fails here rather than asking for ever.
    link().maxCycles = 2;
    EXPECT_EQ(transact("Q0001"), Outcome::Data);
    EXPECT_EQ(d().ReplyBuffer, "Q0250143010001000");
    EXPECT_EQ(transact("Q0002"), Outcome::Data);
    EXPECT_EQ(d().ReplyBuffer, "Q0250143020002000");
    ASSERT_EQ(line->written.size(), 4u);
    EXPECT_EQ(line->written[2], proto::FrameCommand("s"));
}

TEST_F(LinkOverMemory, SilenceCountsFromTheCheckersLastByteOfAnyKind) {
    line->clock().advance(30);
    EXPECT_EQ(link().silentForMs(), 30); // since the opening: nothing has come
    line->arrive("\x7f");                // noise is a sign of life too
    QCoreApplication::processEvents();
    EXPECT_EQ(link().silentForMs(), 0);
    // Time in which nothing was asked is no silence; the first unanswered send starts it.
    line->clock().advance(500);
    EXPECT_EQ(link().silentForMs(), 0);
    link().maxCycles = 1;
    link().sendsPerCycle = 2;
    EXPECT_EQ(transact("s"), Outcome::GaveUp);
    EXPECT_EQ(line->written.size(), 2u);
    EXPECT_EQ(link().silentForMs(), 40); // two sends of a 20-ms time-out
}

// ---- one command until the checker gives what it asks for -------------------------------------

TEST_F(LinkOverMemory, ACommandIsAskedAgainForADamagedFieldAndGivesUpWithinItsBound) {
    d().GiveUpCycles = 2;
    struct Case {
        const char* name;
        std::vector<Answer> script;
        char expect;
        bool refusedEnds;
        checker::CommandEnd end;
        size_t sends;
    } cases[] = {
        {"damaged field, then a good one",
         {{MemoryLine::frame("v-1E9")}, {MemoryLine::frame("v3600")}},
         'v',
         true,
         checker::CommandEnd::Answered,
         2},
        {"a refused cycle ends it",
         {{kNak}, {kNak}, {kNak}, {kNak}, {kNak}, {kNak}},
         'v',
         true,
         checker::CommandEnd::Refused,
         6},
        {"silent for its cycles", {}, proto::ACK, false, checker::CommandEnd::Silent, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line->written.clear();
        for (const Answer& a : c.script)
            line->script({a});
        EXPECT_EQ(checker::SendUntil(s(), c.expect == 'v' ? "v" : "E", c.expect, c.refusedEnds,
                                     nullptr, 1),
                  c.end);
        EXPECT_EQ(line->written.size(), c.sends);
        if (c.end == checker::CommandEnd::Answered) {
            EXPECT_EQ(d().ReplyBuffer, "v3600");
        }
    }
}

// Three replies with a bad checksum once ended a command within milliseconds, as a silent
// checker ends it after 36 s. Damage, NAKs and silence only make the frame go out again, each
// time once the line has been quiet for 5 ms (the longest reply at 115200 baud); the command
// gives up when no usable reply has come for the time three cycles of six sends take on a silent
// line, at that moment, as silent when nothing at all came back for the last cycle's worth of
// sends. Silence mixed with damage once gave up only when a cycle of six sends ended, up to 48 s.
TEST_F(LinkOverMemory, ACommandGivesUpOnlyWhenNoUsableReplyHasComeForTheSilenceBound) {
    link().replyTimeoutMs = 2000; // the checker's own: the bound is 36 s
    ASSERT_EQ(link().resendQuietMs(), 5);
    const QByteArray block = MemoryLine::frame("R" + QByteArray("0600").repeated(8));
    QByteArray badChecksum = block;
    badChecksum[badChecksum.size() - 2] = '0';
    const QByteArray badField = MemoryLine::frame("R0600-1E5" + QByteArray("0600").repeated(6));
    const QByteArray otherLetter = MemoryLine::frame("Z" + QByteArray("0600").repeated(8));
    using End = checker::CommandEnd;
    // Each case answers send n (from 1) as its function says.
    const struct Case {
        const char* name;
        std::function<Answer(int n)> answer;
        char expect;
        bool refusedEnds;
        End end;
        size_t sends;
        qint64 ms;
    } cases[] = {
        {"a burst of bad checksums, then the block",
         [&](int n) { return Answer{n <= 40 ? badChecksum : block}; }, 'R', false, End::Answered,
         41, 40 * 5},
        // The first cycle's last send waits its whole 2 s for a reply after the NAK; nothing
        // comes, and the later cycles take the checker's NAKs at once.
        {"a burst of NAKs, then the block", [&](int n) { return Answer{n <= 150 ? kNak : block}; },
         'R', false, End::Answered, 151, 150 * 5 + 1995},
        {"a burst of unreadable fields, then the block",
         [&](int n) { return Answer{n <= 30 ? badField : block}; }, 'R', false, End::Answered, 31,
         30 * 5},
        {"damage, then silence just short of the bound",
         [&](int n) { return n <= 20   ? Answer{badChecksum}
                             : n <= 37 ? Answer{}
                                       : Answer{block}; },
         'R', false, End::Answered, 38, 20 * 5 + 17 * 2000},
        {"silent", [](int) { return Answer{}; }, 'R', false, End::Silent, 18, 36000},
        {"damage, then silent for the bound",
         [&](int n) { return n <= 20 ? Answer{badChecksum} : Answer{}; }, 'R', false, End::Silent,
         38, 36000},
        {"a bad checksum every 1.5 s",
         [&](int) {
             return Answer{badChecksum, 1500};
         },
         'R', false, End::Damaged, 24, 36000},
        // Every 1005 ms, but the sixth send waits its whole 2 s: the 35th at 35 165 ms.
        {"a NAK every second",
         [&](int) {
             return Answer{kNak, 1000};
         },
         'R', false, End::Damaged, 35, 36000},
        // Sends 1 to 17 every 1005 ms, damaged replies to 17 080 ms, then ten silent sends from
        // 17 085 ms: the last wait is cut short at the bound (the cycle it is in, at 41 s).
        {"damage for 17 s, then silence",
         [&](int n) {
             return n <= 17 ? Answer{badChecksum, 1000} : Answer{};
         },
         'R', false, End::Silent, 27, 36000},
        {"the reply to another command", [&](int) { return Answer{otherLetter}; }, 'R', false,
         End::Refused, 18, 17 * 5},
        {"a setting refused", [&](int) { return Answer{kNak}; }, proto::ACK, true, End::Refused, 6,
         5 * 5 + 2000},
        {"a setting acknowledged after a burst of bad checksums",
         [&](int n) { return Answer{n <= 40 ? badChecksum : kAck}; }, proto::ACK, true,
         End::Answered, 41, 40 * 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line = &UseMemoryLine(s(), 2000); // a link that owes nothing from the case before
        int sends = 0;
        line->answer = [&](const QByteArray&) { return c.answer(++sends); };
        const qint64 start = line->clock().nowMs();
        EXPECT_EQ(checker::SendUntil(s(), c.expect == 'R' ? "R3010" : "S3", c.expect, c.refusedEnds,
                                     nullptr, c.expect == 'R' ? 8 : 0),
                  c.end);
        EXPECT_EQ(line->written.size(), c.sends);
        EXPECT_EQ(line->clock().nowMs() - start, c.ms);
        line->answer = nullptr;
        // Nothing of this case's answers is left on its way to the next.
        line->clock().advance(5000);
        QCoreApplication::processEvents();
    }
}

// The checker refuses a command when it answered every send it answered with NAK and left no
// more sends unanswered than it refused; no send counted says nothing. Five sends left
// unanswered and then one NAK once ended a command refused ("Refused!", "it answered NAK"), as
// a whole cycle of NAKs does.
TEST_F(LinkOverMemory, ACommandIsRefusedOnlyWhenEveryAnsweredSendWasANakAndFewWentUnanswered) {
    const struct Case {
        const char* name;
        long long sends, refused, unanswered;
        bool isRefused;
    } counts[] = {
        {"no send counted", 0, 0, 0, false},
        {"a NAK to every send", 6, 6, 0, true},
        {"five sends unanswered, then a NAK", 6, 1, 5, false},
        {"five unanswered, then seven NAKs", 12, 7, 5, true},
        {"as many unanswered as refused", 12, 6, 6, true},
        {"a damaged reply among the NAKs", 6, 5, 0, false},
        {"unanswered only", 6, 0, 6, false},
    };
    for (const Case& c : counts) {
        SCOPED_TRACE(c.name);
        link().answers = {c.sends, c.refused, c.unanswered, 0};
        EXPECT_EQ(checker::RefusedTheCommand(s()), c.isRefused);
    }

    // Through a command a refusal ends: five sends unanswered and a NAK end no command; the
    // checker that then takes it has it taken, and one that goes on refusing refuses it.
    using End = checker::CommandEnd;
    const struct Run {
        const char* name;
        std::vector<Answer> script; // past it: NAK
        End end;
        size_t sends;
        const char* refusals;
    } runs[] = {
        {"then acknowledged", {{}, {}, {}, {}, {}, {kNak}, {kAck}}, End::Answered, 7, ""},
        {"then refused",
         {{}, {}, {}, {}, {}},
         End::Refused,
         12,
         "it answered NAK to 7 sends and left 5 unanswered"},
        {"refused every send", {}, End::Refused, 6, "it answered NAK"},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        line = &UseMemoryLine(s());
        for (const Answer& a : r.script)
            line->script({a});
        line->answer = [](const QByteArray&) { return Answer{kNak}; };
        EXPECT_EQ(checker::SendUntil(s(), "O0015", proto::ACK, true), r.end);
        EXPECT_EQ(line->written.size(), r.sends);
        if (r.end == End::Refused) {
            EXPECT_EQ(checker::GaveUpStatus(s(), r.end), "Refused!");
            EXPECT_EQ(checker::CommandFailureDetail(s(), r.end, "O0015"),
                      QStringLiteral("The checker refused the command \"O0015\": ") + r.refusals +
                          u'.');
        }
    }
}

// A damaged reply among NAKs is an answer of no use, not a send left unanswered: NAK, a damaged
// frame and six NAKs are no refusal, and the ACK that follows them is taken.
TEST_F(LinkOverMemory, ADamagedReplyAmongNaksIsNoSendLeftUnanswered) {
    QByteArray damaged = MemoryLine::frame("A");
    damaged[damaged.size() - 2] = damaged[damaged.size() - 2] == '0' ? '1' : '0';
    line->script({{kNak}, {damaged}, {kNak}, {kNak}, {kNak}, {kNak}, {kNak}, {kNak}, {kAck}});
    EXPECT_EQ(checker::SendUntil(s(), "O0015", proto::ACK, true), checker::CommandEnd::Answered);
    EXPECT_EQ(line->written.size(), 9u);
    EXPECT_EQ(d().ReplyBuffer, kAck);
}

// A stray ACK, NAK or ETX just before (or after) every whole, checked reply: 18 sends of a block,
// each answered with a stray ACK and the block, ended the download "Refused!" ("it kept answering
// something else (ACK)"), and a stray NAK before every block gave up after 36 s saying that the
// checker "answered every send with NAK". The block after such a byte is the reply, on the
// eighteenth send as on the first; an ACK alone to a query is the line's, as a NAK alone is, and
// no burst of them ends the command.
TEST_F(LinkOverMemory, AWholeReplyAfterAStrayByteIsTheReply) {
    const QByteArray text = "R" + QByteArray("0600").repeated(8);
    const QByteArray block = MemoryLine::frame(text);
    enum class Way { OnePiece, AtOnce, Before3ms, AfterInOnePiece, AloneFor30Sends };
    const struct Case {
        const char* name;
        Way way;
        size_t sends;
    } ways[] = {
        {"in one piece with the block", Way::OnePiece, 1},
        {"at once before the block", Way::AtOnce, 1},
        {"3 ms before the block", Way::Before3ms, 1},
        {"after the block, in one piece", Way::AfterInOnePiece, 1},
        {"alone for 30 sends, then 3 ms before the block", Way::AloneFor30Sends, 31},
    };
    for (const char stray : {proto::ACK, proto::NAK, proto::ETX}) {
        for (const Case& c : ways) {
            SCOPED_TRACE(std::string(c.name) + ", byte " + std::to_string(int(stray)));
            line = &UseMemoryLine(s(), 2000);
            const QByteArray byte(1, stray);
            int n = 0;
            line->answer = [&](const QByteArray&) {
                ++n;
                switch (c.way) {
                case Way::OnePiece:
                    return Answer{byte + block, 1};
                case Way::AfterInOnePiece:
                    return Answer{block + byte, 1};
                case Way::AtOnce:
                    line->arrive(byte, 1);
                    return Answer{block, 1};
                case Way::Before3ms:
                    line->arrive(byte, 1);
                    return Answer{block, 4};
                case Way::AloneFor30Sends:
                    if (n <= 30)
                        return Answer{byte, 1};
                    line->arrive(byte, 1);
                    return Answer{block, 4};
                }
                return Answer{};
            };
            EXPECT_EQ(checker::SendUntil(s(), "R3005", 'R', false, nullptr, 8),
                      checker::CommandEnd::Answered);
            EXPECT_EQ(line->written.size(), c.sends);
            EXPECT_EQ(d().ReplyBuffer, text);
            line->answer = nullptr;
        }
    }
}

// A checker that NAKs every send just before its 2-s time-out: the NAK that came as the time-out
// ran out (handled in one turn with it) was dropped as if it came after it, and a checker that
// refused every send ended "No reply!", "the line is damaging the replies". A NAK that the system
// held, unread, as the time-out was handled was cleared from the port's input before the frame
// went out again: dropped unread, its send counted as left unanswered. A NAK that comes before the
// next send goes out is that send's answer, however close to the time-out. So too for the marker
// sent before a command whose frame differs from the one last sent: its NAK held by the system at
// its time-out, or handled just after it, was counted as a send left unanswered.
TEST_F(LinkOverMemory, ANakJustBeforeTheTimeOutIsThatSendsAnswer) {
    d().GiveUpCycles = 1; // a bound of 12 s
    const struct Case {
        const char* name;
        int delayMs;
        bool unheard;  // in when the time-out is handled, its own event not yet
        bool inSystem; // held by the system when the time-out is handled, the port not yet told
    } cases[] = {
        {"at 1.95 s", 1950, false, false},
        {"at 1.995 s", 1995, false, false},
        {"as the time-out runs out", 2000, false, false},
        {"as the time-out runs out, in one turn with it", 2000, true, false},
        {"as the time-out runs out, held by the system", 2000, false, true},
    };
    for (const Case& c : cases)
        for (bool marker : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (marker ? ", after a marker" : ""));
            line = &UseMemoryLine(s(), 2000);
            line->answer = [&](const QByteArray&) {
                return Answer{kNak, c.delayMs, 1, 0, c.unheard, c.inSystem};
            };
            if (marker)
                link().paceNextSend(); // what the checker owes is not known: a marker goes first
            EXPECT_EQ(checker::SendUntil(s(), "c", 'c', false), checker::CommandEnd::Damaged);
            if (marker) {
                EXPECT_NE(line->written.front(), proto::FrameCommand("c"));
            }
            EXPECT_GE(link().answers.sends, 5);
            EXPECT_EQ(link().answers.refused, link().answers.sends);
            EXPECT_EQ(link().answers.unanswered, 0);
            EXPECT_EQ(checker::GaveUpStatus(s(), checker::CommandEnd::Damaged), "Refused!");
            EXPECT_TRUE(checker::CommandFailureText(s(), checker::CommandEnd::Damaged, "c")
                            .startsWith("Checker on RS-232 Port 1 refused the command !"));
            line->answer = nullptr;
        }
}

// A stray NAK just before a frame the line damaged, seven times over, then the reply: the
// damaged frame is the send's answer, of no use, and ends its cycle as a damaged reply does; it is
// no refusal. Taken for the NAK before it, six sends of "s" (a command a refusal ends) ended
// refused, though the reply came on the eighth.
TEST_F(LinkOverMemory, AStrayNakBeforeADamagedFrameIsNoRefusal) {
    QByteArray damaged = MemoryLine::frame("s2");
    damaged[damaged.size() - 2] = damaged[damaged.size() - 2] == '0' ? '1' : '0';
    int n = 0;
    line->answer = [&](const QByteArray&) {
        if (++n > 7)
            return Answer{MemoryLine::frame("s2"), 1};
        line->arrive(kNak, 1);
        return Answer{damaged, 4}; // 3 ms after the NAK, within a reply's length (5 ms)
    };
    EXPECT_EQ(checker::SendUntil(s(), "s", 's', true), checker::CommandEnd::Answered);
    EXPECT_EQ(line->written.size(), 8u);
    EXPECT_EQ(d().ReplyBuffer, "s2");
}

// Stray NAKs in the same read as the checker's ACK to a setting, or just before it: Program
// Checker's "S3" ended "Not programmed!" with "The checker refused the command "S3": it answered
// NAK." ("C": "Partly programmed!"; calibration's "New Set": "Refused!"), though the checker held
// every setting, and a remote start or stop was given up as a line damaging the replies. The ACK
// among them is the answer; asked back, the checker says what it holds.
TEST_F(LinkOverMemory, AnAckAmongStrayNaksIsTheSettingsAnswer) {
    const QByteArray fiftyNaks = kNak.repeated(50);
    const struct Way {
        const char* name;
        QByteArray naks;
        int aheadMs; // how long before the ACK; 0: in the same piece
    } ways[] = {
        {"a NAK glued before the ACK", kNak, 0},
        {"a NAK 3 ms before the ACK", kNak, 3},
        {"50 NAKs glued before the ACK", fiftyNaks, 0},
        {"50 NAKs 3 ms before the ACK", fiftyNaks, 3},
    };
    enum class Op { Program, NewSet, RemoteStart, RemoteStop };
    const struct Operation {
        const char* name;
        Op op;
    } operations[] = {
        {"Program Checker", Op::Program},
        {"calibration New Set", Op::NewSet},
        {"Remote Start", Op::RemoteStart},
        {"Remote Stop", Op::RemoteStop},
    };
    for (const Way& w : ways) {
        for (const Operation& o : operations) {
            SCOPED_TRACE(std::string(w.name) + ", " + o.name);
            line = &UseMemoryLine(s(), 2000);
            ts.dialogs->clear();
            // The checker takes every setting, and its ACK comes with the NAKs.
            auto holds = CheckerThatHoldsWhatItIsSent();
            line->answer = [&, holds](const QByteArray& frame) {
                Answer a = holds(frame);
                if (a.bytes != kAck)
                    return a;
                if (w.aheadMs == 0)
                    return Answer{w.naks + kAck, 1};
                line->arrive(w.naks, 1);
                return Answer{kAck, 1 + w.aheadMs};
            };
            switch (o.op) {
            case Op::Program: {
                program::CheckerProgramming p(s());
                QString status;
                p.onProgress = [&](float, const QString& text) { status = text; };
                program::Request r;
                r.sampleTimeIdx = 3;
                r.sampleCountIdx = 2;
                r.mask = QStringLiteral("11110000");
                EXPECT_EQ(p.run(r), program::CheckerProgramming::Result::Done);
                EXPECT_EQ(status, "Tx End!");
                break;
            }
            case Op::NewSet: {
                const auto plans = calib::ChannelPlans(2, 8);
                std::vector<calib::OffsetToSend> offsets(plans.size(), {5, 0.5});
                EXPECT_EQ(calib::WriteOffsets(s(), false, plans, offsets), calib::Outcome::Done);
                EXPECT_EQ(s().Device.SentOffsets[1], 5);
                break;
            }
            case Op::RemoteStart:
            case Op::RemoteStop:
                link().close(); // the remote commands open the port themselves
                EXPECT_EQ(o.op == Op::RemoteStart ? RemoteStart(s()) : RemoteStop(s()),
                          RemoteResult::Done);
                break;
            }
            EXPECT_TRUE(ts.dialogs->messages().empty())
                << ts.dialogs->messages().front().text.toStdString();
            // Each setting went out once: its ACK was taken on the first send.
            for (const QByteArray& f : line->written) {
                const char letter = f.size() > 1 ? f[1] : 0;
                if (letter >= 'A' && letter <= 'Z') {
                    EXPECT_EQ(std::count(line->written.begin(), line->written.end(), f), 1)
                        << f.mid(1, f.size() - 4).constData();
                }
            }
            line->answer = nullptr;
        }
    }
}

// A checker with one run in its memory, as the download reads it: sampling code 2, channel 1 on
// alone, record-length code 5 (64 blocks of a series), its replies `delayMs` after each frame.
std::function<Answer(const QByteArray& frame)> CheckerWithARun(int delayMs) {
    return [delayMs](const QByteArray& frame) {
        const QByteArray text = frame.mid(1, frame.size() - 4);
        const char letter = text.isEmpty() ? 0 : text[0];
        QByteArray reply;
        switch (letter) {
        case 's':
            reply = "s2";
            break;
        case 'c':
            reply = "c10000000";
            break;
        case 't':
            reply = "t5";
            break;
        case 'i':
            reply = "i0250";
            break;
        case 'v':
            reply = "v3700";
            break;
        case 'R': {
            // Another value in every sample of every series.
            const int series = text.mid(1, 1).toInt(), block = text.mid(2).toInt();
            reply = "R";
            for (int k = 0; k < 8; ++k)
                reply += QByteArray::number(600 + series * 100 + (block * 8 + k) % 97)
                             .rightJustified(4, '0');
            break;
        }
        default:
            return Answer{};
        }
        return Answer{MemoryLine::frame(reply), delayMs};
    };
}

// A checker that drops a reply it has not sent yet when a new frame comes, on a line that puts a
// stray NAK 20 ms before its replies: the download ended after 0.3 s with "The checker refused
// the command "s": it answered NAK.", though its reply followed each NAK within the send's wait.
// Each cycle's last send waits its whole reply wait for the reply after the NAK, and the download
// writes the file a clean line writes, whether the NAK comes before every reply or before the
// reply to "s" alone.
TEST_F(LinkOverMemory, AStrayNakBeforeTheReplyEndsNoDownload) {
    const QString folder = ts.dir.path();
    auto download = [&](const QString& name) {
        MemoryDownload m(s());
        return m.run(folder, name);
    };
    auto fileOf = [&](const QString& name) {
        return files::readFile(files::join(folder, name + QStringLiteral(".qpx"))).data;
    };
    line = &UseMemoryLine(s(), 2000);
    line->answer = CheckerWithARun(40);
    ASSERT_EQ(download(QStringLiteral("clean")), MemoryDownload::Result::Done);
    const QByteArray clean = fileOf(QStringLiteral("clean"));
    ASSERT_FALSE(clean.isEmpty());

    for (const bool everyReply : {true, false}) {
        SCOPED_TRACE(everyReply ? "before every reply" : "before the reply to \"s\" alone");
        line = &UseMemoryLine(s(), 2000);
        line->dropsQueuedReplies = true;
        const auto checker = CheckerWithARun(40);
        line->answer = [&, checker](const QByteArray& frame) {
            if (everyReply || frame.mid(1, 1) == "s")
                line->arrive(kNak, 20);
            return checker(frame);
        };
        ts.dialogs->clear();
        EXPECT_EQ(download(QStringLiteral("strays")), MemoryDownload::Result::Done);
        EXPECT_TRUE(ts.dialogs->messages().empty())
            << ts.dialogs->messages().front().text.toStdString();
        EXPECT_EQ(fileOf(QStringLiteral("strays")), clean);
        line->answer = nullptr;
    }
}

} // namespace

// A state given no port to talk through has a link all the same: it opens nothing and says so,
// as for a port with no device behind it.
TEST(LinkWithoutPort, OpensNothingAndSaysThePortHasNoDevice) {
    TestState ts;
    EXPECT_EQ(RemoteStart(ts.s()), RemoteResult::PortOpenError);
    EXPECT_FALSE(DeviceLink(ts.s()).isOpen());
    EXPECT_TRUE(ts.s().Device.PortError);
    ASSERT_EQ(ts.dialogs->messages().size(), 1u);
    EXPECT_EQ(ts.dialogs->messages()[0].text,
              "RS-232 Port 1 Open Error !\n\nCOM1: no such device (no serial device found for this "
              "port).");
}

namespace {

class PacedLink : public LinkOverMemory {
  protected:
    void clearWritten() {
        line->written.clear();
        line->writtenAt.clear();
    }
    static QByteArray payload(const QByteArray& frame) { return frame.mid(1, frame.size() - 4); }
    // The texts of the frames the link wrote, in order.
    std::vector<QByteArray> writtenTexts() const {
        std::vector<QByteArray> out;
        for (const QByteArray& f : line->written)
            out.push_back(payload(f));
        return out;
    }
    // Two commands over the answers of `script` (to the frames written, in order), each taking
    // its own reply: the frames written, and when the last went out after the first.
    struct TwoCommands {
        QByteArray first, firstReply, second, secondReply;
    };
    struct ScriptCase {
        const char* name;
        std::vector<Answer> script;
        std::vector<QByteArray> written;
        qint64 nextSentAt; // when the second command goes out
    };
    void expectEachItsReply(const TwoCommands& t, const std::vector<Answer>& script,
                            const std::vector<QByteArray>& written, qint64 lastSentAt) {
        for (const Answer& a : script)
            line->script({a});
        const qint64 start = line->clock().nowMs();
        EXPECT_EQ(transact(t.first), Outcome::Data);
        EXPECT_EQ(d().ReplyBuffer, payload(t.firstReply));
        EXPECT_EQ(transact(t.second), Outcome::Data);
        EXPECT_EQ(d().ReplyBuffer, payload(t.secondReply));
        EXPECT_EQ(writtenTexts(), written);
        EXPECT_EQ(line->writtenAt.back() - start, lastSentAt);
    }
};

// 13 613 requests in 36 s once answered a line that damaged every reply. A frame is asked for
// again only once the line has been quiet for the time the longest reply takes at the line's
// speed: after the whole of a damaged reply, never into its rest, and after a time-out at once.
TEST_F(PacedLink, AFrameIsAskedAgainOnlyOnceTheLineHasBeenQuiet) {
    link().replyTimeoutMs = 2000;
    const QByteArray s2 = MemoryLine::frame("s2");
    QByteArray badChecksum = s2;
    badChecksum[badChecksum.size() - 2] = '0';
    const struct Case {
        const char* settings;
        int quietMs;
        std::vector<Answer> script;
        std::vector<qint64> sentAt;
    } cases[] = {
        // 45 characters of 11 bits at 115200 baud: 4.3 ms.
        {"115200,n,8,2", 5, {{badChecksum}, {kNak, 3}, {s2}}, {0, 5, 13}},
        // 45 characters of 10 bits at 19200 baud: 23.4 ms.
        {"19200,n,8,1", 24, {{badChecksum}, {kNak}, {s2}}, {0, 24, 48}},
        // The rest of a damaged reply comes 3 ms after its start: the quiet counts from it.
        {"115200,n,8,2", 5, {{"\x02s2", 0}, {s2}}, {0, 2000}},
        {"115200,n,8,2", 5, {{badChecksum, 0, 2, 3}, {s2}}, {0, 8}},
        // After a time-out the line has been quiet for 2 s: no wait.
        {"115200,n,8,2", 5, {{}, {s2}}, {0, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " " + std::to_string(c.sentAt.size()));
        ASSERT_TRUE(link().setSettings(QString::fromLatin1(c.settings)));
        EXPECT_EQ(link().resendQuietMs(), c.quietMs);
        line->clock().advance(5000);
        clearWritten();
        for (const Answer& a : c.script)
            line->script({a});
        const qint64 start = line->clock().nowMs();
        EXPECT_EQ(checker::SendUntil(s(), "s", 's', true), checker::CommandEnd::Answered);
        std::vector<qint64> sentAt;
        for (qint64 t : line->writtenAt)
            sentAt.push_back(t - start);
        EXPECT_EQ(sentAt, c.sentAt);
    }
}

// The checker's replies say nothing of the send they answer, and a block's reply holds no block
// number. A reply that came after its time-out, once the frame had gone out again, was taken for
// the reply, and the checker's answer to the second send then for the next block's; a wait for a
// quiet line before the next command held only for answers no later than that wait. After a
// send that went unanswered, a marker (a query whose reply no block's can be taken for) goes out
// before the next command, sent again as its wait runs out, and every reply before the marker's
// is dropped, however late it comes. A line on which every send is answered in its time sees none.
TEST_F(PacedLink, ALateReplyIsNeverTakenForTheNextCommandsReply) {
    // A reply time-out of 20 ms: "R0001" is sent again at 20 when its first answer is late.
    const QByteArray b1 = MemoryLine::frame("R" + QByteArray("0100").repeated(8)),
                     b2 = MemoryLine::frame("R" + QByteArray("0200").repeated(8)),
                     s2 = MemoryLine::frame("s2");
    const ScriptCase cases[] = {
        {"every send answered in its time", {{b1}, {b2}}, {"R0001", "R0002"}, 0},
        // Each answer 22 ms after the checker got to its frame: the second at 44, after the
        // marker sent at 22, whose answer follows at 45, after its time-out: sent again (as "t")
        // at 42, it is answered at 46, during the wait for "R0002" (and dropped), before "R0002"
        // is.
        {"answered in order, each late",
         {{b1, 22}, {b1, 24}, {s2, 23}, {MemoryLine::frame("t5"), 4}, {b2, 2}},
         {"R0001", "R0001", "s", "t", "R0002"},
         45},
        {"the second answer dropped by the checker",
         {{b1, 22}, {}, {s2}, {b2}},
         {"R0001", "R0001", "s", "R0002"},
         22},
        // The marker's first send never answered: it goes out again, as another query.
        {"the marker sent again",
         {{b1, 22}, {}, {}, {MemoryLine::frame("t5")}, {b2}},
         {"R0001", "R0001", "s", "t", "R0002"},
         42},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        line->clock().advance(5000);
        QCoreApplication::processEvents();
        clearWritten();
        expectEachItsReply({"R0001", b1, "R0002", b2}, c.script, c.written, c.nextSentAt);
    }
}

// The marker is a query whose reply none of those that may still come can be taken for: "s" for
// a block, a poll or a setting (whose ACKs are all alike), "t" when "s" is owed. Each time it goes
// unanswered it is sent as another query (a line may damage the replies to one), and never as one
// whose answer to an earlier marker may still come.
TEST_F(PacedLink, TheMarkerIsAQueryOfAnotherKindThanTheRepliesOwed) {
    const QByteArray b1 = MemoryLine::frame("R" + QByteArray("0100").repeated(8)),
                     s2 = MemoryLine::frame("s2"), t5 = MemoryLine::frame("t5"),
                     v = MemoryLine::frame("v2950");
    const struct Case {
        const char* name;
        std::vector<QByteArray> commands; // the last one "E"
        std::vector<Answer> script;
        std::vector<QByteArray> written;
    } cases[] = {
        {"a block", {"R0001", "E"}, {{}, {b1}, {s2}, {kAck}}, {"R0001", "R0001", "s", "E"}},
        {"a poll",
         {"Q0001", "E"},
         {{}, {MemoryLine::frame("Q02501430")}, {s2}, {kAck}},
         {"Q0001", "Q0001", "s", "E"}},
        {"a setting", {"S3", "E"}, {{}, {kAck}, {s2}, {kAck}}, {"S3", "S3", "s", "E"}},
        {"the sampling code", {"s", "E"}, {{}, {s2}, {t5}, {kAck}}, {"s", "s", "t", "E"}},
        {"a marker unanswered",
         {"R0001", "E"},
         {{}, {b1}, {}, {t5}, {kAck}},
         {"R0001", "R0001", "s", "t", "E"}},
        // The first marker's answer comes during the second's wait: the second's may yet come,
        // so the next marker (after "s" was sent again) is neither "t" nor the "s" owed.
        {"a marker whose answer may still come",
         {"R0001", "s", "E"},
         {{}, {b1}, {s2, 30}, {}, {kNak}, {s2}, {v}, {kAck}},
         {"R0001", "R0001", "s", "t", "s", "s", "v", "E"}},
        // Once the frame the marker cleared the way for has its one clean reply, the second's
        // answer can no longer come (the checker answers in order, or drops what it had not
        // sent): nothing is owed.
        {"a marker's later send overtaken by a clean reply",
         {"R0001", "s", "E"},
         {{}, {b1}, {s2, 30}, {}, {s2}, {kAck}},
         {"R0001", "R0001", "s", "t", "s", "E"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line = &UseMemoryLine(s()); // a link that owes nothing
        for (const Answer& a : c.script)
            line->script({a});
        for (const QByteArray& command : c.commands)
            EXPECT_NE(transact(command), Outcome::GaveUp) << command.data();
        EXPECT_EQ(d().ReplyBuffer, kAck);
        EXPECT_EQ(writtenTexts(), c.written);
    }
}

// A frame sent again needs no wait for late replies: they answer the same question.
TEST_F(PacedLink, TheSameFrameSentAgainGoesOutAtOnce) {
    const QByteArray s2 = MemoryLine::frame("s2");
    line->script({{}, {s2}, {s2}});
    EXPECT_EQ(transact("s"), Outcome::Data);
    const qint64 took = line->clock().nowMs();
    EXPECT_EQ(transact("s"), Outcome::Data);
    ASSERT_EQ(line->writtenAt.size(), 3u);
    EXPECT_EQ(line->writtenAt.back(), took);
}

// The marker is the next command's: it counts against the command's bound (which counts from
// the last usable reply, the command's call), and a stop request during its wait is honoured.
TEST_F(PacedLink, TheMarkerCountsAgainstTheNextCommandsBoundAndCanBeStopped) {
    const QByteArray s2 = MemoryLine::frame("s2");
    line->script({{}, {s2}});
    EXPECT_EQ(transact("s"), Outcome::Data);
    checker::Patience once;
    once.cycles = 1;
    once.sendsPerCycle = 1;
    const qint64 start = line->clock().nowMs();
    // The marker ("t") goes unanswered: the command is given up at its bound, never sent.
    EXPECT_EQ(checker::SendUntil(s(), "E", proto::ACK, false, nullptr, 0, once),
              checker::CommandEnd::Silent);
    EXPECT_EQ(line->clock().nowMs() - start, 20);
    EXPECT_EQ(line->written.back(), proto::FrameCommand("t"));

    // Sent again, as another query, and stopped during its wait.
    line->clock().at(10, [this] { link().requestStop(); });
    EXPECT_EQ(transact("E"), Outcome::Aborted);
    EXPECT_TRUE(d().LinkAborted);
    EXPECT_FALSE(line->isOpen());
    EXPECT_EQ(line->written.back(), proto::FrameCommand("v"));
    EXPECT_TRUE(ts.dialogs->asked().empty());
}

// A marker sent again after a line that carried noise goes out once the line is quiet, so its
// sends drift from the reply time-out's steps, and the last may go out less than a time-out before
// the command's bound: its wait ends at the bound, never up to a time-out after it.
TEST_F(PacedLink, AMarkersWaitEndsAtTheCommandsBound) {
    link().replyTimeoutMs = 2000; // the checker's own: the bound is 36 s
    line->script({{kNak}, {MemoryLine::frame("s2")}});
    EXPECT_EQ(transact("s"), Outcome::Data); // a NAK, then the reply: a marker before "E"
    // Each marker answered by a noise byte 1999 ms after it: the next goes out 5 ms after that
    // byte, one every 2004 ms, the 18th at 34 068 ms.
    line->answer = [](const QByteArray&) { return Answer{"\x7f", 1999}; };
    clearWritten();
    const qint64 start = line->clock().nowMs();
    EXPECT_EQ(checker::SendUntil(s(), "E", proto::ACK, false), checker::CommandEnd::Damaged);
    EXPECT_EQ(line->clock().nowMs() - start, 36000);
    ASSERT_EQ(line->writtenAt.size(), 18u); // markers only: the command never went out
    EXPECT_EQ(line->writtenAt.back() - start, 17 * 2004);
    for (const QByteArray& f : line->written)
        EXPECT_NE(f, proto::FrameCommand("E"));
}

// The time a command tells it has waited for the checker counts from its call, as its bound does:
// the marker before it is its own wait. A wait the link kept outside the bound once made the
// first tell a figure of days.
TEST_F(PacedLink, TheWaitACommandTellsCountsFromItsCallMarkerIncluded) {
    link().replyTimeoutMs = 2000;
    const QByteArray s2 = MemoryLine::frame("s2");
    line->script({{}, {s2}, {MemoryLine::frame("t5"), 1500}, {kAck, 1000}});
    EXPECT_EQ(transact("s"), Outcome::Data);
    std::vector<long long> told;
    link().onWaiting = [&told](long long waitedMs) { told.push_back(waitedMs); };
    const qint64 start = line->clock().nowMs();
    EXPECT_EQ(checker::SendUntil(s(), "E", proto::ACK, false), checker::CommandEnd::Answered);
    link().onWaiting = nullptr;
    // The marker went out at once and was answered 1.5 s later, "E" then 1 s after it.
    ASSERT_EQ(line->writtenAt.size(), 4u);
    EXPECT_EQ(line->writtenAt[2] - start, 0);
    EXPECT_EQ(line->writtenAt[3] - start, 1500);
    EXPECT_EQ(line->clock().nowMs() - start, 2500);
    EXPECT_EQ(told, (std::vector<long long>{1000, 2000, 0}));
}

// A checker that refuses every send (a NAK 2 ms after each) once had its last refusal taken for
// silence when that NAK and the command's bound were handled in one turn: the NAK was dropped as
// if it had come after the bound, and the give-up read "No reply!" with "the line is damaging the
// replies". A reply already in when the bound is looked at is the send's answer.
TEST_F(PacedLink, AReplyInWhenTheBoundIsLookedAtIsTheSendsAnswer) {
    link().replyTimeoutMs = 2000;
    link().stopPollMs = 1000000; // nothing but the bound ends the last wait
    d().GiveUpCycles = 1;        // a bound of 12 s
    const qint64 bound = line->clock().nowMs() + 12000;
    // A send every 7 ms (the NAK at 2, the line quiet for 5 more), but the first cycle's sixth,
    // which waits its whole 2 s for a reply after the NAK: the last at 11 996 ms, whose NAK comes
    // as the bound does, its event not yet handled.
    line->answer = [&](const QByteArray&) {
        const qint64 now = line->clock().nowMs();
        return now + 7 > bound ? Answer{kNak, int(bound - now), 1, 0, true} : Answer{kNak, 2};
    };
    EXPECT_EQ(checker::SendUntil(s(), "c", 'c', false), checker::CommandEnd::Damaged);
    EXPECT_EQ(line->clock().nowMs(), bound);
    EXPECT_EQ(line->writtenAt.back(), bound - 4);
    EXPECT_EQ(link().answers.sends, qint64(line->written.size()));
    EXPECT_EQ(link().answers.refused, link().answers.sends);
    EXPECT_EQ(checker::GaveUpStatus(s(), checker::CommandEnd::Damaged), "Refused!");
}

// A checker that records a run is sent polls and "E" alone: it may answer nothing else. A poll
// whose answer to an earlier send may still come once had the link's marker ("s") sent to such
// a checker before the next poll. Instead the next poll waits until every send of the poll owed
// has been answered, or its last send is older than the longest delay seen and a reply time-out,
// and the line has been quiet for the longest time between two sends of the poll owed and a
// reply's length more (5 ms at 115200 baud), dropping what comes: the late answers to the earlier
// sends of a poll are never taken for the next poll's.
TEST_F(PacedLink, WhileTheCheckerRecordsTheNextPollWaitsForAQuietLineNotAMarker) {
    const QByteArray q1 = MemoryLine::frame("Q0250143010001000"),
                     q2 = MemoryLine::frame("Q0250143020002000");
    const ScriptCase cases[] = {
        {"every send answered in its time", {{q1}, {q2}}, {"Q0001", "Q0002"}, 0},
        // Each answer 22 ms after its poll: the second at 42, 20 ms after the first, as the polls
        // went out; the line is quiet for 25 ms from it.
        {"answered in order, each late",
         {{q1, 22}, {q1, 22}, {q2}},
         {"Q0001", "Q0001", "Q0002"},
         67},
        // One answer to two sends: the second may yet come, up to the delay seen (22 ms) and a
        // whole reply time-out after the last send, at 20, and from a checker that takes a frame
        // at a time, as long after the first answer as that took (22 ms) and a time-out.
        {"the second answer dropped by the checker",
         {{q1, 22}, {}, {q2}},
         {"Q0001", "Q0001", "Q0002"},
         64},
        // "Not yet" twice (a send every 6 ms), then the sample at 13.
        {"NAK until sampled",
         {{kNak, 1}, {kNak, 1}, {q1, 1}, {q2}},
         {"Q0001", "Q0001", "Q0001", "Q0002"},
         24},
        // Both answers held until the sample is taken, at 30.
        {"held, then all at once", {{q1, 30}, {q1, 10}, {q2}}, {"Q0001", "Q0001", "Q0002"}, 55},
        // Sent at 0, at its time-out (20) and twice more after a NAK each (26, 32): the gaps are
        // uneven. Each answer comes 7 ms after its send, the first and last 21 ms (the first's a
        // NAK just past the time-out): the last at 53, then quiet for the longest gap (20) and
        // a reply's length more. Sized by the last gap (6), the quiet would have ended at 64.
        {"a time-out, then two NAK-paced resends",
         {{kNak, 21}, {kNak, 7}, {q1, 7}, {q1, 21}, {q2}},
         {"Q0001", "Q0001", "Q0001", "Q0001", "Q0002"},
         78},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        line = &UseMemoryLine(s()); // a link that owes nothing
        link().checkerRecording = true;
        link().maxCycles = 2; // a fault fails here rather than asking for ever
        expectEachItsReply({"Q0001", q1, "Q0002", q2}, c.script, c.written, c.nextSentAt);
    }
}

// A line whose noise never stops would hold the next poll for ever: the wait for a quiet line
// gives up a reply time-out after the quiet it wanted, as a poll left unanswered, so that the run
// sees its Stop and its silence bounds.
TEST_F(PacedLink, WhileTheCheckerRecordsNoiseWithoutEndCostsThePollOneTimeOut) {
    link().checkerRecording = true;
    line->script({{kNak}, {MemoryLine::frame("Q0250143010001000")}});
    EXPECT_EQ(transact("Q0001"), Outcome::Data); // sent at 0 and 5: 10 ms of quiet wanted
    const qint64 start = line->clock().nowMs();
    for (int k = 1; k <= 50; ++k)
        line->arrive("\x7f", 4 * k);
    link().maxCycles = 1;
    link().sendsPerCycle = 1;
    EXPECT_EQ(transact("Q0002"), Outcome::GaveUp);
    EXPECT_EQ(line->clock().nowMs() - start, 30);
    EXPECT_EQ(line->written.size(), 2u);
}

// "E" at a run's end follows a poll whose answers the link settles by a quiet line. On a line
// whose noise leaves it quiet for a little less than that wants, for longer than one wait gives
// it, "E" is not given up after the first wait: each wait that the noise overran counts as a send
// left unanswered and the next begins, until the command's bound, so the checker is told to stop
// once the noise does.
TEST_F(PacedLink, WhileTheCheckerRecordsNoiseThatNeverQuiteStopsHoldsEOnlyUntilItStops) {
    link().replyTimeoutMs = 2000;
    link().checkerRecording = true;
    line->script({{}, {MemoryLine::frame("Q0250143010001000")}});
    ASSERT_EQ(transact("Q0001"), Outcome::Data); // sent at 0 and 2000: 2005 ms of quiet wanted
    const qint64 start = line->clock().nowMs();
    // Noise every 2 s for 15 s: never quiet for 2005 ms.
    for (int k = 1; k <= 7; ++k)
        line->arrive("\x7f", 2000 * k);
    line->script({{kAck}});
    EXPECT_EQ(checker::SendUntil(s(), "E", proto::ACK, false), checker::CommandEnd::Answered);
    ASSERT_EQ(line->written.size(), 3u);
    EXPECT_EQ(line->written.back(), proto::FrameCommand("E"));
    EXPECT_GE(line->writtenAt.back() - start, 14000 + 2005);
    EXPECT_LT(line->writtenAt.back() - start, 36000);
}

// A marker whose later send may still be answered leaves its letter owed, and a reply of that
// letter that comes before the next frame's is dropped. A command that asks that very query
// takes it all the same: either reply answers it. Dropped, the command's own reply cost a
// time-out, and on a line that loses replies a cycle.
TEST_F(PacedLink, AReplyOfTheCommandsOwnLetterIsTakenThoughAMarkerOfItMayStillBeAnswered) {
    link().maxCycles = 1;
    // "R0001" answered on its second send: a marker before "t". The marker "s" is answered late,
    // during the wait for the marker sent again as "t", whose own answer may still come.
    line->script({{},
                  {MemoryLine::frame("R" + QByteArray("0100").repeated(8))},
                  {MemoryLine::frame("s2"), 30},
                  {},
                  {MemoryLine::frame("t5")}});
    EXPECT_EQ(transact("R0001"), Outcome::Data);
    EXPECT_EQ(transact("t"), Outcome::Data);
    EXPECT_EQ(d().ReplyBuffer, "t5");
    EXPECT_EQ(writtenTexts(), (std::vector<QByteArray>{"R0001", "R0001", "s", "t", "t"}));
}

// The sends of a marker that goes before a command count as the command's, by what came in their
// waits: a NAK alone is a refusal, a NAK with noise an answer of no use, nothing for the whole
// time-out a send left unanswered. So a give-up after markers that met noise and NAKs, or after
// one NAK and silence, never says that the checker refused the command.
TEST_F(PacedLink, AMarkersSendsCountAsTheCommandsByWhatCameInTheirWaits) {
    using End = checker::CommandEnd;
    const struct Case {
        const char* name;
        std::function<Answer(int n)> answer; // to marker send n (from 1)
        long long refused, unanswered;
    } cases[] = {
        {"noise, then a NAK, in each wait",
         [](int) {
             return Answer{"\x7f" + kNak, 1, 2, 2};
         },
         0, 0},
        {"a NAK, then silence",
         [](int n) {
             return n == 1 ? Answer{kNak, 1} : Answer{};
         },
         1, 5},
        // In one read: an answer of no use, no refusal.
        {"noise and a NAK in one piece",
         [](int) {
             return Answer{"\x7f" + kNak, 1};
         },
         0, 0},
        {"a NAK and noise in one piece",
         [](int) {
             return Answer{kNak + "\x7f", 1};
         },
         0, 0},
    };
    d().GiveUpCycles = 1; // a bound of six 20-ms waits
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line = &UseMemoryLine(s());
        line->script({{kNak}, {MemoryLine::frame("s2")}});
        ASSERT_EQ(transact("s"), Outcome::Data); // a NAK, then the reply: a marker before "E"
        int n = 0;
        line->answer = [&](const QByteArray&) { return c.answer(++n); };
        EXPECT_EQ(checker::SendUntil(s(), "E", proto::ACK, false), End::Damaged);
        EXPECT_EQ(n, 6); // markers only: the command never went out
        EXPECT_EQ(link().answers.sends, 6);
        EXPECT_EQ(link().answers.refused, c.refused);
        EXPECT_EQ(link().answers.unanswered, c.unanswered);
        EXPECT_EQ(checker::GaveUpStatus(s(), End::Damaged), "No reply!");
    }
}

} // namespace
