#pragma once
// The framed request/reply transaction with the checker over one line (SerialLine: the
// system's serial port in the program, a line in memory in tests). Buffers and flags live in
// AppState::Device; this class owns the line and the reply timer and runs the waits, which
// yield to the event loop so that buttons and timers stay alive. Qt Core only.
//
// The checker's replies carry nothing that says which send they answer (a block's reply holds no
// block number, every setting is answered by the same ACK), and no quiet time is long enough for
// every slow checker. What the checker does keep is the order: it answers the frames it got one
// after another, or drops a reply it has not sent yet. Line noise keeps no order: a burst may carry
// an ETX, ACK or NAK at any time, and so fake the end of a reply, so no count of the replies that
// came tells what the checker still owes. The link knows it owes nothing only after one clean reply
// (a checked frame, or an ACK) to the one send of a frame, with nothing else on the line since.
// After anything else (silence, a NAK, a damaged or unreadable frame, stray bytes, a frame asked
// for again for any reason) the checker may still answer an earlier send after the transaction has
// taken another reply, and a frame other than the one last sent goes out only after a marker: a
// query of another kind than those whose replies may still come, sent again as its wait runs out,
// whose reply is known by its letter and checksum, which noise cannot fake. Every reply before the
// marker's is dropped; once it has come, nothing sent before the marker can be answered any more.
// Only the marker's own later sends may still be, known by their letters: such a reply that comes
// before the next frame's is dropped, unless that frame asks the same query (either reply then
// answers it), until another marker settles them. A frame sent again needs no marker: any late
// reply to it answers the same question. A line on which every send is answered once, cleanly and
// in its time, never sees one.
//
// A checker that records a run (from its "B" to its "E", checkerRecording) is sent polls and "E"
// alone, as the checker protocol sends it: it may answer nothing else. There the link settles by
// counting and by time instead of a marker: before another frame it drops what comes until the
// checker has answered every send of the frame owed (as many replies as sends: checked frames,
// and before the first of them ACKs or NAKs that no frame follows at once: a checker says "not
// yet" only before it sends the sample), or until the last send is later than the
// longest delay seen on the line and a whole reply time-out more, and the last reply later than
// the longest gap seen between the replies (or from the first send to the first) and a time-out
// more (a checker that takes a frame at a time answers each send later after it than the one
// before); and in either case until the line has been quiet for the longest time between two
// sends of that frame and a reply's length more. A poll's reply carries no index: a checker that
// answers late, with jitter up to a reply time-out, has then answered every send before the next
// poll goes out. What is left is noise that fakes a whole ACK or NAK before a poll's first frame
// while a late reply is still owed, which the count takes for that reply; a stray byte just
// before a reply is not counted.
//
// A stray NAK, ETX or (before the reply to a query) ACK may come just before the reply: a reply
// wait that gets one alone gives the line the time a reply takes to bring a frame after it, and
// a whole, checked frame after stray bytes of that kind, or before them, is the reply; to a
// setting, an ACK among stray NAKs is. A cycle's last send gives the reply its whole wait to come
// after them (waitOutLastSend), so that a stray NAK never ends a cycle in a refusal by itself.
//
// What no rule can tell is a stray ACK that comes before the checker's own ACK, or NAK, to a
// setting (or just after its NAK): it is taken for the ACK. The operations that can ask the
// checker what it holds do so.

#include "device/serial_line.h"
#include "platform/steady_clock.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class QEventLoop;
struct AppState;

class SerialLink : public QObject {
    Q_OBJECT
  public:
    SerialLink(AppState& state, std::unique_ptr<SerialLine> line);
    ~SerialLink() override;

    // Port number n ("COMn"), taken only while the port is closed.
    void setPortNumber(int n);
    int portNumber() const { return portNumber_; }
    // A settings string such as "115200,n,8,2"; applied at once when the port is open.
    bool setSettings(const QString& settings);
    QString settings() const { return settings_; }
    // Opens port portNumber() on the device it resolves to; false when it cannot, with the
    // device and the reason in openFailure().
    bool open();
    const PortOpenFailure& openFailure() const { return line_->openFailure(); }
    bool isOpen() const { return line_->isOpen(); }
    void close();

    // TransmitBuffer: command text in, CommandFrame out.
    void FrameCommand();

