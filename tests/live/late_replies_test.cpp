// Whole live runs against a recording checker on a line in memory whose replies come late, with
// jitter, or after a stray byte: every sample the run saves is the checker's value for its index,
// compared index by index with what the checker holds. The checker here is the test's own: it
// samples index i at i sampling intervals after its "B", answers the frames it gets in order
// (each as late as the case says, never before the one before it), and while it records answers
// polls and "E" alone.

#include "board_run_setup.h"
#include "device/serial_link.h"
#include "device/serial_protocol.h"
#include "live/live_decode.h"
#include "live/live_run.h"
#include "model/app_state.h"
#include "model/profile_store.h"
#include "support/memory_line.h"
#include "support/recording_live_view.h"
#include "support/test_state.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>

namespace {

using Answer = MemoryLine::Answer;

const QByteArray kAck(1, proto::ACK), kNak(1, proto::NAK);

// Delays that look random but are the same on every run.
class Jitter {
  public:
    explicit Jitter(uint32_t seed) : x_(seed) {}
    // A whole number from `low` to `high`.
    int between(int low, int high) {
        x_ = x_ * 1664525u + 1013904223u;
        return low + int((x_ >> 8) % uint32_t(high - low + 1));
    }

  private:
    uint32_t x_;
};

// What the checker does with a poll for an index it has not sampled yet.
enum class NotYet { Hold, Nak, Silent };

struct CheckerScript {
    int sampleCode = 4;  // 2 s
    int length = 12;     // indexes sampled before the checker's record ends ("E" past them)
    int coldIndexes = 2; // the first indexes read below the start temperature
    NotYet notYet = NotYet::Hold;
    bool naksOthers = true; // a command other than a poll or "E" while it records: NAK, or nothing
    // Milliseconds from the checker getting to a poll of `index` to its answer, the `answer`-th
    // (from 0) it gives to a poll of that index.
    std::function<int(int index, int answer)> delayMs = [](int, int) { return 0; };
    // The checker gets to a frame once it has answered the one before (it takes a frame at a
    // time), rather than at the frame's arrival.
    bool oneAtATime = false;
    // A stray byte (ACK, NAK or ETX) this long before every answer to a poll; 0: none.
    char stray = 0;
    int strayBeforeMs = 0;
    bool strayInOnePiece = false; // the stray byte and the answer in one piece
    // Line noise: one ACK or NAK alone, this long after the checker got the first poll of an
    // index (whatever it then does with the poll).
    char noise = 0;
    int noiseIndex = -1;
    int noiseAfterMs = 0;
    // Stray NAKs with the checker's ACK to "B" and "E": in the same piece (naksAheadMs 0), or
    // this long before it.
    QByteArray naksBeforeAck;
    int naksAheadMs = 0;
    // The user presses Stop when the checker first gets the poll of this index (-1: never), or
    // at this time from the run's start (-1: never).
    int stopOnPoll = -1;
    qint64 stopAtMs = -1;
    // From this index on (-1: none) the answers carry an internal temperature of 0, which makes
    // them no sample.
    int unusableFrom = -1;
};

// Raw reading of channel 1..6 at `index`: below the start temperature for the cold indexes, and
// then another value at every index and on every channel.
int rawAt(const CheckerScript& c, int index, int channel) {
    return index < c.coldIndexes ? 600 : 800 + 7 * index + channel;
}

QByteArray pollReply(const CheckerScript& c, int index) {
    QByteArray r = c.unusableFrom >= 0 && index >= c.unusableFrom ? "Q00001430" : "Q02501430";
    for (int ch = 1; ch <= 6; ++ch)
        r += QByteArray::number(rawAt(c, index, ch)).rightJustified(4, '0');
    return r + "01000100";
}

struct RunOutcome {
    std::vector<QByteArray> written;           // the texts of the frames the program sent
    std::map<int, std::vector<int16_t>> saved; // channel 1..6: samples 1.. as saved
    LiveEnding ending = LiveEnding::None;
    std::vector<QString> messages;
    int stops = 0;            // "E" the checker took
    int pollsAnsweredEnd = 0; // polls the checker answered with its end
    qint64 tookMs = 0;        // from Start to the run's end
    // The checker's own account of a run the user stopped: the indexes it had sampled by the
    // Stop (from its "B"), when its last answer to a poll reached the line, and when the first
    // "E" went out.
    int sampledByStop = 0;
    qint64 lastPollAnswerAt = -1;
    qint64 firstStopAt = -1;
    int lastPollIndex = -1; // of the last poll the program sent
    int unreadSaid = 0;     // what the run says it left unread
    QString saveSaid;       // what Save after the run said, when `save` was asked for
};

RunOutcome Record(const CheckerScript& c, bool save = false) {
    TestState ts;
    AppState& s = ts.s();
    MemoryLine& line = UseMemoryLine(s, 2000);
    ManualClock& clock = line.clock();
    // No stop request comes: the waits need not look for one every 2 ms.
    s.Device.Link->stopPollMs = 1000;
    SetUpBoardRun(s);
    s.Options.TavoModel = 0;
    for (int l = 1; l <= 10; ++l)
        s.Options.CurveShow(1, l) = -1;
    RecordingLiveView view;
    view.folderPath = QDir::toNativeSeparators(ts.dir.path());
    view.fileName = QStringLiteral("BOARD7.qpx");
    view.runTime = QStringLiteral("100000"); // the checker's record ends the run

    RunOutcome out;
    const int intervalMs = int(s.SampleTimeValue[c.sampleCode + 1] * 1000);
    bool running = false;
    qint64 startedAt = 0, lastOut = -1;
    std::map<int, int> answered;
    line.answer = [&](const QByteArray& frame) -> Answer {
        const QByteArray text = frame.mid(1, frame.size() - 4);
        const char letter = text.isEmpty() ? 0 : text[0];
        const qint64 now = clock.nowMs();
        // In order: never before the answer to the frame before.
        auto at = [&](qint64 ready) {
            lastOut = std::max(ready, lastOut + 1);
            return int(lastOut - now);
        };
        auto ack = [&] {
            if (c.naksBeforeAck.isEmpty())
                return Answer{kAck, at(now)};
            if (c.naksAheadMs == 0)
                return Answer{c.naksBeforeAck + kAck, at(now)};
            const int delay = at(now + c.naksAheadMs);
            line.arrive(c.naksBeforeAck, delay - c.naksAheadMs);
            return Answer{kAck, delay};
        };
        if (letter == 'E') {
            running = false;
            if (out.stops++ == 0)
                out.firstStopAt = now;
            return ack();
        }
        if (letter != 'Q') {
            if (running)
                return c.naksOthers ? Answer{kNak, at(now)} : Answer{};
            switch (letter) {
            case 'v':
                return {MemoryLine::frame("v3600"), at(now)};
            case 'c':
                return {MemoryLine::frame("c11111111"), at(now)};
            case 's':
                return {MemoryLine::frame("s" + QByteArray::number(c.sampleCode)), at(now)};
            case 't':
                return {MemoryLine::frame("t5"), at(now)};
            case 'B':
                running = true;
                startedAt = now;
                return ack();
            default:
                return {};
            }
        }
        const int index = text.mid(1).toInt();
        out.lastPollIndex = index;
        if (index == c.stopOnPoll && answered[index] == 0)
            live::RequestStop(s, view);
        if (!running || index >= c.length) {
            ++out.pollsAnsweredEnd;
            return {MemoryLine::frame("E"), at(now)};
        }
        const qint64 sampledAt = startedAt + qint64(index) * intervalMs;
        QByteArray reply;
        qint64 ready = now;
        if (now < sampledAt && c.notYet == NotYet::Silent)
            return {};
        if (now < sampledAt && c.notYet == NotYet::Nak) {
            reply = kNak;
        } else {
            reply = MemoryLine::frame(pollReply(c, index));
            ready = std::max(now, sampledAt);
        }
        if (index == c.noiseIndex && answered[index] == 0 && c.noise != 0)
            line.arrive(QByteArray(1, c.noise), c.noiseAfterMs);
        if (c.oneAtATime)
            ready = std::max(ready, lastOut);
        const int delay = at(ready + c.delayMs(index, answered[index]++));
        out.lastPollAnswerAt = now + delay;
        if (c.stray == 0)
            return {reply, delay};
        if (c.strayInOnePiece)
            return {QByteArray(1, c.stray) + reply, delay};
        line.arrive(QByteArray(1, c.stray), std::max(0, delay - c.strayBeforeMs));
        return {reply, delay};
    };

    line.close(); // the run opens the port itself
    const qint64 start = clock.nowMs();
    if (c.stopAtMs >= 0)
        clock.at(c.stopAtMs, [&] { live::RequestStop(s, view); });
    EXPECT_EQ(live::StartLiveRun(s, view), live::StartResult::Started);
    bool ended = false;
    for (int step = 0; step < 20000 && !ended; ++step) {
        ended = live::PollLiveSample(s, view) == live::StepResult::Ended;
        if (!ended)
            clock.advance(s.Live.LoopIntervalMs);
    }
    EXPECT_TRUE(ended);
    out.tookMs = clock.nowMs() - start;
    out.ending = s.Live.Ending;
    out.unreadSaid = s.Live.UnreadSamples;
    if (s.Live.StopPressedAtMs >= 0)
        out.sampledByStop = int((s.Live.StopPressedAtMs - startedAt) / intervalMs) + 1;
    for (const QByteArray& f : line.written)
        out.written.push_back(f.mid(1, f.size() - 4));
    for (const dlg::Message& m : ts.dialogs->messages())
        out.messages.push_back(m.text);
    if (save) {
        ts.dialogs->clear();
        live::SaveLiveRun(s, view);
        const auto m = ts.dialogs->messages();
        if (!m.empty())
            out.saveSaid = m.back().text;
    }
    for (int ch = 1; ch <= 6; ++ch)
        for (int n = 1; n <= SamplesPerChannel; ++n) {
            const int16_t v = s.Store.at(SlotMain, ch).Samples[n];
            if (v == SampleNone)
                break;
            out.saved[ch].push_back(v);
        }
    return out;
}

// Values compared by ExpectEachIndexItsOwnValue, for the sweep's count.
int valuesCompared = 0;

// Every sample saved is the checker's own for its index, from the first index read above the
// start temperature to the last of the checker's record, and nothing else; between "B" and "E"
// the program sent polls alone, and the checker took its "E".
void ExpectEachIndexItsOwnValue(const CheckerScript& c, const RunOutcome& r) {
    EXPECT_EQ(r.ending, LiveEnding::CheckerEnded);
    EXPECT_TRUE(r.messages.empty()) << r.messages.front().toStdString();
    EXPECT_EQ(r.stops, 1);
    const int samples = c.length - c.coldIndexes;
    for (int ch = 1; ch <= 6; ++ch) {
        SCOPED_TRACE("channel " + std::to_string(ch));
        const auto it = r.saved.find(ch);
        const std::vector<int16_t> saved =
            it == r.saved.end() ? std::vector<int16_t>{} : it->second;
        EXPECT_EQ(int(saved.size()), samples); // none missing, none added after the checker's end
        for (int n = 1; n <= int(saved.size()) && n <= samples; ++n) {
            const int index = c.coldIndexes + n - 1;
            EXPECT_EQ(saved[size_t(n - 1)],
                      *live::LiveTemperature(int16_t(rawAt(c, index, ch)), false, 1430))
                << "sample " << n << " (index " << index << ")";
            ++valuesCompared;
        }
    }
    const auto b = std::find(r.written.begin(), r.written.end(), QByteArray("B"));
    ASSERT_NE(b, r.written.end());
    const auto e = std::find(b, r.written.end(), QByteArray("E"));
    ASSERT_NE(e, r.written.end());
    for (auto f = b + 1; f != e; ++f)
        EXPECT_EQ(f->left(1), "Q") << f->data();
}

struct ModeCase {
    const char* name;
    NotYet notYet;
    bool naksOthers;
};
const ModeCase kModes[] = {
    {"held until sampled", NotYet::Hold, true},
    {"NAK until sampled", NotYet::Nak, true},
    {"silent until sampled, NAK to the rest", NotYet::Silent, true},
    {"silent until sampled and to the rest", NotYet::Silent, false},
};

// A checker in the way `m` says, sampling every second for `length` indexes, whose answers come
// as `delayMs` says.
CheckerScript OneSecondChecker(const ModeCase& m, int length,
                               std::function<int(int index, int answer)> delayMs) {
    CheckerScript c;
    c.sampleCode = 3; // 1 s
    c.length = length;
    c.notYet = m.notYet;
    c.naksOthers = m.naksOthers;
    c.delayMs = std::move(delayMs);
    return c;
}

// A checker answering every poll 2.1 s after it came, just past the 2-s reply time-out, saw each
// poll sent twice and the second answer, a few tens of milliseconds later than the first's delay,
// taken for the next index's: recording began an index late, whole runs were saved shifted by an
// index to their end, and a sample was added after the checker's end. The next index goes out
// only once no send of the poll before may still be answered: every send answered, or the last
// one older than the longest delay seen and a whole reply time-out.
TEST(LiveRunLateReplies, RepliesLaterThanTheTimeOutWithJitterAreEachStoredForTheirOwnIndex) {
    for (const ModeCase& m : kModes) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(m.name) + ", seed " + std::to_string(seed));
            auto jitter = std::make_shared<Jitter>(seed);
            auto first = std::make_shared<std::map<int, int>>();
            CheckerScript c;
            c.notYet = m.notYet;
            c.naksOthers = m.naksOthers;
            // 2.1 s, +-100 ms; a later answer to a poll of the same index up to a whole reply
            // time-out later than its first.
            c.delayMs = [jitter, first](int index, int answer) {
                if (answer == 0)
                    return (*first)[index] = 2100 + jitter->between(-100, 100);
                return (*first)[index] + jitter->between(0, 1990);
            };
            ExpectEachIndexItsOwnValue(c, Record(c));
        }
    }
}

