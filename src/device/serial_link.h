#pragma once
// The framed request/reply transaction with the checker over one line (SerialLine: the
// system's serial port in the program, a line in memory in tests). Buffers and flags live in
// AppState::Device; this class owns the line and the reply timer and runs the waits, which
// yield to the event loop so that buttons and timers stay alive. Qt Core only.

#include "device/serial_line.h"
#include "platform/steady_clock.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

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
        GaveUp,    // maxCycles failed cycles (only when a caller bounds them)
        Busy       // another transaction is running; nothing was sent
    };
    // Sends the frame in TransmitBuffer until a valid reply, an ACK/NAK-led reply, a stop
    // request or a port error.
    Outcome TransactCommand();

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
    // After a reply that came while earlier sends of the same frame were still unanswered, the
    // checker may yet answer those too: such late replies are read and dropped, up to `frames`
    // of them, until the line has been quiet for `quietMs`, so that none is taken for the reply
    // to the next command.
    void discardLateReplies(int frames, int quietMs);

    // Frames written since the link was made (for the status of long operations and benches).
    long long sendsMade() const { return sends_; }
    // When set, told for each send that follows a completed reply how long the program took
    // from that reply's last byte to the new frame being written (its own turnaround).
    std::function<void(std::chrono::nanoseconds)> onTurnaround;

    SerialLine& line() { return *line_; }
    const SerialLine& line() const { return *line_; }

  private:
    bool SendCommandFrame(); // false on a port error
    bool ReceiveReply();     // false on a port error
    void onReadyRead();      // the receive event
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
    int lateRepliesSeen_ = -1; // counting late replies while >= 0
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
