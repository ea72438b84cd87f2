/*
 * Backs the link with an in-memory device: each write is logged with its clock time and answered
 * from the script, else from `answer`, the reply cut into pieces and delivered on a later
 * event-loop turn or clock time. Arriving bytes wait in a readable buffer, or first in a system
 * buffer that fetch or the clock's next move empties into it.
 */
#include "support/memory_line.h"

#include "device/serial_link.h"
#include "model/app_state.h"
#include "support/checker_sim.h"

#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>

class MemoryLine::Device : public QIODevice {
  public:
    explicit Device(MemoryLine& owner) : owner_(owner) {}
    bool isSequential() const override { return true; }
    // Counts unread bytes in in_ too; held system bytes count only once fetched.
    qint64 bytesAvailable() const override { return in_.size() + QIODevice::bytesAvailable(); }
    qint64 bytesToWrite() const override { return 0; }
    // Unheard bytes are stored without readyRead, so the link finds them only when it next reads.
    void push(const QByteArray& bytes, bool unheard) {
        in_ += bytes;
        if (!unheard)
            emit readyRead();
    }
    // Bytes the system holds; the port has them once it is told (fetch).
    void hold(const QByteArray& bytes) { system_ += bytes; }
    bool fetch() {
        if (system_.isEmpty())
            return false;
        in_ += std::exchange(system_, QByteArray());
        return true;
    }
    // The port is told of what the system holds (its event handled).
    void release() {
        if (fetch())
            emit readyRead();
    }
    void drop() {
        in_.clear();
        system_.clear();
    }

  protected:
    qint64 readData(char* data, qint64 max) override {
        const qint64 n = std::min<qint64>(max, in_.size());
        std::copy_n(in_.constData(), n, data);
        in_.remove(0, n);
        return n;
    }
    qint64 writeData(const char* data, qint64 len) override {
        // The whole write is taken at once, and bytesWritten comes on a later event-loop turn, as
        // from a port.
        owner_.onWritten(QByteArray(data, len));
        QMetaObject::invokeMethod(
            this, [this, len] { emit bytesWritten(len); }, Qt::QueuedConnection);
        return len;
    }

  private:
    MemoryLine& owner_;
    QByteArray in_;
    QByteArray system_;
};

MemoryLine::MemoryLine(ManualClock& clock)
    : clock_(clock), device_(std::make_unique<Device>(*this)) {}
MemoryLine::~MemoryLine() = default;

QIODevice& MemoryLine::io() {
    return *device_;
}