// Indexes 10 to 19 of a run sampled every second answered 2.1 s late, the rest at once: samples
// held the index before's values, one index went missing, and the run stayed shifted to its end.
TEST(LiveRunLateReplies, ABlockOfLateIndexesLeavesEveryIndexItsOwnValue) {
    for (const ModeCase& m : kModes) {
        for (uint32_t seed : {4u, 5u}) {
            SCOPED_TRACE(std::string(m.name) + ", seed " + std::to_string(seed));
            auto jitter = std::make_shared<Jitter>(seed);
            CheckerScript c;
            c.sampleCode = 3; // 1 s
            c.length = 30;
            c.notYet = m.notYet;
            c.naksOthers = m.naksOthers;
            c.delayMs = [jitter](int index, int) {
                return index >= 10 && index < 20 ? 2100 + jitter->between(-100, 100)
                                                 : jitter->between(0, 30);
            };
            ExpectEachIndexItsOwnValue(c, Record(c));
        }
    }
}

// A stray NAK, ACK or ETX just before every reply to a poll (at once, or 20 ms before it) at
// 0.1-s sampling: the run sent hundreds of polls for index 0, then ended with "The checker answers
// but has sent no readable sample for 30 s" and nothing recorded, though a whole, valid reply
// answered every poll. The reply after such a byte is the poll's, as it is a block's.
TEST(LiveRunLateReplies, AStrayByteBeforeEveryReplyCostsNoSample) {
    struct Case {
        const char* name;
        char stray;
        int beforeMs;
        bool onePiece;
    } cases[] = {
        {"NAK at once", proto::NAK, 0, false},
        {"ACK at once", proto::ACK, 0, false},
        {"ETX at once", proto::ETX, 0, false},
        {"NAK 20 ms before", proto::NAK, 20, false},
        {"ACK 20 ms before", proto::ACK, 20, false},
        {"ETX 20 ms before", proto::ETX, 20, false},
        {"NAK in the same piece", proto::NAK, 0, true},
        {"ACK in the same piece", proto::ACK, 0, true},
    };
    for (const ModeCase& m : kModes) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(m.name) + ", " + k.name);
            CheckerScript c;
            c.sampleCode = 0; // 0.1 s
            c.length = 40;
            c.notYet = m.notYet;
            c.naksOthers = m.naksOthers;
            c.delayMs = [](int, int) { return 25; };
            c.stray = k.stray;
            c.strayBeforeMs = k.beforeMs;
            c.strayInOnePiece = k.onePiece;
            ExpectEachIndexItsOwnValue(c, Record(c));
        }
    }
}

