#pragma once
// The program's one serial port and the framed request/reply transaction with the checker.
// Buffers and flags live in AppState::Device; this class owns the port and the reply timer and
// runs the waits, which yield to the event loop so that buttons and timers stay alive.

#include <QObject>
#include <QSerialPort>
#include <QTimer>
#include <memory>

class QEventLoop;
struct AppState;

class SerialLink : public QObject {
    Q_OBJECT
  public:
    explicit SerialLink(AppState& state);
    ~SerialLink() override;

    // Port number n ("COMn"), taken only while the port is closed.
    void setPortNumber(int n);
    int portNumber() const { return portNumber_; }
    // A settings string such as "115200,n,8,2"; applied at once when the port is open.
    bool setSettings(const QString& settings);
    QString settings() const { return settings_; }
    // Opens port portNumber() on the device it resolves to; false when it cannot.
    bool open();
    bool isOpen() const { return port_.isOpen(); }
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

    // Frames written since the link was made (for the status of long operations and benches).
    long long sendsMade() const { return sends_; }

    QSerialPort& port() { return port_; }

  private:
    bool SendCommandFrame(); // false on a port error
    bool ReceiveReply();     // false on a port error
    void onReadyRead();      // the receive event
    void onPortError(QSerialPort::SerialPortError e);
    void abortLink();
    void reportPortError();
    void wake();
    void waitForWake(); // runs the event loop until wake()

    AppState& s_;
    QSerialPort port_;
    QTimer replyTimer_;
    QTimer stopPoll_;
    // One loop for every wait of every exchange: a transaction never nests in another.
    std::unique_ptr<QEventLoop> wait_;
    bool waiting_ = false;
    int portNumber_ = 1;
    QString settings_ = QStringLiteral("115200,n,8,2");
    QByteArray frame_;
    bool inTransaction_ = false;
    bool portFailed_ = false;
    long long sends_ = 0;
};

// The program's serial link, made on first use.
SerialLink& DeviceLink(AppState& s);

// "RS-232 Port n Open Error !": the message of a port that cannot be opened or a key command
// that failed; sets PortError.
void ShowPortOpenError(AppState& s, int portNumber);

// "Checker on RS-232 Port n does not answer !": the port opened but the checker did not answer
// a command within the cycles allowed.
void ShowNoAnswerError(AppState& s, int portNumber);