    enum class Outcome {
        Data,      // ReplyBuffer holds the payload of a checked frame
        AckNak,    // ReplyBuffer holds the raw ACK- or NAK-led reply
        Aborted,   // a stop request was honoured (LinkAborted); the port is closed
        PortError, // the port failed; its message was shown and the port closed (PortError)
        GaveUp,    // maxCycles failed cycles, or giveUpAtMs came (only when a caller bounds them)
        Busy       // another transaction is running; nothing was sent
    };
    // Sends the frame in TransmitBuffer until a valid reply, an ACK/NAK-led reply, a stop
    // request or a port error (or the bounds above).
    Outcome TransactCommand();

    // While the checker records (checkerRecording), after a transaction whose frame (a poll) may
    // still be answered: waits, sending nothing, for as long as the next frame would wait before
    // it goes out (until every send of the poll has been answered, or its last send is older than
    // the longest delay seen and a reply time-out, and the line is quiet), and takes the first
    // whole, checked frame that comes meanwhile for the poll's reply: Data, with its payload in
    // ReplyBuffer. GaveUp when none came (or none was owed); Aborted and PortError as for a
    // transaction. Once the wait is over, the next frame need not wait for it again.
    Outcome AwaitOwedReply();

    // A stop request (the "Close" or "Cancel" of an operation window): honoured at once by a
    // running wait; a request while none runs is discarded by the next send.
    void requestStop();
    bool inTransaction() const { return inTransaction_; }

    // Timing, so that tests can shorten it.
    int replyTimeoutMs = 2000;
    int stopPollMs = 20; // how often a wait looks at a stop flag set directly in the state
    // Failed cycles before TransactCommand gives up; 0 = never (the checker protocol's rule).
    int maxCycles = 0;
    // Sends of one frame in a cycle before the cycle is judged (the protocol's six). A caller
    // that paces its own repeats takes one.
    int sendsPerCycle = 6;
    // The clock's milliseconds at which a transaction gives up (GaveUp) wherever its cycle has
    // got: a reply wait running then is cut short there and no frame is sent after it. -1: no
    // such bound (TransactionBound sets one for a scope).
    long long giveUpAtMs = -1;
    // The port error's message is waited for (the operation ends after it); false: it is shown
    // without waiting, so that a live run goes on to its end (the checker told to stop, the run
    // time stopped) while the message is open.
    bool waitOnPortError = true;

    // How long the checker has left the program's asking unanswered, in milliseconds: since the
    // first send after its last byte (any byte: a reply, a NAK, noise), or since the port was
    // opened when it has sent nothing since; 0 when it has sent a byte since the last send. Time
    // in which the program asked nothing (it was busy elsewhere) is no silence of the checker.
    long long silentForMs() const;
    // The clock the link measures time with (the state's steady clock).
    SteadyClock& clock() const { return *clock_; }

    // How long the line must have been quiet before a frame is sent again after a reply that
    // was of no use (a damaged frame, a NAK, noise): the time the longest reply takes at the
    // line's speed, so that the rest of a damaged reply is not answered with a new frame and a
    // noisy line is not flooded. A send that follows a time-out needs no wait: the line has been
    // quiet since.
    int resendQuietMs() const;
    // The next transaction's first send waits for the line to be quiet as a resend does: the
    // caller asks again for a frame that the last transaction got no usable reply to. A reply
    // of no use may be noise in the place of the checker's (a stray ACK where a frame was
    // asked for), which may then still come: the checker is no longer taken to owe nothing.
    void paceNextSend() {
        paceNext_ = true;
        if (owed_ == Owed::Nothing)
            owed_ = Owed::Unknown;
    }

    // The checker records a run: it is sent polls and "E" alone, so what it may still owe is
    // settled by counting its replies and by a quiet line, never by a marker (set from its "B" to
    // its "E").
    bool checkerRecording = false;
    // An ACK answers the frame being sent (a setting or control command), alone or among stray
    // NAKs or ETXs in the same read or just before it. Otherwise (a query) an ACK alone may be a
    // stray byte before the reply, which the wait then gives the time to come, as it does after
    // a NAK or ETX alone. Set for a command by CommandAnswers.
    bool ackAnswers = false;
    // The last send of a cycle takes stray bytes alone (a NAK) for its answer only once its whole
    // reply wait has gone by without the reply after them: a NAK that comes just before the
    // reply must not end the cycle in a refusal, and a checker that drops a reply when the frame
    // comes again would never give it. The earlier sends go out again after a reply's length.
    // One such wait that brings nothing after the NAK shows it to be the checker's own: the link
    // clears the flag, and the command's later cycles take its NAKs at once, so that a refusal
    // costs one reply wait. Set for a command by CommandAnswers; a caller that paces its own
    // repeats (the live poll) leaves it clear.
    bool waitOutLastSend = false;