// Every answer 2.1 s after the checker got to the poll (a poll sent again at the time-out it gets
// to once it has answered the first, 0.1 s later), with a stray ACK or NAK just before it: counted
// as a reply of its own, the byte let the next index go out while the poll's second answer was
// still owed, and that answer was taken for the next index's: the run shifted. A byte that a
// frame follows within a reply's length is a stray byte before that frame, no reply of its own.
TEST(LiveRunLateReplies, AStrayByteJustBeforeALateReplyIsNoReplyOfItsOwn) {
    const struct Case {
        const char* name;
        char stray;
        bool onePiece;
    } cases[] = {
        {"NAK at once", proto::NAK, false},
        {"ACK at once", proto::ACK, false},
        {"NAK in the same piece", proto::NAK, true},
        {"ACK in the same piece", proto::ACK, true},
    };
    for (const ModeCase& m : kModes) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(m.name) + ", " + k.name);
            CheckerScript c =
                OneSecondChecker(m, 14, [](int, int answer) { return answer == 0 ? 2100 : 2200; });
            c.stray = k.stray;
            c.strayInOnePiece = k.onePiece;
            ExpectEachIndexItsOwnValue(c, Record(c));
        }
    }
}

// A sweep of how late the checker answers and how much its delays vary, in every way of
// answering a poll too early: each value saved is its index's. What the waits cost is time alone
// (the checker keeps recording while the program catches up); the sweep says how much.
TEST(LiveRunLateReplies, ASweepOfDelaysAndJitterSavesNoWrongValue) {
    const int delays[] = {500, 1990, 2000, 2010, 2100, 2500, 3900, 4100, 6500};
    // +- on every answer, and up to as much again on a later answer to a poll of the same index
    const int spreads[] = {0, 100, 1000, 1990};
    int runs = 0;
    valuesCompared = 0;
    double slowest = 0;
    for (const ModeCase& m : kModes)
        for (int delay : delays)
            for (int spread : spreads) {
                SCOPED_TRACE(std::string(m.name) + ", " + std::to_string(delay) + " ms +- " +
                             std::to_string(spread));
                auto jitter = std::make_shared<Jitter>(uint32_t(delay * 7 + spread));
                auto first = std::make_shared<std::map<int, int>>();
                CheckerScript c;
                c.sampleCode = 3; // 1 s
                c.length = 14;
                c.notYet = m.notYet;
                c.naksOthers = m.naksOthers;
                c.delayMs = [=](int index, int answer) {
                    if (answer == 0)
                        return (*first)[index] =
                                   std::max(0, delay + jitter->between(-spread, spread));
                    return (*first)[index] + jitter->between(0, spread);
                };
                const RunOutcome r = Record(c);
                ExpectEachIndexItsOwnValue(c, r);
                ++runs;
                // The checker's record: 14 samples a second apart.
                slowest = std::max(slowest, double(r.tookMs) / (c.length * 1000.0));
            }
    std::cout << "[ sweep    ] " << runs << " runs, " << valuesCompared
              << " values compared; the slowest took " << slowest
              << " times the checker's record\n";
}

