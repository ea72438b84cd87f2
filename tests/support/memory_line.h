#pragma once
// A serial line in memory, so that the link's framing, retry and reply rules are tested in
// milliseconds without a pseudo-terminal. Each frame the link writes is kept and answered from a
// script: a reply, a reply in pieces or late, or silence. What the checker sends arrives on a
// later turn of the event loop, as it does from a port; its delays are on a manual clock
// (manual_clock.h), so that they and the link's time-outs are exact.

#include "device/serial_line.h"
#include "support/manual_clock.h"

#include <QByteArray>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

struct AppState;

class MemoryLine : public SerialLine {
  public:
    struct Answer {
        QByteArray bytes; // empty: silence
        int delayMs = 0;  // before the first byte
        int pieces = 1;   // delivered in this many pieces...
        int pauseMs = 0;  // ...this far apart
        // The bytes are in, but the line has not said so yet (its event is not handled): the
        // link finds them only when it next looks, as when they and a timer come in one turn.
        bool unheard = false;
        // The bytes are in the system's buffer, not yet the port's: a read of the port does not
        // find them until the clock next moves on (their event handled then), unless the link
        // fetches what the system holds first (fetchWaitingInput).
        bool inSystem = false;
    };

    explicit MemoryLine(ManualClock& clock);
    ~MemoryLine() override;

    QIODevice& io() override;
    bool open(int portNumber, const proto::LineSettings& settings) override;
    void applySettings(const proto::LineSettings& s) override { settings = s; }
    bool isOpen() const override;
    void close() override;
    void fetchWaitingInput() override;

    // Answers to the frames to come, in order; past the script `answer` decides (silence when it
    // is unset).
    void script(std::initializer_list<Answer> answers);
    std::function<Answer(const QByteArray& frame)> answer;
    // A checker that drops the replies it has not sent yet when a new frame comes: an answer
    // that has not arrived when the next frame is written never arrives. Bytes sent with
    // arrive() are the line's, and come all the same.
    bool dropsQueuedReplies = false;
    // Bytes the checker sends unasked: on the event loop's next turn, or `afterMs` later on the
    // clock (unheard: see Answer).
    void arrive(const QByteArray& bytes, int afterMs = 0, bool unheard = false);
    ManualClock& clock() { return clock_; }
    // The line fails under the link, as an unplugged adapter does.
    void fail();

    // What the link wrote, one entry per write, and when on the clock, and the line's state.
    std::vector<QByteArray> written;
    std::vector<qint64> writtenAt;
    proto::LineSettings settings;
    int openedPort = 0;
    // When set, the line refuses to open for this reason.
    std::optional<PortOpenFailure> refuse;

    // Frames as the checker writes them.
    static QByteArray frame(const QByteArray& text);

  private:
    class Device;
    void onWritten(const QByteArray& bytes);
    // `bytes` arrive `afterMs` from now unless the line closes first, or (replyOf >= 0) unless a
    // checker that drops its queued replies has been sent another frame since the reply's own.
    void deliver(const QByteArray& bytes, int afterMs, bool unheard, bool inSystem, int replyOf);
    ManualClock& clock_;
    std::unique_ptr<Device> device_;
    std::deque<Answer> script_;
    int generation_ = 0; // bytes on their way when the line closes never arrive
    int framesWritten_ = 0;
};

// A checker that takes every setting it is sent and answers each query with what it holds:
// "S", "C", "T" and "O" acknowledged, "s", "c", "t" and "o" answered with the value last sent
// (with the letter alone before any), every other command acknowledged.
std::function<MemoryLine::Answer(const QByteArray& frame)> CheckerThatHoldsWhatItIsSent();

// Makes the program's link one over a new line in memory, its port open and its reply time-out
// short, on a manual clock (put in the state first unless it has one), and returns the line.
MemoryLine& UseMemoryLine(AppState& s, int replyTimeoutMs = 20);