    // Told about once a second while a command waits for a usable reply (checker::SendUntil),
    // with how long it has waited in milliseconds; told 0 once the wait is over.
    std::function<void(long long waitedMs)> onWaiting;

    // How the checker has answered the sends since a caller last set it back: sends, those of
    // them it refused (a reply that is a NAK), those it left without a byte for their time-out,
    // and the clock's milliseconds of the first send of a frame the link was given (-1 before
    // it). A marker's send counts as the command's when its wait ends without the marker's reply:
    // refused when nothing but NAK came in it, unanswered when nothing came. A send whose wait
    // giveUpAtMs cut short before anything came is not counted: it was neither answered nor left
    // unanswered for its time-out.
    struct AnswerCount {
        long long sends = 0;
        long long refused = 0;
        long long unanswered = 0;
        qint64 firstSentAtMs = -1;
    };
    AnswerCount answers;

    // Frames written since the link was made, markers included (for the status of long
    // operations, benches and tests).
    long long sendsMade() const { return sends_; }
    // When set, told for each send that follows a completed reply how long the program took
    // from that reply's last byte to the new frame being written (its own turnaround).
    std::function<void(std::chrono::nanoseconds)> onTurnaround;

    SerialLine& line() { return *line_; }
    const SerialLine& line() const { return *line_; }

  private:
    // How a step of a transaction ended.
    enum class Step {
        Done,
        Aborted,   // a stop request was honoured (LinkAborted set, the port closed)
        PortError, // the port failed; its message was shown
        OutOfTime, // giveUpAtMs has come
        NotQuiet   // the line did not go quiet within the wait's own limit
    };
    // One send of the frame, after the marker and the wait for a quiet line it needs (`paced`:
    // it follows a reply of no use). `sent` is false when the marker went unanswered for its
    // reply time-out, or the line did not go quiet in place of one: the frame has not gone out,
    // and the send counts as one without a reply.
    Step SendCommandFrame(bool paced, bool& sent);
    // One reply wait, for the cycle's last send when `lastOfCycle`; a wait cut short at
    // giveUpAtMs ends as a time-out (replyCut_ tells one in which nothing came).
    Step ReceiveReply(bool lastOfCycle);
    // Writes `frame`, tells `written` once it is on its way, and waits until it has left.
    Step writeFrame(const QByteArray& frame, const std::function<void()>& written);
    // The marker before frame_: sent (again) and waited for once, for a reply time-out.
    Step sendMarker(bool paced);
    void markerAnswered();
    // Drops what the checker sends until the line has been quiet for `quietMs` since `since` or
    // its last byte, whichever is later; never past giveUpAtMs, nor past `untilMs` (NotQuiet)
    // when it is not -1.
    Step awaitQuietLine(int quietMs, qint64 since, qint64 untilMs = -1);
    // In place of a marker while the checker records: every send of the frame owed answered, or
    // its last send older than the longest delay seen and a reply time-out (and its last reply
    // older than the longest gap between replies and a time-out), and the line quiet for
    // the longest time between two sends of that frame and a reply's length more. On a line whose
    // noise never stops it gives up a reply time-out after that (NotQuiet), as a send left
    // unanswered.
    Step settleByQuietLine();
    // Replies heard since the first send of the frame last sent (an ACK or NAK alone counts once
    // no frame has followed it within a reply's length), and the longest delay they may have had.
    qsizetype repliesHeard(qint64 now) const;
    qint64 owedDelayMs(qint64 now) const;
    // When the next of those replies is due at the latest from a checker that answers the sends
    // one after another: the last reply and the longest gap between two in a row (or from the
    // first send to the first); long ago when none has come.
    qint64 nextReplyDueMs(qint64 now) const;
    void countPendingControl();
    // After an ACK, NAK or ETX alone in a reply wait: the time a reply takes for a frame (or, to a
    // setting, an ACK) to come after it (a stray byte before the reply), and at least until the
    // clock's `waitUntil` (-1: no more).
    Step awaitFrameAfterStray(qint64 waitUntil);
    // After a yield: a stop request made meanwhile is honoured, a line that failed reported.
    Step stopOrFailure();
    // The outcome a step that ended the waiting makes of it (Aborted, PortError); none for one
    // after which the caller goes on.
    static std::optional<Outcome> endedBy(Step st);
    struct Transaction;
    bool outOfTime() const;
    // A reply wait's length: the reply time-out, or what is left of it before giveUpAtMs.
    int replyWaitMs() const;
    // Makes `timer` a one-shot that ends the wait running (and sets `ended`, when given).
    void wakeAtTimeout(ClockTimer& timer, bool* ended);
    // Reads what has arrived and notes it: the checker's last byte, and the replies it ends.
    QByteArray takeInput();
    void noteInput(const QByteArray& chunk);
    void onReadyRead(); // the receive event
    void onLineFailed();
    void abortLink();
    void reportPortError();
    void wake();
    void waitForWake(); // runs the event loop until wake()