// A checker that takes a frame at a time, 4.1 or 5 s each (over twice the 2-s reply time-out):
// each poll went out again at every time-out, the checker's answers to a poll's sends came ever
// later after them, the last of them later than the longest delay seen and a time-out, and was
// taken for the next index's sample: the run was saved shifted by an index. The checker's answers
// to a poll's sends come one after another, no further apart than the longest gap seen between
// them (or from the first send to its answer) and a time-out of jitter; the next index waits
// for them.
TEST(LiveRunLateReplies, ACheckerThatTakesAFrameAtATimeOverTwoTimeOutsLeavesEveryIndexItsOwnValue) {
    for (const ModeCase& m : kModes) {
        for (int takesMs : {4100, 5000}) {
            SCOPED_TRACE(std::string(m.name) + ", " + std::to_string(takesMs) + " ms a frame");
            CheckerScript c = OneSecondChecker(m, 14, [takesMs](int, int) { return takesMs; });
            c.oneAtATime = true;
            ExpectEachIndexItsOwnValue(c, Record(c));
        }
    }
}

// Noise that fakes a whole ACK or NAK alone while a poll's late answer is still owed was counted
// as that answer: the next index went out and took the late one, and the run stayed shifted to
// its end. A checker says "not yet" before it has sent the sample, never after: an ACK or NAK
// alone after a poll's frame counts as no reply.
TEST(LiveRunLateReplies, NoiseLikeAnAckOrNakAfterAPollsFirstAnswerShiftsNoSample) {
    const int after[] = {2300, 2600, 3100, 3600, 4000, 4500, 5500};
    for (const ModeCase& m : kModes) {
        if (m.notYet == NotYet::Nak)
            continue; // its NAKs come before the sample's frame
        for (const char noise : {proto::NAK, proto::ACK})
            for (int ms : after) {
                SCOPED_TRACE(std::string(m.name) + ", byte " + std::to_string(int(noise)) + " at " +
                             std::to_string(ms) + " ms");
                CheckerScript c;
                c.length = 12;
                c.notYet = m.notYet;
                c.naksOthers = m.naksOthers;
                // 2.1 s late, the answer to a poll sent again 1.9 s later still.
                c.delayMs = [](int, int answer) { return answer == 0 ? 2100 : 4000; };
                c.noise = noise;
                c.noiseIndex = 5;
                c.noiseAfterMs = ms;
                ExpectEachIndexItsOwnValue(c, Record(c));
            }
    }
}