bool MemoryLine::open(int portNumber, const proto::LineSettings& s) {
    // With `refuse` set the open fails for that reason, leaving the recorded port and settings as
    // they were.
    failure_ = {};
    if (refuse) {
        failure_ = *refuse;
        return false;
    }
    openedPort = portNumber;
    settings = s;
    device_->drop();
    return device_->open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

bool MemoryLine::isOpen() const {
    return device_->isOpen();
}

void MemoryLine::close() {
    // Every delivery already scheduled then sees a stale generation and is dropped, even after a
    // later open.
    ++generation_;
    device_->close();
    device_->drop();
}

void MemoryLine::script(std::initializer_list<Answer> answers) {
    script_.insert(script_.end(), answers.begin(), answers.end());
}

void MemoryLine::arrive(const QByteArray& bytes, int afterMs, bool unheard) {
    deliver(bytes, afterMs, unheard, false, -1);
}

void MemoryLine::deliver(const QByteArray& bytes, int afterMs, bool unheard, bool inSystem,
                         int replyOf) {
    const int gen = generation_;
    auto due = [this, bytes, gen, unheard, inSystem, replyOf] {
        // Checked when due: a closed or reopened line, or a superseded reply under
        // dropsQueuedReplies, delivers nothing.
        if (gen != generation_ || !device_->isOpen())
            return;
        if (replyOf >= 0 && dropsQueuedReplies && replyOf != framesWritten_)
            return;
        if (!inSystem) {
            device_->push(bytes, unheard);
            return;
        }
        // The port is told on the clock's next move, unless the link fetches them first.
        device_->hold(bytes);
        // A zero-time clock timer, tied to the device so it never fires once the device is gone,
        // releases the held bytes at the clock's next move.
        clock_.at(
            0, [this] { device_->release(); }, device_.get());
    };
    // Even with no delay the bytes come on a later event-loop turn, never inside the write that
    // asked for them.
    if (afterMs <= 0)
        QMetaObject::invokeMethod(device_.get(), due, Qt::QueuedConnection);
    else
        clock_.at(afterMs, due, device_.get());
}

void MemoryLine::fetchWaitingInput() {
    device_->fetch();
}

void MemoryLine::fail() {
    QMetaObject::invokeMethod(
        device_.get(),
        [this] {
            if (onFailure)
                onFailure();
        },
        Qt::QueuedConnection);
}

void MemoryLine::onWritten(const QByteArray& bytes) {
    ++framesWritten_;
    written.push_back(bytes);
    writtenAt.push_back(clock_.nowMs());
    Answer a;
    if (!script_.empty()) {
        a = script_.front();
        script_.pop_front();
    } else if (answer) {
        a = answer(bytes);
    }
    if (a.bytes.isEmpty())
        return;
    // Pieces stay between one and the reply's length, the last taking the rest: 7 bytes in 3
    // pieces are 2, 2 and 3, due at delayMs, delayMs plus pauseMs, and delayMs plus twice pauseMs.
    const int pieces = std::clamp<int>(a.pieces, 1, int(a.bytes.size()));
    const qsizetype size = a.bytes.size() / pieces;
    for (int k = 0; k < pieces; ++k) {
        const qsizetype from = k * size;
        const QByteArray piece = k == pieces - 1 ? a.bytes.mid(from) : a.bytes.mid(from, size);
        // Pieces carry this frame's number, already counted, so any later write makes them stale
        // for a checker that drops queued replies.
        deliver(piece, a.delayMs + k * a.pauseMs, a.unheard, a.inSystem, framesWritten_);
    }
}

QByteArray MemoryLine::frame(const QByteArray& text) {
    // The checker's own framing, not the program's, so that the two are tested against each
    // other.
    return QByteArray::fromStdString(CheckerSim::frame(text.toStdString()));
}

std::function<MemoryLine::Answer(const QByteArray& frame)> CheckerThatHoldsWhatItIsSent() {
    auto held = std::make_shared<std::map<char, QByteArray>>();
    return [held](const QByteArray& frame) {
        const QByteArray text = frame.mid(1, frame.size() - 4); // STX, text, sum, ETX
        const char letter = text.isEmpty() ? '\0' : text.at(0);
        if (letter == 's' || letter == 'c' || letter == 't' || letter == 'o') {
            const auto it = held->find(letter);
            return MemoryLine::Answer{
                MemoryLine::frame(QByteArray(1, letter) + (it == held->end() ? "" : it->second))};
        }
        // A setting's letter is stored under its query's: a frame with text "T25" makes the next
        // 't' answer "t25".
        if (letter == 'S' || letter == 'C' || letter == 'T' || letter == 'O')
            (*held)[char(letter - 'A' + 'a')] = text.mid(1);
        return MemoryLine::Answer{QByteArray(1, proto::ACK)};
    };
}

MemoryLine& UseMemoryLine(AppState& s, int replyTimeoutMs) {
    // A manual clock already in the state is reused; a missing or other clock is replaced by a new
    // manual one.
    auto* clock = dynamic_cast<ManualClock*>(s.SteadyTime.get());
    if (!clock)
        clock = &UseManualClock(s);
    auto line = std::make_unique<MemoryLine>(*clock);
    MemoryLine& l = *line;
    s.Device.Link = std::make_shared<SerialLink>(s, std::move(line));
    s.Device.Link->replyTimeoutMs = replyTimeoutMs;
    s.Device.Link->stopPollMs = 2;
    s.Device.Link->open();
    return l;
}
