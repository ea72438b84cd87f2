#pragma once
// A simulated checker on a pseudo-terminal. The program opens the slave side as its serial port;
// the simulator answers on the master side from its own thread: the whole command set with
// framed, checksummed replies, a memory holding one run, live poll replies, and the setting and
// control commands storing their state. It records every frame it receives and can be told to
// misbehave per command letter. Plain C++ and POSIX only, so the same code runs in the tests, the
// benchmark and tools/checker-sim.

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CheckerSim {
  public:
    enum class FaultKind {
        Silence,        // no answer at all
        Nak,            // NAK in place of the reply: the checker refused the frame, and a setting
                        // or control command changes nothing
        BadChecksum,    // a frame whose checksum does not match
        WrongLetter,    // a valid frame led by another letter
        ShortReply,     // STX, two characters, ETX
        OverLongReply,  // a frame longer than any reply
        NoiseBeforeStx, // bytes of line noise, then the valid frame
        SplitChunks,    // the valid reply in three pieces with pauses between them
        CloseLine,      // the checker's side of the line goes away
        EndRun,         // "E" in place of the reply: the checker ended its run early
        ReplaceText,    // a valid frame carrying the letter's replacement text (setReplacement)
        Garbage,        // bytes that are no frame of the checker's (line noise)
        Late,           // the reply comes pauseMs after the checker got to the frame: its
                        // arrival, or the checker's answer to the frame before when that was
                        // later. The replies to the frames that came meanwhile follow in turn,
                        // each as late as its own fault says (1 ms apart when it says nothing)
        LateNak,        // NAK in place of the reply (a refusal, as Nak), as late as a late reply
        // A stray byte of line noise, strayMs after the checker got to the frame (at once for
        // 0), then the reply pauseMs after the checker got to it: an ACK, a NAK or an ETX, each
        // the end of a reply to a program that counts them.
        StrayAck,
        StrayNak,
        StrayEtx,
    };
    struct Fault {
        FaultKind kind = FaultKind::Silence;
        int times = 1;    // frames of the letter it applies to; -1 for all
        int pauseMs = 20; // between the pieces of a split reply; how late a late reply is
        int after = 0;    // frames of the letter answered normally before the fault applies
        int strayMs = 2;  // when a stray byte comes
        // What the checker itself answers after a stray byte: its reply, or (having refused the
        // frame, or never got it whole) a NAK or nothing, a setting then changing nothing.
        enum class Own { Reply, Nak, Nothing };
        Own own = Own::Reply;
    };

    // One run in the checker's memory. series[0] is the internal temperature, series[1] the
    // reference, series[2..9] channels 1..8, as the checker sends them (raw four-digit values).
    // Samples past the end of a series read 0000, the end marker.
    struct Run {
        int sampleCode = 2;
        std::string mask = "11111111"; // one character per channel of the model
        // The text of the "c" reply after its letter, for a checker that answers out of the
        // ordinary; empty: the mask padded with "0" to the eight characters of the reply.
        std::string maskReply;
        int countCode = 5;
        int intTemp = 250;
        // Millivolts: a charged battery, above the 3.5 V below which the program starts no run.
        int battery = 3700;
        std::array<std::vector<int>, 10> series;
    };

    // What the setting and control commands left. "S", "C" and "T" also change what the checker
    // answers to "s", "c" and "t", and "O" what it answers to "o": it answers with what it holds.
    struct Programmed {
        int sampleTime = -1;
        std::string mask;
        int countCode = -1;
        std::string offsets; // "O" argument
        bool running = false;
        int starts = 0;
        int stops = 0;
    };

    using Clock = std::chrono::steady_clock;
    struct Frame {
        std::string text; // between STX and the checksum
        bool checksumOk = true;
        Clock::time_point received{}; // when its last byte was read
        Clock::time_point replied{};  // when the answer was written; received when none
    };

    CheckerSim();
    ~CheckerSim();
    CheckerSim(const CheckerSim&) = delete;
    CheckerSim& operator=(const CheckerSim&) = delete;

    // Opens the pseudo-terminal and starts answering; false when no pty could be made.
    bool start();
    void stop();
    const std::string& slavePath() const { return slavePath_; }

    void setRun(const Run& run);
    Run run() const;
    // Live poll: "Q" + index answers with `liveLetter` and the run's values at that index while
    // the checker is running and the index is below liveLength, else "E".
    void setLive(char liveLetter, int liveLength);
    void setOffsets(const std::string& offsetFields); // "o" reply after the letter
    // Sampling clock of a live run: with an interval, index i of a run started by "B" is
    // sampled i intervals after the start, and a poll for it is answered only from then on.
    // 0 (the default) answers every index at once.
    void setLiveInterval(int intervalMs);
    // What the checker does with a poll for an index it has not sampled yet: holds the answer
    // until it has (the default), answers NAK or ACK at once, or leaves the poll unanswered (it
    // drops it), and waits to be asked again.
    enum class NotYet { Hold, Nak, Ack, Silent };
    void setNotYet(NotYet mode);
    // A checker whose sampling follows the program's asking rather than the machine's clock:
    // each index of a started run is answered "not yet" (NAK, ACK or nothing, as setNotYet says)
    // the first `polls` times it is asked, and with its sample after that. 0 (the default)
    // answers by the live interval alone.
    void setNotYetPolls(int polls);
    // What a checker that records a run (from its "B" to its "E") does with every command other
    // than a poll and "E": answers it as ever (the default), or, answering polls alone, refuses
    // it with NAK or leaves it unanswered, taking nothing.
    enum class WhileRecording { AnswersAll, NaksOthers, IgnoresOthers };
    void setWhileRecording(WhileRecording mode);
    // A burst of line noise on the replies to `letter`: `count` replies, after `after` frames of
    // the letter were answered normally, are bad checksums, garbage or NAKs.
    void noiseBurst(char letter, FaultKind kind, int count, int after);
    // Line noise on every `every`-th frame the checker gets (0: none) that no fault applies to:
    // a stray ACK, NAK or ETX in turn 2 ms after the frame, then the reply 20 ms after it.
    void setStrayEvery(int every);

    // Time the checker takes before it answers any frame (none by default).
    void setReplyDelay(std::chrono::microseconds delay);

    void setFault(char letter, Fault f);
    // Faults on the frames of one command text only (such as "R3010", one block), applied in
    // order: each to its `times` frames (-1: all the rest) after its `after` frames answered
    // normally, then the next; once all are used the command is answered normally again. They
    // take the place of the letter's fault for that command.
    void setFaultsOn(const std::string& command, std::vector<Fault> faults);
    // The reply text a ReplaceText fault of the letter sends.
    void setReplacement(char letter, const std::string& text);
    void clearFaults();

    // The checker answers every frame it got, in order: a reply held back (a late one, or one
    // behind it) goes out only after the replies to the frames before. A checker that drops
    // queued replies instead loses every reply it has not sent yet when a new frame comes, and
    // answers the new one (late when its fault says so).
    void setDropsQueuedReplies(bool drops);

    // Held replies go out on the simulator's own clock unless a test on a clock of its own
    // releases them: it learns of each newly held reply in order (takeNewHeldReplies), works out
    // when it is due on its clock, and sends it then (releaseHeldReply).
    struct HeldReply {
        long long id = 0;
        int delayMs = 1; // after the checker gets to its frame
        // Held behind another reply: the checker gets to its frame once the reply before has
        // gone out, or at its arrival when that is later; otherwise at its arrival.
        bool afterPrevious = false;
    };
    void releaseLateRepliesByHand(bool byHand);
    std::vector<HeldReply> takeNewHeldReplies();
    // Sends the held reply `id` when it is the oldest held; false when it is not held (dropped
    // by a new frame) or replies before it are held still.
    bool releaseHeldReply(long long id);

    // Frames handled (answered, or left unanswered by a fault) since the simulator started;
    // clearFrames() leaves it.
    long long framesHandled() const { return handled_; }
    // Nothing the checker sent is still on its way to the program: the program's side of the
    // line holds no byte it has not read.
    bool lineDrained() const;

    std::vector<Frame> frames() const;
    int framesWith(char letter) const;
    void clearFrames();
    Programmed programmed() const;

    // Framing as the checker does it (its own code, so the program is tested against it).
    static std::string frame(const std::string& text);
    static std::string checksum(const std::string& text);

  private:
    void loop();
    void handle(const std::string& text, bool checksumOk);
    std::string replyTo(const std::string& text, bool& ack);
    // Puts a reply on the line, or behind the replies held (lateMs >= 0: it is a late one); true
    // when it went out now. `noise`: bytes that answer no frame (a stray byte).
    bool deliver(const std::string& bytes, int lateMs, Clock::time_point received,
                 bool noise = false);
    void releaseDue();
    // The oldest held reply goes out (with sendM_ held).
    void sendHead();
    // The frame received then has been answered now.
    void noteReplied(Clock::time_point received);
    void writeBytes(const std::string& bytes); // with sendM_ held

    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    mutable std::mutex m_;
    std::mutex sendM_; // taken before m_: what goes out keeps the order the checker answers in
    struct Held {
        std::string bytes;
        HeldReply reply;
        bool reported = false;
        Clock::time_point due{};      // on the simulator's clock
        Clock::time_point received{}; // of the frame it answers
        bool noise = false;           // it answers none
    };
    std::vector<Held> held_;
    long long heldIds_ = 0;
    Clock::time_point lastDue_{}; // of the last reply held
    bool releaseByHand_ = false;
    bool dropsQueued_ = false;
    Run run_;
    char liveLetter_ = 'Q';
    int liveLength_ = 0;
    int liveIntervalMs_ = 0;
    NotYet notYet_ = NotYet::Hold;
    int notYetPolls_ = 0;
    WhileRecording whileRecording_ = WhileRecording::AnswersAll;
    std::map<int, int> asked_; // polls of each index since the run's start
    int garbageSent_ = 0;
    int strayEvery_ = 0;
    long long strayCount_ = 0; // frames counted towards the next stray byte
    int straySent_ = 0;
    std::chrono::steady_clock::time_point liveStart_{};
    std::string offsets_ = "00000000000000000000000000000000";
    std::map<char, Fault> faults_;
    std::map<std::string, std::vector<Fault>> commandFaults_;
    std::atomic<long long> handled_{0};
    std::atomic<bool> lineClosed_{false}; // by a CloseLine fault
    std::map<char, std::string> replacements_;
    std::chrono::microseconds replyDelay_{0};
    std::vector<Frame> frames_;
    Programmed programmed_;
};