// Stray NAKs in the same read as the checker's ACK to "B" or "E", or just before it: the start
// sent "B" for 36 s (the checker starting its run again at each) and then ended with "the line is
// damaging the replies", and the end did the same with "E". The ACK among them is the answer: the
// run starts on one "B" and ends on one "E", with every sample its own.
TEST(LiveRunLateReplies, AnAckAmongStrayNaksStartsAndEndsTheRunAtOnce) {
    const struct Case {
        const char* name;
        QByteArray naks;
        int aheadMs;
    } cases[] = {
        {"a NAK glued before the ACK", kNak, 0},
        {"a NAK 3 ms before the ACK", kNak, 3},
        {"50 NAKs glued before the ACK", kNak.repeated(50), 0},
        {"50 NAKs 3 ms before the ACK", kNak.repeated(50), 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CheckerScript c;
        c.sampleCode = 3; // 1 s
        c.naksBeforeAck = k.naks;
        c.naksAheadMs = k.aheadMs;
        const RunOutcome r = Record(c);
        ExpectEachIndexItsOwnValue(c, r);
        EXPECT_EQ(std::count(r.written.begin(), r.written.end(), QByteArray("B")), 1);
    }
}

// A run the user stopped: every sample saved is the checker's own for its index, from the first
// index read above the start temperature to the last index polled (the answer owed to that poll
// when Stop came is stored), and the checker's "E" went out once, after the checker's last answer
// to a poll. Returns the samples saved.
int ExpectAStoppedRunOfItsOwnValues(const CheckerScript& c, const RunOutcome& r) {
    EXPECT_EQ(r.ending, LiveEnding::Stopped);
    EXPECT_EQ(r.stops, 1);
    EXPECT_GT(r.firstStopAt, r.lastPollAnswerAt);
    const std::vector<int16_t> saved = r.saved.count(1) ? r.saved.at(1) : std::vector<int16_t>{};
    for (int n = 1; n <= int(saved.size()); ++n) {
        const int index = c.coldIndexes + n - 1;
        EXPECT_EQ(saved[size_t(n - 1)],
                  *live::LiveTemperature(int16_t(rawAt(c, index, 1)), false, 1430))
            << "sample " << n << " (index " << index << ")";
    }
    if (r.lastPollIndex >= c.coldIndexes) {
        EXPECT_EQ(int(saved.size()), r.lastPollIndex - c.coldIndexes + 1);
    }
    return int(saved.size());
}

// A checker answering every poll 2.1 s late at 1-s sampling, and the run falling behind it: Stop
// at 80 s, when the checker had sampled index 80 and the run had read to index 12, said "Display
// End!" and nothing of the samples it left, and the answer to the poll under way came while "E"
// waited and was dropped; Stop at 40 s, before the run had read past the start temperature, said
// "No data was recorded !" while the checker held some 30 samples the run had not read. Stop
// still ends the run at once; the answer owed to the poll under way is stored, and the end says
// how many samples the checker had recorded by the Stop that were not read (the time since "B" at
// the sampling interval, less the indexes read), as does Save when nothing was recorded.
TEST(LiveRunLateReplies, StopOnARunBehindTheCheckerSaysWhatItLeaves) {
    const struct Case {
        const char* name;
        int coldIndexes;
        qint64 stopAtMs;
        bool nothingRecorded;
    } cases[] = {
        {"Stop at 80 s", 2, 80000, false},
        {"Stop at 40 s, before the start temperature was read", 9, 40000, true},
    };
    for (const ModeCase& m : kModes) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(m.name) + ", " + k.name);
            CheckerScript c = OneSecondChecker(m, 500, [](int, int) { return 2100; });
            c.coldIndexes = k.coldIndexes;
            c.stopAtMs = k.stopAtMs;
            const RunOutcome r = Record(c, true);
            const int saved = ExpectAStoppedRunOfItsOwnValues(c, r);
            EXPECT_EQ(saved == 0, k.nothingRecorded);
            // Read: the cold indexes, then each sample saved.
            const int read = std::min(r.lastPollIndex + 1, c.coldIndexes + saved);
            const int unread = r.sampledByStop - read;
            EXPECT_GT(unread, 20);
            EXPECT_EQ(r.unreadSaid, unread);
            const QString left = QStringLiteral("The checker had recorded %1 samples that were not "
                                                "read when the run was stopped: the run was "
                                                "behind the checker, and they are not in this run.")
                                     .arg(unread);
            EXPECT_EQ(r.messages, std::vector<QString>{"Display End!\n\n" + left});
            EXPECT_EQ(r.saveSaid,
                      k.nothingRecorded ? "No data was recorded !\n\n" + left : QString());
        }
    }
}

