#include "device/serial_link.h"

#include "device/serial_protocol.h"
#include "model/app_state.h"
#include "platform/dialogs.h"
#include "platform/numeric.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {
// A time long enough ago that a quiet time counted from it has passed.
constexpr qint64 LongAgo = std::numeric_limits<qint64>::min() / 2;

bool isStrayKind(char c) {
    return c == proto::NAK || c == proto::ACK || c == proto::ETX;
}

// Bytes of the kinds a stray byte is (ACK, NAK, ETX), and nothing else.
bool straysOnly(const QByteArray& r) {
    return !r.isEmpty() && std::all_of(r.begin(), r.end(), isStrayKind);
}

// The whole, checked frame of a reply that holds one among bytes of the kinds a stray byte is
// (ACK, NAK, ETX) before or after it; empty when it holds none, or anything else.
std::optional<QByteArray> WholeFrameAmongStrays(const QByteArray& reply) {
    const qsizetype stx = reply.indexOf(proto::STX);
    const qsizetype etx = stx < 0 ? -1 : reply.indexOf(proto::ETX, stx);
    if (etx < 0 || (stx == 0 && etx == reply.size() - 1))
        return std::nullopt; // no whole frame, or one that is the whole reply already
    for (qsizetype i = 0; i < stx; ++i)
        if (!isStrayKind(reply[i]))
            return std::nullopt;
    for (qsizetype i = etx + 1; i < reply.size(); ++i)
        if (!isStrayKind(reply[i]))
            return std::nullopt;
    QByteArray frame = reply.mid(stx, etx - stx + 1);
    if (proto::JudgeReply(frame).kind != proto::ReplyKind::Data)
        return std::nullopt;
    return frame;
}

