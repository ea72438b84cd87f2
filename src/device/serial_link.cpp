#include "device/serial_link.h"

#include "device/serial_protocol.h"
#include "model/app_state.h"
#include "platform/dialogs.h"
#include "platform/numeric.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// A time long enough ago that a quiet time counted from it has passed.
constexpr qint64 LongAgo = std::numeric_limits<qint64>::min() / 2;
} // namespace

SerialLink::SerialLink(AppState& state, std::unique_ptr<SerialLine> line)
    : s_(state), clock_(state.SteadyTime), line_(std::move(line)), io_(line_->io()),
      replyTimer_(*clock_), stopPoll_(*clock_) {
    replyTimer_.setSingleShot(true);
    connect(&replyTimer_, &ClockTimer::timeout, this, [this] {
        s_.Device.ReplyTimedOut = true;
        wake();
    });
    connect(&stopPoll_, &ClockTimer::timeout, this, [this] { wake(); });
    connect(&io_, &QIODevice::readyRead, this, &SerialLink::onReadyRead);
    connect(&io_, &QIODevice::bytesWritten, this, [this] { wake(); });
    line_->onFailure = [this] { onLineFailed(); };
    wait_ = std::make_unique<QEventLoop>();
}

SerialLink::~SerialLink() {
    line_->onFailure = nullptr;
    if (line_->isOpen())
        line_->close();
}

void SerialLink::setPortNumber(int n) {
    if (!line_->isOpen())
        portNumber_ = n;
}

bool SerialLink::setSettings(const QString& settings) {
    auto ls = proto::ParseLineSettings(settings);
    if (!ls)
        return false;
    settings_ = settings;
    if (line_->isOpen())
        line_->applySettings(*ls);
    return true;
}

bool SerialLink::open() {
    if (line_->isOpen())
        return true;
    portFailed_ = false;
    if (!line_->open(portNumber_,
                     proto::ParseLineSettings(settings_).value_or(proto::LineSettings{})))
        return false;
    askingSince_ = clock_->nowMs();
    return true;
}

long long SerialLink::silentForMs() const {
    return askingSince_ < 0 ? 0 : clock_->nowMs() - askingSince_;
}

int SerialLink::resendQuietMs() const {
    const proto::LineSettings ls =
        proto::ParseLineSettings(settings_).value_or(proto::LineSettings{});
    // A start bit, the data bits, the parity bit if any and the stop bits per character.
    const int bits = 1 + ls.dataBits + (ls.parity == 'n' ? 0 : 1) + ls.stopBits;
    const double ms = 1000.0 * proto::MaxReplyLength * bits / std::max(1, ls.baud);
    return std::max(1, int(std::ceil(ms)));
}

void SerialLink::discardLateReplies(int frames, int quietMs) {
    if (inTransaction_)
        return;
    // The caller has dealt with the late replies it expects: the link waits for none of its own.
    struct Settled {
        int& owed;
        ~Settled() { owed = 0; }
    } settled{owed_};
    if (frames <= 0 || !line_->isOpen())
        return;
    ClockTimer quiet(*clock_);
    quiet.setSingleShot(true);
    bool quietEnded = false;
    connect(&quiet, &ClockTimer::timeout, this, [&] {
        quietEnded = true;
        wake();
    });
    lateRepliesSeen_ = 0;
    long long before = sends_;
    quiet.start(quietMs);
    while (!quietEnded && lateRepliesSeen_ < frames && line_->isOpen() && !portFailed_ &&
           !s_.Device.AbortRequest && sends_ == before) {
        const int seen = lateRepliesSeen_;
        waitForWake();
        if (io_.bytesAvailable() > 0)
            onReadyRead();
        if (lateRepliesSeen_ != seen)
            quiet.start(quietMs); // still answering: give it the quiet time again
    }
    lateRepliesSeen_ = -1;
}

void SerialLink::close() {
    if (line_->isOpen())
        line_->close();
}

void SerialLink::FrameCommand() {
    DeviceState& d = s_.Device;
    const proto::Checksum c = proto::ChecksumOf(d.TransmitBuffer);
    d.ChecksumSum = c.sum;
    d.ChecksumText = c.text;
    d.TransmitBuffer = proto::FrameCommand(d.TransmitBuffer);
}