// The longest delay seen from a send to its reply tells how long a poll's answer may still come.
// Learned from late polls and never lowered by prompt ones, it keeps "E" after a Stop from going
// out while a late answer is owed: sent then, "E" took the poll's answer for its own reply and
// went out twice. Stop here comes while the first send of a poll answered 2.1 s late waits (the
// first late one after prompt answers, in the second case).
TEST(LiveRunLateReplies, EAfterStopWaitsForTheLateAnswerOwedAndGoesOutOnce) {
    const struct Case {
        const char* name;
        std::function<int(int index, int answer)> delayMs;
    } cases[] = {
        {"every poll late", [](int, int) { return 2100; }},
        {"late, then prompt, then late again",
         [](int index, int) { return index >= 6 && index < 12 ? 20 : 2100; }},
        {"late with jitter",
         [](int index, int answer) { return 2050 + (index * 37 + answer * 53) % 150; }},
    };
    for (const ModeCase& m : kModes) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(m.name) + ", " + k.name);
            CheckerScript c = OneSecondChecker(m, 100, k.delayMs);
            c.stopOnPoll = 12;
            const RunOutcome r = Record(c);
            ExpectAStoppedRunOfItsOwnValues(c, r);
            EXPECT_EQ(r.lastPollIndex, 12);
        }
    }
}