// Holds a flag up for the life of a scope.
struct Raised {
    explicit Raised(bool& flag) : b(flag) { b = true; }
    ~Raised() { b = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;
    bool& b;
};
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
    rxFrame_.clear();
    // Another checker, or another cable, may be behind the port now: its delays are its own.
    frameSendsAt_.clear();
    repliesAt_.clear();
    pendingControlAt_ = -1;
    frameReplied_ = false;
    longestDelayMs_ = 0;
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

qint64 SerialLink::nextReplyDueMs(qint64 now) const {
    // A checker that takes one frame at a time answers a frame's sends one after another, each
    // as long after the one before as it takes: its answers come ever later after their sends,
    // but no further apart than the first came after the first send, or two came apart.
    std::vector<qint64> replies = repliesAt_;
    if (pendingControlAt_ >= 0 && now - pendingControlAt_ >= resendQuietMs())
        replies.push_back(pendingControlAt_);
    if (replies.empty() || frameSendsAt_.empty())
        return LongAgo;
    qint64 gap = replies.front() - frameSendsAt_.front();
    for (size_t k = 1; k < replies.size(); ++k)
        gap = std::max(gap, replies[k] - replies[k - 1]);
    return replies.back() + gap;
}

void SerialLink::countPendingControl() {
    if (pendingControlAt_ >= 0)
        repliesAt_.push_back(pendingControlAt_);
    pendingControlAt_ = -1;
}

qsizetype SerialLink::repliesHeard(qint64 now) const {
    return repliesAt_.size() +
           (pendingControlAt_ >= 0 && now - pendingControlAt_ >= resendQuietMs() ? 1 : 0);
}

qint64 SerialLink::owedDelayMs(qint64 now) const {
    // The checker answers in order, dropping a reply at most: the k-th reply answers the k-th
    // send or a later one, so it came no later after its send than after the k-th.
    std::vector<qint64> replies = repliesAt_;
    if (pendingControlAt_ >= 0 && now - pendingControlAt_ >= resendQuietMs())
        replies.push_back(pendingControlAt_);
    qint64 longest = longestDelayMs_;
    for (size_t k = 0; k < replies.size() && k < frameSendsAt_.size(); ++k)
        longest = std::max(longest, replies[k] - frameSendsAt_[k]);
    return longest;
}

void SerialLink::noteInput(const QByteArray& chunk) {
    if (chunk.isEmpty())
        return;
    askingSince_ = -1;
    const qint64 now = clock_->nowMs();
    lastByteMs_ = now;
    heardSinceSend_ = true;
    // A NAK, and nothing else, after the last send's wait ran out and before the next frame goes
    // out (wherever the link reads it: a wait for a quiet line, the read before the write): that
    // send's answer, a refusal rather than silence.
    if (lastSendUnanswered_) {
        lastSendUnanswered_ = false;
        if (answers.unanswered > 0 && chunk.count(proto::NAK) == chunk.size()) {
            --answers.unanswered;
            ++answers.refused;
        }
    }
    const int replyLengthMs = resendQuietMs();
    if (settling_ && markerAnsweredAt_ < 0)
        markerHeard_ = chunk.count(proto::NAK) == chunk.size() && markerHeard_ != Heard::Other
                           ? Heard::NakOnly
                           : Heard::Other;
    for (char c : chunk) {
        // A byte that is not the reply awaited, nor one that a marker's reply still to come
        // settles, may be a reply the checker owed or noise that took the place of one: what it
        // still owes is no longer known.
        if (!awaitingReply_ && (!settling_ || markerAnsweredAt_ >= 0))
            owed_ = Owed::Unknown;
        // The frames that come whole, known by their letter: the marker's reply among them.
        if (c == proto::STX) {
            // An ACK or NAK that a frame follows within a reply's length is a stray byte before
            // that frame, not a reply of its own.
            if (pendingControlAt_ >= 0 && now - pendingControlAt_ >= replyLengthMs)
                countPendingControl();
            pendingControlAt_ = -1;
            rxFrame_ = QByteArray(1, c);
        } else if (!rxFrame_.isEmpty()) {
            rxFrame_ += c;
            if (c == proto::ETX) {
                const proto::Judgement j = proto::JudgeReply(rxFrame_);
                if (j.kind == proto::ReplyKind::Data) {
                    repliesAt_.push_back(now);
                    frameReplied_ = true;
                    if (takingReply_ && heardReply_.isEmpty())
                        heardReply_ = j.payload;
                }
                if (settling_ && markerAnsweredAt_ < 0 && j.kind == proto::ReplyKind::Data &&
                    !j.payload.isEmpty()) {
                    markerAnsweredAt_ = int(markerSent_.indexOf(j.payload[0]));
                    // Everything sent before the send it answers is settled; its later sends
                    // may still be answered.
                    if (markerAnsweredAt_ >= 0)
                        owed_ = markerAnsweredAt_ + 1 == int(markerSent_.size())
                                    ? Owed::Nothing
                                    : Owed::MarkerSends;
                }
            }
            if (c == proto::ETX || c == proto::ACK || c == proto::NAK ||
                rxFrame_.size() > proto::MaxReplyLength)
                rxFrame_.clear();
        }
        // An ACK or NAK alone is a reply unless a frame follows it at once; two within a reply's
        // length of each other count once. One after a checked frame of the sends counted is none:
        // a checker says "not yet" before it has the sample, never after it has sent it; after
        // it, an ACK or NAK alone is noise (or a NAK to a frame the line damaged, which the wait
        // for the last send's answer covers).
        if ((c == proto::ACK || c == proto::NAK) && !frameReplied_) {
            if (pendingControlAt_ >= 0 && now - pendingControlAt_ >= replyLengthMs)
                countPendingControl();
            pendingControlAt_ = now;
        }
    }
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
        if (draining_)
            wake();
        return;
    }
    d.ReplyBuffer += d.InputChunk;
    // The answer to a marker's later send, owed from before this frame: never this frame's reply
    // (unless this frame asks what the marker did).
    while (!staleLetters_.isEmpty() && d.ReplyBuffer.startsWith(proto::STX)) {
        const qsizetype end = d.ReplyBuffer.indexOf(proto::ETX);
        if (end < 0)
            break;
        const proto::Judgement j = proto::JudgeReply(d.ReplyBuffer.left(end + 1));
        if (j.kind != proto::ReplyKind::Data || j.payload.isEmpty() ||
            !staleLetters_.contains(j.payload[0]) || frame_.mid(1, 1) == j.payload.left(1))
            break;
        d.ReplyBuffer.remove(0, end + 1);
    }
    // A whole, checked frame after stray ACKs, NAKs or ETXs (or before them) is the reply.
    bool strays = false;
    if (const std::optional<QByteArray> frame = WholeFrameAmongStrays(d.ReplyBuffer)) {
        d.ReplyBuffer = *frame;
        d.ReplyComplete = true;
        strays = true;
    }
    qsizetype lead = 0;
    while (lead < d.ReplyBuffer.size() && isStrayKind(d.ReplyBuffer[lead]))
        ++lead;
    if (d.ReplyBuffer.size() - lead > proto::MaxReplyLength) {
        // Never a reply of ours: drop it so that the buffer cannot grow with line noise.
        d.ReplyBuffer.clear();
        d.ReplyComplete = true;
    }
    if (!d.ReplyBuffer.isEmpty()) {
        const char last = d.ReplyBuffer.back();
        if (last == proto::ETX || last == proto::ACK || last == proto::NAK)
            d.ReplyComplete = true;
    }
    if (d.ReplyComplete && awaitingReply_) {
        // What comes from here on is not this reply. Only a clean one leaves nothing owed: a
        // NAK or a damaged frame may be noise in the place of the reply, which may still come,
        // and a stray byte before a reply is noise on the line.
        awaitingReply_ = false;
        if (cleanIfAnswered_ && !strays &&
            (d.ReplyBuffer == QByteArray(1, proto::ACK) ||
             proto::JudgeReply(d.ReplyBuffer).kind == proto::ReplyKind::Data)) {
            owed_ = Owed::Nothing;
            staleLetters_.clear();
            if (lastFrameSentMs_ >= 0)
                longestDelayMs_ = std::max(longestDelayMs_, clock_->nowMs() - lastFrameSentMs_);
        }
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

int SerialLink::replyWaitMs() const {
    if (giveUpAtMs < 0)
        return replyTimeoutMs;
    return int(std::clamp<long long>(giveUpAtMs - clock_->nowMs(), 0, replyTimeoutMs));
}

void SerialLink::wakeAtTimeout(ClockTimer& timer, bool* ended) {
    timer.setSingleShot(true);
    connect(&timer, &ClockTimer::timeout, this, [this, ended] {
        if (ended)
            *ended = true;
        wake();
    });
}

SerialLink::Step SerialLink::awaitQuietLine(int quietMs, qint64 since, qint64 untilMs) {
    DeviceState& d = s_.Device;
    ClockTimer quiet(*clock_);
    wakeAtTimeout(quiet, nullptr);
    const Raised draining(draining_);
    for (;;) {
        d.InputChunk = takeInput();
        if (const Step st = stopOrFailure(); st != Step::Done)
            return st;
        const qint64 now = clock_->nowMs();
        const qint64 quietAt = std::max(since, lastByteMs_) + quietMs;
        if (now >= quietAt)
            return Step::Done;
        if (outOfTime())
            return Step::OutOfTime;
        if (untilMs >= 0 && now >= untilMs)
            return Step::NotQuiet;
        qint64 until = giveUpAtMs >= 0 ? std::min<qint64>(quietAt, giveUpAtMs) : quietAt;
        if (untilMs >= 0)
            until = std::min(until, untilMs);
        quiet.start(int(until - now));
        waitForWake();
    }
}

SerialLink::Step SerialLink::settleByQuietLine() {
    DeviceState& d = s_.Device;
    const int replyLengthMs = resendQuietMs();
    const qint64 quietMs =
        std::min<qint64>(longestResendGapMs_, std::numeric_limits<int>::max() / 4) + replyLengthMs;
    const qint64 start = clock_->nowMs();
    const qint64 sends = qint64(frameSendsAt_.size());
    const qint64 lastSend = frameSendsAt_.empty() ? LongAgo : frameSendsAt_.back();
    ClockTimer timer(*clock_);
    wakeAtTimeout(timer, nullptr);
    {
        const Raised draining(draining_);
        for (;;) {
            d.InputChunk = takeInput();
            if (const Step st = stopOrFailure(); st != Step::Done)
                return st;
            const qint64 now = clock_->nowMs();
            // Every send answered, or the last one too long ago for its answer to come: later
            // than the longest delay seen, and the next answer later after the last one than
            // the longest gap seen between them, by as much as a reply time-out of jitter.
            const qint64 answeredBy =
                repliesHeard(now) >= sends
                    ? start
                    : std::max({start, lastSend + owedDelayMs(now) + replyTimeoutMs,
                                nextReplyDueMs(now) + replyTimeoutMs});
            const qint64 readyAt = std::max(lastByteMs_ + quietMs, answeredBy);
            if (now >= readyAt)
                break;
            if (outOfTime())
                return Step::OutOfTime;
            // A line whose noise never stops gives up a reply time-out after the quiet wanted.
            const qint64 noisyUntil =
                std::max(start + quietMs, answeredBy) + std::max(replyTimeoutMs, 1);
            if (now >= noisyUntil)
                return Step::NotQuiet;
            qint64 until = std::min(readyAt, noisyUntil);
            if (giveUpAtMs >= 0)
                until = std::min<qint64>(until, giveUpAtMs);
            // An ACK or NAK alone counts as a reply once no frame has followed it.
            if (pendingControlAt_ >= 0 && pendingControlAt_ + replyLengthMs > now)
                until = std::min(until, pendingControlAt_ + replyLengthMs);
            timer.start(int(std::max<qint64>(1, until - now)));
            waitForWake();
        }
    }
    // As many replies as sends: each answered its own send, in order, and says how late the line
    // answers.
    if (const qint64 now = clock_->nowMs(); repliesHeard(now) == sends)
        longestDelayMs_ = owedDelayMs(now);
    // Every send of the frame owed has been answered, or will not be. A marker's later send that
    // may still be answered before the recording began keeps its letter.
    settling_ = false;
    markerSent_.clear();
    owed_ = staleLetters_.isEmpty() ? Owed::Nothing : Owed::MarkerSends;
    longestResendGapMs_ = 0;
    return Step::Done;
}

void SerialLink::markerAnswered() {
    // Everything sent before the marker's send that was answered has been answered or never will
    // be (noteInput has said whether the checker owes nothing now). What may still come is the
    // replies to the marker's later sends, known by their letters.
    settling_ = false;
    owedFrame_ = frame_;
    staleLetters_.clear();
    for (char c : markerSent_.mid(markerAnsweredAt_ + 1))
        if (!staleLetters_.contains(c))
            staleLetters_ += c;
    markerSent_.clear();
}

SerialLink::Step SerialLink::sendMarker(bool paced) {
    if (!settling_) {
        settling_ = true;
        markerSent_.clear();
        markerAnsweredAt_ = -1;
    }
    // A query whose reply none of those that may still come can be taken for: not of the owed
    // frame's letter, nor of a marker's whose sends may still be answered. Each send of it takes
    // another letter (a line may damage the replies to one), among three at most: a letter sent
    // again marks from its first send, and two are left for the next marker.
    QByteArray used;
    for (char c : markerSent_)
        if (!used.contains(c))
            used += c;
    char letter = 0;
    if (used.size() < 3)
        for (char c : {'s', 't', 'v', 'i', 'c', 'o'})
            if (owedFrame_.mid(1, 1) != QByteArray(1, c) && !staleLetters_.contains(c) &&
                !used.contains(c)) {
                letter = c;
                break;
            }
    if (letter == 0)
        letter = used.isEmpty() ? 's' : used[markerSent_.size() % used.size()];
    if (paced)
        if (const Step st = awaitQuietLine(resendQuietMs(), LongAgo); st != Step::Done)
            return st;
    if (outOfTime())
        return Step::OutOfTime;
    replyCompletedAt_ = {};
    if (const Step st = writeFrame(proto::FrameCommand(QByteArray(1, letter)),
                                   [&] {
                                       markerSent_ += letter;
                                       markerHeard_ = Heard::Nothing;
                                   });
        st != Step::Done)
        return st;

    // Its reply, or a reply to one of its earlier sends; everything before is dropped.
    ClockTimer wait(*clock_);
    bool waited = false;
    wakeAtTimeout(wait, &waited);
    const int waitMs = replyWaitMs();
    wait.start(waitMs);
    const Raised draining(draining_);
    for (;;) {
        s_.Device.InputChunk = takeInput();
        if (const Step st = stopOrFailure(); st != Step::Done)
            return st;
        if (markerAnsweredAt_ >= 0) {
            markerAnswered();
            return Step::Done;
        }
        if (waited) {
            // What the system holds as the time-out is looked at came before it: read it too.
            line_->fetchWaitingInput();
            s_.Device.InputChunk = takeInput();
            if (markerAnsweredAt_ >= 0) {
                markerAnswered();
                return Step::Done;
            }
            // The checker's answer to this send of the command's, as a frame's would count: a
            // checker that refuses every frame refuses the marker too, and a command that cannot
            // go out for it is refused, not left without a reply.
            if (markerHeard_ != Heard::Nothing || waitMs >= replyTimeoutMs) {
                ++answers.sends;
                if (markerHeard_ == Heard::NakOnly) {
                    ++answers.refused;
                } else if (markerHeard_ == Heard::Nothing) {
                    ++answers.unanswered;
                    // A NAK found before the next send goes out is this one's answer.
                    lastSendUnanswered_ = true;
                }
            }
            return outOfTime() ? Step::OutOfTime : Step::Done;
        }
        waitForWake();
    }
}

SerialLink::Step SerialLink::writeFrame(const QByteArray& frame,
                                        const std::function<void()>& written) {
    DeviceState& d = s_.Device;
    // Whatever is left from an earlier exchange must not be taken for this reply: it is read now,
    // what the system holds of it included, and noted for what it is (a late NAK is the last
    // send's answer) rather than dropped unread.
    {
        const Raised draining(draining_);
        d.InputChunk = takeInput();
        line_->fetchWaitingInput();
        d.InputChunk += takeInput();
    }
    // From here on a NAK answers this frame.
    lastSendUnanswered_ = false;
    heardSinceSend_ = false;
    d.ReplyComplete = false;
    d.ReplyBuffer.clear();
    if (io_.write(frame) != frame.size()) {
        reportPortError();
        return Step::PortError;
    }
    // Out to the line now rather than on the event loop's next turn.
    line_->flushOutput();
    ++sends_;
    // The checker's silence counts from the first question it leaves unanswered.
    if (askingSince_ < 0)
        askingSince_ = clock_->nowMs();
    // Noted before the yield below, in which the reply may come already.
    written();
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

SerialLink::Step SerialLink::SendCommandFrame(bool paced, bool& sent) {
    DeviceState& d = s_.Device;
    sent = false;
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
    d.InputChunk = takeInput();
    if (settling_ && markerAnsweredAt_ >= 0)
        markerAnswered(); // its reply came while the link was idle
    if (settling_ || (owed_ != Owed::Nothing && frame_ != owedFrame_)) {
        // The marker's waits (or the quiet line's) are this command's: they count against its
        // bound. A line that does not go quiet leaves the frame unsent, as an unanswered send.
        if (checkerRecording) {
            if (const Step st = settleByQuietLine(); st != Step::Done)
                return st == Step::NotQuiet ? Step::Done : st;
        } else if (const Step st = sendMarker(paced); st != Step::Done || settling_) {
            return st;
        }
        paced = false; // the marker's reply was whole, or the line is quiet
    }
    if (paced)
        if (const Step st = awaitQuietLine(resendQuietMs(), LongAgo); st != Step::Done)
            return st;
    if (outOfTime())
        return Step::OutOfTime;
    const Step st = writeFrame(frame_, [&] {
        sent = true;
        if (answers.firstSentAtMs < 0)
            answers.firstSentAtMs = clock_->nowMs();
        if (onTurnaround && replyCompletedAt_ != std::chrono::steady_clock::time_point{})
            onTurnaround(std::chrono::steady_clock::now() - replyCompletedAt_);
        replyCompletedAt_ = {};
        const qint64 now = clock_->nowMs();
        longestResendGapMs_ = frame_ == lastSentFrame_ && lastFrameSentMs_ >= 0
                                  ? std::max(longestResendGapMs_, now - lastFrameSentMs_)
                                  : 0;
        if (frame_ != lastSentFrame_) {
            frameSendsAt_.clear();
            repliesAt_.clear();
            pendingControlAt_ = -1;
            frameReplied_ = false;
        }
        frameSendsAt_.push_back(now);
        lastSentFrame_ = frame_;
        lastFrameSentMs_ = now;
        owedFrame_ = frame_;
        // Until its reply has come clean, this send is owed. Its clean reply leaves nothing owed
        // only when nothing owed before could be taken for it: not the reply to an earlier send
        // left unanswered or unplaced (the same frame sent again among them), nor to a marker's
        // later send that asked what this frame asks.
        cleanIfAnswered_ = owed_ == Owed::Nothing ||
                           (owed_ == Owed::MarkerSends && !staleLetters_.contains(frame_[1]));
        owed_ = Owed::Unknown;
        awaitingReply_ = true;
    });
    return st;
}

SerialLink::Step SerialLink::ReceiveReply(bool lastOfCycle) {
    DeviceState& d = s_.Device;
    // The reply collected since the send is kept: on a fast line it may already be complete.
    d.PortError = false;
    d.ReplyTimedOut = false;
    const int waitMs = replyWaitMs();
    const qint64 waitEndsAt = clock_->nowMs() + waitMs;
    replyTimer_.start(waitMs);
    d.LinkAborted = false;
    d.AbortRequest = false;
    for (;;) {
        if (!d.ReplyComplete && !d.ReplyTimedOut && !portFailed_)
            waitForWake();
        if (const Step st = stopOrFailure(); st != Step::Done)
            return st;
        // What the system holds as the time-out is looked at came before it: read it too.
        if (d.ReplyTimedOut)
            line_->fetchWaitingInput();
        if (io_.bytesAvailable() > 0)
            onReadyRead();
        if (d.ReplyComplete || d.ReplyTimedOut)
            break;
    }
    replyTimer_.stop();
    awaitingReply_ = false;
    // The last send of a cycle decides how the cycle ends: stray bytes alone are its answer only
    // once its whole wait has gone by without the reply after them.
    if (d.ReplyComplete)
        if (const Step st = awaitFrameAfterStray(lastOfCycle && waitOutLastSend ? waitEndsAt : -1);
            st != Step::Done)
            return st;
    // A reply already in when the time-out or the bound is looked at (its last byte and the
    // wake-up handled in one turn) is the send's answer: it came before the next send.
    const bool cut = waitMs < replyTimeoutMs;
    if (d.ReplyComplete)
        d.ReplyTimedOut = false;
    replyCut_ = d.ReplyTimedOut && cut && d.ReplyBuffer.isEmpty();
    if (d.ReplyTimedOut)
        d.ReplyBuffer.clear();
    return Step::Done;
}

SerialLink::Step SerialLink::awaitFrameAfterStray(qint64 waitUntil) {
    DeviceState& d = s_.Device;
    // What answers the frame: a frame (or anything but stray bytes), and for a command that an
    // ACK answers, an ACK among stray NAKs or ETXs before or after it: the checker acknowledged
    // it, whatever noise came with the acknowledgement.
    auto answered = [&](const QByteArray& r) {
        return !straysOnly(r) || (ackAnswers && r.contains(proto::ACK));
    };
    auto takeAck = [&] {
        if (ackAnswers && straysOnly(d.ReplyBuffer) && d.ReplyBuffer.contains(proto::ACK))
            d.ReplyBuffer = QByteArray(1, proto::ACK);
    };
    if (answered(d.ReplyBuffer)) {
        takeAck();
        return Step::Done;
    }
    const QByteArray strays = d.ReplyBuffer;
    const int replyLengthMs = resendQuietMs();
    ClockTimer quiet(*clock_);
    wakeAtTimeout(quiet, nullptr);
    d.ReplyComplete = false;
    for (;;) {
        if (io_.bytesAvailable() > 0)
            onReadyRead();
        if (d.ReplyComplete) {
            if (answered(d.ReplyBuffer))
                break;
            d.ReplyComplete = false; // more stray bytes
        }
        const qint64 now = clock_->nowMs();
        // A frame under way keeps the wait alive until it ends, or until the line is quiet (and
        // the wait asked for has gone by).
        const qint64 quietAt = std::max(lastByteMs_ + replyLengthMs, waitUntil);
        if (now >= quietAt || outOfTime())
            break;
        quiet.start(int(std::max<qint64>(
            1, (giveUpAtMs >= 0 ? std::min<qint64>(quietAt, giveUpAtMs) : quietAt) - now)));
        waitForWake();
        if (const Step st = stopOrFailure(); st != Step::Done)
            return st;
    }
    d.ReplyComplete = true;
    takeAck();
    // A whole reply wait after stray bytes that brought nothing after them: they were the
    // checker's own answer (a refusal), and the command's later cycles take its NAKs at once.
    if (waitUntil >= 0 && !answered(d.ReplyBuffer) && !outOfTime())
        waitOutLastSend = false;
    if (d.ReplyBuffer.isEmpty()) {
        d.ReplyBuffer = strays;
    } else if (!straysOnly(d.ReplyBuffer) && d.ReplyBuffer[0] != proto::STX) {
        // A frame the line damaged after the stray bytes is that, not a refusal; noise after
        // them leaves them as they came.
        const qsizetype stx = d.ReplyBuffer.indexOf(proto::STX);
        if (stx > 0 && straysOnly(d.ReplyBuffer.left(stx)))
            d.ReplyBuffer.remove(0, stx);
        else
            d.ReplyBuffer = strays;
    }
    return Step::Done;
}

// The link is in a transaction for the life of a scope, a stop request set directly in the state
// looked at meanwhile.
struct SerialLink::Transaction {
    explicit Transaction(SerialLink& link) : l(link) {
        l.inTransaction_ = true;
        l.stopPoll_.start(l.stopPollMs);
    }
    ~Transaction() {
        l.inTransaction_ = false;
        l.awaitingReply_ = false; // a reply still to come is one the transaction left owed
        l.takingReply_ = false;
        l.stopPoll_.stop();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    SerialLink& l;
};

SerialLink::Outcome SerialLink::TransactCommand() {
    if (inTransaction_)
        return Outcome::Busy;
    const Transaction transaction(*this);

    DeviceState& d = s_.Device;
    // Every send of this transaction writes the same frame, whatever a handler that runs during
    // a wait does to TransmitBuffer.
    frame_ = d.TransmitBuffer;
    bool paced = paceNext_;
    paceNext_ = false;
    auto ended = [&d](Step st) {
        if (const std::optional<Outcome> o = endedBy(st))
            return *o;
        d.TransactionFailed = true;
        d.ReplyBuffer.clear();
        return Outcome::GaveUp;
    };
    for (int cycle = 1;; ++cycle) {
        int sends = 0;
        d.TransactionFailed = false;
        for (;;) {
            bool sent = false;
            if (const Step st = SendCommandFrame(paced, sent); st != Step::Done)
                return ended(st);
            const int sendsThisCycle = std::clamp(sendsPerCycle, 1, proto::MaxSendsPerCycle);
            if (sent) {
                if (const Step st = ReceiveReply(sends + 1 == sendsThisCycle); st != Step::Done)
                    return ended(st);
                // A wait the bound cut short with nothing come is no answer of the checker's:
                // neither a refusal nor silence for a whole time-out.
                if (!replyCut_) {
                    ++answers.sends;
                    if (!d.ReplyBuffer.isEmpty() && d.ReplyBuffer[0] == proto::NAK) {
                        ++answers.refused;
                    } else if (!heardSinceSend_) {
                        ++answers.unanswered;
                        lastSendUnanswered_ = true;
                    }
                }
            } else {
                // The marker before the frame went unanswered, or the line never went quiet for
                // it: a send without a reply.
                d.ReplyTimedOut = true;
                d.ReplyBuffer.clear();
            }
            ++sends;
            // Every further send follows a time-out or a reply of no use.
            paced = true;
            if (sends < sendsThisCycle &&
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

std::optional<SerialLink::Outcome> SerialLink::endedBy(Step st) {
    switch (st) {
    case Step::Aborted:
        return Outcome::Aborted;
    case Step::PortError:
        return Outcome::PortError;
    case Step::Done:
    case Step::OutOfTime:
    case Step::NotQuiet:
        break;
    }
    return std::nullopt;
}

SerialLink::Outcome SerialLink::AwaitOwedReply() {
    DeviceState& d = s_.Device;
    if (inTransaction_)
        return Outcome::Busy;
    d.ReplyBuffer.clear();
    if (!checkerRecording || owed_ == Owed::Nothing || frameSendsAt_.empty())
        return Outcome::GaveUp;
    const Transaction transaction(*this);
    // As a send does: a stop request made while no transaction ran is not this wait's.
    d.PortError = false;
    d.LinkAborted = false;
    d.AbortRequest = false;
    if (!line_->isOpen() || portFailed_) {
        reportPortError();
        return Outcome::PortError;
    }
    heardReply_.clear();
    takingReply_ = true;
    // The wait the next frame would have before it: what comes in it is dropped but for the
    // reply taken.
    if (const std::optional<Outcome> o = endedBy(settleByQuietLine()))
        return *o;
    if (heardReply_.isEmpty())
        return Outcome::GaveUp;
    d.ReplyBuffer = heardReply_;
    return Outcome::Data;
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
           QStringLiteral(" is the port that cable is on (Factory \u203A Configurations \u203A "
                          "Serial Port chooses it).");
}