void SerialLink::requestStop() {
    s_.Device.AbortRequest = true;
    wake();
}

void SerialLink::wake() {
    woken_ = true;
    if (waiting_)
        wait_->quit();
}

void SerialLink::waitForWake() {
    woken_ = false;
    waiting_ = true;
    clock_->waitUntil([this] { return woken_; }, *wait_);
    waiting_ = false;
}

void SerialLink::onLineFailed() {
    portFailed_ = true;
    wake();
}

void SerialLink::noteInput(const QByteArray& chunk) {
    if (chunk.isEmpty())
        return;
    askingSince_ = -1;
    lastByteMs_ = clock_->nowMs();
    // Each reply ends in ETX, ACK or NAK, none of which a frame's text holds.
    int ends = 0;
    for (char c : chunk)
        if (c == proto::ETX || c == proto::ACK || c == proto::NAK)
            ++ends;
    owed_ = std::max(0, owed_ - ends);
    if (lateRepliesSeen_ >= 0)
        lateRepliesSeen_ += ends;
}

QByteArray SerialLink::takeInput() {
    QByteArray chunk = io_.readAll();
    noteInput(chunk);
    return chunk;
}

void SerialLink::onReadyRead() {
    DeviceState& d = s_.Device;
    d.InputChunk = takeInput();
    if (!inTransaction_ || draining_) {
        // Nothing is waiting for it: dropped (a wait that drops what comes looks again).
        if (draining_ || lateRepliesSeen_ >= 0)
            wake();
        return;
    }
    d.ReplyBuffer += d.InputChunk;
    if (d.ReplyBuffer.size() > proto::MaxReplyLength) {
        // Never a reply of ours: drop it so that the buffer cannot grow with line noise.
        d.ReplyBuffer.clear();
        d.ReplyComplete = true;
    }
    if (!d.ReplyBuffer.isEmpty()) {
        const char last = d.ReplyBuffer.back();
        if (last == proto::ETX || last == proto::ACK || last == proto::NAK)
            d.ReplyComplete = true;
    }
    if (d.ReplyComplete) {
        if (onTurnaround)
            replyCompletedAt_ = std::chrono::steady_clock::now();
        wake();
    }
}

void SerialLink::abortLink() {
    replyTimer_.stop();
    close();
    s_.Device.LinkAborted = true;
    s_.Device.AbortRequest = false;
}

void SerialLink::reportPortError() {
    replyTimer_.stop();
    close();
    s_.Device.PortError = true;
    const dlg::Message m{PortErrorText(portNumber_, line_->lineFailure()),
                         QStringLiteral("Error Message"), dlg::Icon::Critical, dlg::Buttons::Ok};
    if (waitOnPortError)
        s_.Dialogs->message(m);
    else
        s_.Dialogs->openMessage(m, nullptr, nullptr, {});
}

QString PortErrorText(int portNumber, const PortOpenFailure& why) {
    QString text = QStringLiteral("Com Port ") + num::format(portNumber, QStringLiteral("0")) +
                   QStringLiteral(" Error !");
    if (why.reason != PortOpenFailure::Reason::None)
        text += QStringLiteral("\n\n") + DescribeOpenFailure(why, portNumber);
    return text;
}

SerialLink::Step SerialLink::stopOrFailure() {
    if (s_.Device.AbortRequest) {
        abortLink();
        return Step::Aborted;
    }
    if (portFailed_ || !line_->isOpen()) {
        reportPortError();
        return Step::PortError;
    }
    return Step::Done;
}

bool SerialLink::outOfTime() const {
    return giveUpAtMs >= 0 && clock_->nowMs() >= giveUpAtMs;
}

SerialLink::Step SerialLink::awaitQuietLine(int quietMs, qint64 since, bool untilAnswered) {
    DeviceState& d = s_.Device;
    ClockTimer quiet(*clock_);
    quiet.setSingleShot(true);
    connect(&quiet, &ClockTimer::timeout, this, [this] { wake(); });
    draining_ = true;
    struct Draining {
        bool& b;
        ~Draining() { b = false; }
    } draining{draining_};
    for (;;) {
        d.InputChunk = takeInput();
        if (const Step st = stopOrFailure(); st != Step::Done)
            return st;
        if (untilAnswered && owed_ == 0)
            return Step::Done;
        const qint64 now = clock_->nowMs();
        const qint64 quietAt = std::max(since, lastByteMs_) + quietMs;
        if (now >= quietAt)
            return Step::Done;
        if (outOfTime())
            return Step::OutOfTime;
        const qint64 until = giveUpAtMs >= 0 ? std::min<qint64>(quietAt, giveUpAtMs) : quietAt;
        quiet.start(int(until - now));
        waitForWake();
    }
}