// An answer owed at the Stop that is no sample (its internal temperature reads 0) was asked for
// again, after the Stop, until the checker had sent nothing readable for 30 s. Stop ends the run
// with what it has: the poll goes out no more.
TEST(LiveRunLateReplies, AnAnswerOwedAtStopThatIsNoSampleEndsTheRunAtOnce) {
    CheckerScript c = OneSecondChecker(kModes[0], 100, [](int, int) { return 2100; });
    c.stopOnPoll = 12;
    c.unusableFrom = 12;
    const RunOutcome r = Record(c);
    EXPECT_EQ(r.ending, LiveEnding::Stopped);
    EXPECT_EQ(r.stops, 1);
    EXPECT_EQ(std::count(r.written.begin(), r.written.end(), QByteArray("Q0012")), 1);
    EXPECT_EQ(r.saved.count(1) ? int(r.saved.at(1).size()) : 0, 12 - c.coldIndexes);
}

// Samples the checker had recorded by the Stop and the run had not read: index i is sampled i
// intervals after "B", up to the checker's record.
TEST(LiveRunLateReplies, SamplesNotReadCountFromBToTheStopAtTheInterval) {
    const struct Case {
        const char* name;
        qint64 started, stopped;
        double interval;
        int record, pollIndex, unread;
    } cases[] = {
        {"80 s at 1 s, read to index 12", 1000, 81000, 1.0, 512, 13, 68},
        {"just before index 81 is sampled", 1000, 81999, 1.0, 512, 13, 68},
        {"as index 81 is sampled", 1000, 82000, 1.0, 512, 13, 69},
        {"at 0.1 s", 0, 10050, 0.1, 8008, 50, 51},
        {"the run kept up", 0, 10500, 1.0, 512, 11, 0},
        {"the run waits for an index not sampled yet", 0, 10500, 1.0, 512, 12, 0},
        {"past the checker's record", 0, 600000, 1.0, 512, 500, 12},
        {"no Stop", 0, -1, 1.0, 512, 5, 0},
        {"no B", -1, 5000, 1.0, 512, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(live::SamplesNotRead(k.started, k.stopped, k.interval, k.record, k.pollIndex),
                  k.unread);
    }
    EXPECT_EQ(live::UnreadSamplesText(1),
              "The checker had recorded 1 sample that was not read when the run was stopped: the "
              "run was behind the checker, and it is not in this run.");
}

// The checker that answers its polls at once, on a clean line, is polled once an index, with no
// wait between the indexes beyond the run's own step.
TEST(LiveRunLateReplies, ACleanLineSeesOnePollAnIndexAndNoWait) {
    CheckerScript c;
    c.sampleCode = 0;
    c.length = 30;
    const RunOutcome r = Record(c);
    ExpectEachIndexItsOwnValue(c, r);
    int polls = 0;
    for (const QByteArray& f : r.written)
        polls += f.startsWith('Q');
    // The run's first index is polled once more when the start temperature is reached, and each
    // index once after it, the checker's end the last.
    EXPECT_LE(polls, c.length + 2 + 1);
}

} // namespace