    AppState& s_;
    std::shared_ptr<SteadyClock> clock_;
    std::unique_ptr<SerialLine> line_;
    QIODevice& io_;
    ClockTimer replyTimer_;
    ClockTimer stopPoll_;
    // One loop for every wait of every exchange: a transaction never nests in another.
    std::unique_ptr<QEventLoop> wait_;
    bool waiting_ = false;
    bool woken_ = false;
    int portNumber_ = 1;
    QString settings_ = QStringLiteral("115200,n,8,2");
    QByteArray frame_;
    bool inTransaction_ = false;
    bool portFailed_ = false;
    bool draining_ = false; // a wait that drops what arrives runs in the transaction
    bool paceNext_ = false;
    bool replyCut_ = false;
    // What the checker may still owe: nothing (the last send's reply came clean when nothing was
    // owed before it, nothing else has come since, and the caller did not ask for the frame
    // again), the replies to a marker's later sends (known by their letters, `staleLetters_`),
    // or what no one can tell. A frame other than the one last sent goes out after a marker
    // unless it is nothing.
    enum class Owed { Nothing, MarkerSends, Unknown };
    Owed owed_ = Owed::Nothing;
    // The frame last sent (or the one a marker cleared the way for). `awaitingReply_`: a
    // frame's reply has not ended yet, so what comes is that reply; `cleanIfAnswered_`: that
    // reply, if it comes clean, leaves nothing owed (nothing the checker owed before the frame
    // could be taken for it).
    QByteArray owedFrame_;
    bool awaitingReply_ = false;
    bool cleanIfAnswered_ = false;
    QByteArray staleLetters_;
    // A marker under way (it lasts from one transaction to the next until a reply to it comes):
    // the letter of each of its sends, and the first send a reply came to (-1: none yet).
    bool settling_ = false;
    QByteArray markerSent_;
    int markerAnsweredAt_ = -1;
    // What came since the marker's last send, before its reply: nothing, NAKs alone, or more.
    enum class Heard { Nothing, NakOnly, Other };
    Heard markerHeard_ = Heard::Nothing;
    QByteArray rxFrame_; // the frame the checker is sending, from its STX, to know it by letter
    // The frame last written (markers aside), when, and the longest time between two of its
    // sends in a row: how far apart the checker's answers to them may come.
    QByteArray lastSentFrame_;
    qint64 lastFrameSentMs_ = -1;
    qint64 longestResendGapMs_ = 0;
    // The sends of that frame in a row, when each went out, and the replies heard since the first
    // of them: checked frames, and ACKs or NAKs alone once no frame has followed them at once
    // (pendingControlAt_: one that may still be a stray byte before a frame). What settles a
    // recording checker (settleByQuietLine).
    std::vector<qint64> frameSendsAt_;
    std::vector<qint64> repliesAt_;
    qint64 pendingControlAt_ = -1;
    bool frameReplied_ = false; // a checked frame is among those replies
    // The longest delay from a send to its reply measured since the port opened: a clean reply to
    // the one send of a frame, or the replies to every send of a frame once as many have come.
    qint64 longestDelayMs_ = 0;
    // The last send of the transaction was counted as left unanswered: a NAK found before the
    // next send goes out is its answer.
    bool lastSendUnanswered_ = false;
    // AwaitOwedReply runs: the first checked frame heard is the owed reply (heardReply_).
    bool takingReply_ = false;
    QByteArray heardReply_;
    bool heardSinceSend_ = false; // a byte has come since the last frame was written
    qint64 lastByteMs_ = std::numeric_limits<qint64>::min() / 2; // long ago: the line is quiet
    long long sends_ = 0;
    std::chrono::steady_clock::time_point replyCompletedAt_{};
    // The clock's milliseconds of the first send the checker has not answered with a byte yet
    // (or of the opening); -1 when it has answered everything sent.
    qint64 askingSince_ = -1;
};