SerialLink::Step SerialLink::SendCommandFrame(bool paced) {
    DeviceState& d = s_.Device;
    d.PortError = false;
    // A stop request made while no transaction ran is not this one's; one made during the waits
    // below is.
    d.LinkAborted = false;
    d.AbortRequest = false;
    if (!line_->isOpen() || portFailed_) {
        reportPortError();
        return Step::PortError;
    }
    if (outOfTime())
        return Step::OutOfTime;
    if (owed_ > 0 && frame_ != owedFrame_) {
        // The wait for another frame's late replies is the link's, not this command's: its time
        // does not count against the command's bound.
        const qint64 from = clock_->nowMs();
        const long long bound = std::exchange(giveUpAtMs, -1);
        const Step st = awaitQuietLine(replyTimeoutMs, lastOwedSendMs_, true);
        giveUpAtMs = bound < 0 ? bound : bound + (clock_->nowMs() - from);
        if (st != Step::Done)
            return st;
    }
    if (paced)
        if (const Step st = awaitQuietLine(resendQuietMs(), LongAgo, false); st != Step::Done)
            return st;
    if (outOfTime())
        return Step::OutOfTime;
    // Whatever is left from an earlier exchange must not be taken for this reply.
    d.InputChunk = takeInput();
    line_->dropInput();
    d.ReplyComplete = false;
    d.ReplyBuffer.clear();
    if (io_.write(frame_) != frame_.size()) {
        reportPortError();
        return Step::PortError;
    }
    // Out to the line now rather than on the event loop's next turn.
    line_->flushOutput();
    if (onTurnaround && replyCompletedAt_ != std::chrono::steady_clock::time_point{})
        onTurnaround(std::chrono::steady_clock::now() - replyCompletedAt_);
    replyCompletedAt_ = {};
    ++sends_;
    if (frame_ != owedFrame_) {
        owedFrame_ = frame_;
        owed_ = 0;
    }
    ++owed_;
    lastOwedSendMs_ = clock_->nowMs();
    // The checker's silence counts from the first question it leaves unanswered.
    if (askingSince_ < 0)
        askingSince_ = clock_->nowMs();
    for (;;) {
        // A frame already on the line needs one yield, not a wait for its bytesWritten.
        if (io_.bytesToWrite() == 0)
            QCoreApplication::processEvents();
        else
            waitForWake();
        if (const Step st = stopOrFailure(); st != Step::Done)
            return st;
        if (io_.bytesToWrite() == 0)
            return Step::Done;
    }
}

SerialLink::Step SerialLink::ReceiveReply() {
    DeviceState& d = s_.Device;
    // The reply collected since the send is kept: on a fast line it may already be complete.
    d.PortError = false;
    d.ReplyTimedOut = false;
    int waitMs = replyTimeoutMs;
    if (giveUpAtMs >= 0)
        waitMs = int(std::clamp<long long>(giveUpAtMs - clock_->nowMs(), 0, replyTimeoutMs));
    replyTimer_.start(waitMs);
    d.LinkAborted = false;
    d.AbortRequest = false;
    for (;;) {
        if (!d.ReplyComplete && !d.ReplyTimedOut && !portFailed_)
            waitForWake();
        if (const Step st = stopOrFailure(); st != Step::Done)
            return st;
        if (io_.bytesAvailable() > 0)
            onReadyRead();
        if (d.ReplyComplete || d.ReplyTimedOut)
            break;
    }
    replyTimer_.stop();
    if (d.ReplyTimedOut)
        d.ReplyBuffer.clear();
    return Step::Done;
}

SerialLink::Outcome SerialLink::TransactCommand() {
    if (inTransaction_)
        return Outcome::Busy;
    inTransaction_ = true;
    struct Done {
        SerialLink* l;
        ~Done() {
            l->inTransaction_ = false;
            l->stopPoll_.stop();
        }
    } done{this};
    stopPoll_.start(stopPollMs);

    DeviceState& d = s_.Device;
    // Every send of this transaction writes the same frame, whatever a handler that runs during
    // a wait does to TransmitBuffer.
    frame_ = d.TransmitBuffer;
    bool paced = paceNext_;
    paceNext_ = false;
    auto ended = [&d](Step st) {
        switch (st) {
        case Step::Aborted:
            return Outcome::Aborted;
        case Step::PortError:
            return Outcome::PortError;
        case Step::Done:
        case Step::OutOfTime:
            break;
        }
        d.TransactionFailed = true;
        d.ReplyBuffer.clear();
        return Outcome::GaveUp;
    };
    for (int cycle = 1;; ++cycle) {
        int sends = 0;
        d.TransactionFailed = false;
        for (;;) {
            if (const Step st = SendCommandFrame(paced); st != Step::Done)
                return ended(st);
            if (const Step st = ReceiveReply(); st != Step::Done)
                return ended(st);
            ++sends;
            // Every further send follows a time-out or a reply of no use.
            paced = true;
            if (sends < std::clamp(sendsPerCycle, 1, proto::MaxSendsPerCycle) &&
                (d.ReplyBuffer.isEmpty() || d.ReplyBuffer[0] == proto::NAK))
                continue;
            break;
        }
        // A cycle fails only when its sends all went unanswered or were refused: a valid reply
        // counts on whichever send it came, since the checker has acted on that frame.
        if (d.ReplyTimedOut || d.ReplyBuffer.isEmpty() || d.ReplyBuffer[0] == proto::NAK)
            d.TransactionFailed = true;
        const proto::Judgement j = proto::JudgeReply(d.ReplyBuffer);
        if (!j.checksum.text.isEmpty()) {
            d.ChecksumSum = j.checksum.sum;
            d.ChecksumText = j.checksum.text;
        }
        if (j.kind == proto::ReplyKind::AckNak)
            return Outcome::AckNak;
        if (j.kind == proto::ReplyKind::Invalid)
            d.TransactionFailed = true;
        if (!d.TransactionFailed) {
            d.ReplyBuffer = j.payload;
            return Outcome::Data;
        }
        if (maxCycles > 0 && cycle >= maxCycles) {
            d.ReplyBuffer.clear();
            return Outcome::GaveUp;
        }
    }
}

SerialLink& DeviceLink(AppState& s) {
    if (!s.Device.Link)
        s.Device.Link = std::make_shared<SerialLink>(
            s, s.Device.MakeLine ? s.Device.MakeLine(s.ProgramDir)
                                 : std::unique_ptr<SerialLine>(std::make_unique<NoDeviceLine>()));
    return *s.Device.Link;
}

static QString portOpenErrorText(int portNumber) {
    return QStringLiteral("RS-232 Port ") + num::format(portNumber, QStringLiteral("0")) +
           QStringLiteral(" Open Error !");
}

void ShowPortOpenError(AppState& s, int portNumber, const QString& detail) {
    s.Device.PortError = true;
    QString text = portOpenErrorText(portNumber);
    if (!detail.isEmpty())
        text += QStringLiteral("\n\n") + detail;
    s.Dialogs->msgBox(text, dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("Error Message"));
}

void ShowPortOpenFailure(AppState& s, const SerialLink& link) {
    s.Device.PortError = true;
    s.Dialogs->msgBox(portOpenErrorText(link.portNumber()) + QStringLiteral("\n\n") +
                          DescribeOpenFailure(link.openFailure(), link.portNumber()),
                      dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("Error Message"));
}

QString SilentCheckerHint(const SerialLink& link) {
    QString port = QStringLiteral("COM") + num::format(link.portNumber(), QStringLiteral("0"));
    const QString device = link.line().deviceName();
    if (!device.isEmpty())
        port += QStringLiteral(" (") + device + u')';
    return QStringLiteral("Check that the checker is switched on, that its cable is plugged in at "
                          "both ends, and that ") +
           port +
           QStringLiteral(" is the port that cable is on (the Serial Port window chooses it).");
}