// Sets how long the link tries a frame for the life of a scope, and puts the earlier bounds
// back at its end.
class CycleBounds {
  public:
    CycleBounds(SerialLink& link, int maxCycles, int sendsPerCycle)
        : link_(link), cycles_(link.maxCycles), sends_(link.sendsPerCycle) {
        link.maxCycles = maxCycles;
        link.sendsPerCycle = sendsPerCycle;
    }
    ~CycleBounds() {
        link_.maxCycles = cycles_;
        link_.sendsPerCycle = sends_;
    }
    CycleBounds(const CycleBounds&) = delete;
    CycleBounds& operator=(const CycleBounds&) = delete;

  private:
    SerialLink& link_;
    int cycles_, sends_;
};

// Sets the time at which the link's transactions give up (SerialLink::giveUpAtMs) for the life of
// a scope, and puts the earlier one back at its end.
class TransactionBound {
  public:
    TransactionBound(SerialLink& link, long long giveUpAtMs) : link_(link), was_(link.giveUpAtMs) {
        link.giveUpAtMs = giveUpAtMs;
    }
    ~TransactionBound() { link_.giveUpAtMs = was_; }
    TransactionBound(const TransactionBound&) = delete;
    TransactionBound& operator=(const TransactionBound&) = delete;

  private:
    SerialLink& link_;
    long long was_;
};

// Says how the commands sent are answered for the life of a scope: whether an ACK answers them
// (SerialLink::ackAnswers), and whether a cycle's last send waits its whole reply wait out after
// stray bytes (SerialLink::waitOutLastSend).
class CommandAnswers {
  public:
    CommandAnswers(SerialLink& link, bool ackAnswers, bool waitOutLastSend)
        : link_(link), ack_(link.ackAnswers), waitOut_(link.waitOutLastSend) {
        link.ackAnswers = ackAnswers;
        link.waitOutLastSend = waitOutLastSend;
    }
    ~CommandAnswers() {
        link_.ackAnswers = ack_;
        link_.waitOutLastSend = waitOut_;
    }
    CommandAnswers(const CommandAnswers&) = delete;
    CommandAnswers& operator=(const CommandAnswers&) = delete;

  private:
    SerialLink& link_;
    bool ack_, waitOut_;
};

// Tells `waiting` how long the link's commands wait for a usable reply (SerialLink::onWaiting)
// for the life of a scope.
class WaitingShown {
  public:
    WaitingShown(SerialLink& link, std::function<void(long long)> waiting)
        : link_(link), was_(std::move(link.onWaiting)) {
        link.onWaiting = std::move(waiting);
    }
    ~WaitingShown() { link_.onWaiting = std::move(was_); }
    WaitingShown(const WaitingShown&) = delete;
    WaitingShown& operator=(const WaitingShown&) = delete;

  private:
    SerialLink& link_;
    std::function<void(long long)> was_;
};

// The program's serial link, made on first use over the line DeviceState::MakeLine makes (a
// line without a device when it is unset) unless one was set in the state already.
SerialLink& DeviceLink(AppState& s);

// "Com Port n Error !": the message of a port that failed under a command, followed by the device
// and the system's reason when the line said why.
QString PortErrorText(int portNumber, const PortOpenFailure& why);

// "RS-232 Port n Open Error !": the message of a port that cannot be opened or a key command
// that failed, followed by `detail` when there is one; sets PortError.
void ShowPortOpenError(AppState& s, int portNumber, const QString& detail = {});
// The same message for a port that would not open, followed by the device the port resolved to
// and why it would not open (and what to do about it).
void ShowPortOpenFailure(AppState& s, const SerialLink& link);

// What to check when the checker on the link's port sends nothing back: that it is switched on,
// that its cable is plugged in, and that the port (and the device it resolves to) is the one the
// cable is on.
QString SilentCheckerHint(const SerialLink& link);
