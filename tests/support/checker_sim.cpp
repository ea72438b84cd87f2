/*
 * Plays a serial-line checker on a pseudo-terminal. The program opens the slave side by its path,
 * and one background thread reads the master side, collects STX…ETX frames and answers each one
 * from the simulated run and the programmed settings. Before an answer goes out, configured faults
 * can change it, delay it, drop it or add noise to it. Setters and queries on other threads share
 * the simulator's state under m_. sendM_ keeps writes in order: held late replies, immediate
 * replies and dropped queues never interleave. start() must come before anything can be received,
 * and stop() (also run by the destructor) ends the thread before the descriptors close.
 */
#include "support/checker_sim.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {
constexpr char STX = 0x02, ETX = 0x03, ACK = 0x06, NAK = 0x15;

// The three fault kinds that put one stray control byte on the line ahead of, or instead of, the
// real answer.
bool isStray(CheckerSim::FaultKind k) {
    using FK = CheckerSim::FaultKind;
    return k == FK::StrayAck || k == FK::StrayNak || k == FK::StrayEtx;
}

// Formats a value as the checker's four-digit field, clamped to 0…9999 and zero-padded: 42 gives
// "0042", -5 gives "0000" and 12345 gives "9999".
std::string four(int v) {
    if (v < 0)
        v = 0;
    if (v > 9999)
        v = 9999;
    char b[8];
    std::snprintf(b, sizeof b, "%04d", v);
    return b;
}
} // namespace

CheckerSim::CheckerSim() = default;
// Stops and joins the reader thread before the object goes, so loop() never runs on freed members.
CheckerSim::~CheckerSim() {
    stop();
}

// Sums the text's bytes and writes the low eight bits as two upper-case hex digits. "ab" sums to
// 195 (0xC3) and gives "C3"; a sum of 256 or more keeps only its low byte. A sum under 16, such as
// the empty text's 0, gives one digit and a blank, so the field is always two characters wide,
// which loop() relies on when it splits a frame.
std::string CheckerSim::checksum(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    int sum = 0;
    for (unsigned char c : text)
        sum += c;
    std::string s;
    if (sum < 16) {
        s += hex[sum];
        s += ' ';
    } else {
        s += hex[(sum >> 4) & 0xF];
        s += hex[sum & 0xF];
    }
    return s;
}

// A whole frame is STX, the text, its two-character checksum and ETX; loop() parses the same
// layout in reverse.
std::string CheckerSim::frame(const std::string& text) {
    return std::string(1, STX) + text + checksum(text) + std::string(1, ETX);
}

// Both sides are made raw so that the control bytes STX, ETX, ACK and NAK pass through unchanged.
// If openpty fails, nothing is started and no thread runs.
bool CheckerSim::start() {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
        return false;
    slavePath_ = name;
    termios t{};
    if (tcgetattr(slave_, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
    }
    if (tcgetattr(master_, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(master_, TCSANOW, &t);
    }
    running_ = true;
    // running_ is set before the thread starts, so loop() does not leave at once.
    thread_ = std::thread([this] { loop(); });
    return true;
}

// Clears running_ first so that loop() and any Hold wait in handle() end, and joins before
// closing, so the thread never uses a closed descriptor. A second call finds nothing to join and
// only -1 descriptors.
void CheckerSim::stop() {
    running_ = false;
    if (thread_.joinable())
        thread_.join();
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    master_ = slave_ = -1;
}

void CheckerSim::setRun(const Run& run) {
    std::lock_guard g(m_);
    run_ = run;
}
CheckerSim::Run CheckerSim::run() const {
    std::lock_guard g(m_);
    return run_;
}
void CheckerSim::setLive(char liveLetter, int liveLength) {
    std::lock_guard g(m_);
    liveLetter_ = liveLetter;
    liveLength_ = liveLength;
}
void CheckerSim::setLiveInterval(int intervalMs) {
    std::lock_guard g(m_);
    liveIntervalMs_ = intervalMs;
}
void CheckerSim::setNotYet(NotYet mode) {
    std::lock_guard g(m_);
    notYet_ = mode;
}
void CheckerSim::setNotYetPolls(int polls) {
    std::lock_guard g(m_);
    notYetPolls_ = polls;
}
void CheckerSim::setWhileRecording(WhileRecording mode) {
    std::lock_guard g(m_);
    whileRecording_ = mode;
}
// Replaces any letter fault already set for that letter: count answers get the fault once 'after'
// frames of that letter have passed without it.
void CheckerSim::noiseBurst(char letter, FaultKind kind, int count, int after) {
    Fault f;
    f.kind = kind;
    f.times = count;
    f.after = after;
    setFault(letter, f);
}
// Negative values clamp to 0, which turns the strays off; the count restarts, so the next stray
// comes on the every-th frame from now.
void CheckerSim::setStrayEvery(int every) {
    std::lock_guard g(m_);
    strayEvery_ = std::max(0, every);
    strayCount_ = 0;
}
void CheckerSim::setOffsets(const std::string& offsetFields) {
    std::lock_guard g(m_);
    offsets_ = offsetFields;
}
void CheckerSim::setFault(char letter, Fault f) {
    std::lock_guard g(m_);
    faults_[letter] = f;
}
void CheckerSim::setFaultsOn(const std::string& command, std::vector<Fault> faults) {
    std::lock_guard g(m_);
    commandFaults_[command] = std::move(faults);
}
bool CheckerSim::lineDrained() const {
    // A line the checker closed carries nothing more (its other side only reports the hang-up).
    if (slave_ < 0 || lineClosed_)
        return true;
    // A poll of the program's side of the pseudo-terminal first delivers what the kernel still
    // holds on its way there, so no input here means none is coming; nor does anything come once
    // the checker's side has gone (the program's side then reads as hung up).
    pollfd p{slave_, POLLIN, 0};
    return ::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN) || (p.revents & POLLHUP);
}
void CheckerSim::setReplyDelay(std::chrono::microseconds delay) {
    std::lock_guard g(m_);
    replyDelay_ = delay;
}
void CheckerSim::setReplacement(char letter, const std::string& text) {
    std::lock_guard g(m_);
    replacements_[letter] = text;
}
void CheckerSim::clearFaults() {
    std::lock_guard g(m_);
    faults_.clear();
    commandFaults_.clear();
}
std::vector<CheckerSim::Frame> CheckerSim::frames() const {
    std::lock_guard g(m_);
    return frames_;
}
// A frame with empty text never counts, whatever the letter.
int CheckerSim::framesWith(char letter) const {
    std::lock_guard g(m_);
    int n = 0;
    for (const Frame& f : frames_)
        n += !f.text.empty() && f.text[0] == letter;
    return n;
}
void CheckerSim::clearFrames() {
    std::lock_guard g(m_);
    frames_.clear();
}
CheckerSim::Programmed CheckerSim::programmed() const {
    std::lock_guard g(m_);
    return programmed_;
}

void CheckerSim::setDropsQueuedReplies(bool drops) {
    std::lock_guard g(m_);
    dropsQueued_ = drops;
}

void CheckerSim::releaseLateRepliesByHand(bool byHand) {
    std::lock_guard g(m_);
    releaseByHand_ = byHand;
}

// Each held reply is reported once, but it stays in held_ until it is sent or dropped, so the ids
// returned here can still be given to releaseHeldReply.
std::vector<CheckerSim::HeldReply> CheckerSim::takeNewHeldReplies() {
    std::lock_guard g(m_);
    std::vector<HeldReply> fresh;
    for (Held& h : held_)
        if (!h.reported) {
            h.reported = true;
            fresh.push_back(h.reply);
        }
    return fresh;
}

// Takes the oldest held reply off the queue under m_ and writes it with m_ released, so setters do
// not wait on the line. Callers hold sendM_, which keeps the order. Stray noise bytes do not stamp
// a frame's reply time.
void CheckerSim::sendHead() {
    std::string bytes;
    Clock::time_point received;
    bool noise = false;
    {
        std::lock_guard g(m_);
        if (held_.empty())
            return;
        bytes = held_.front().bytes;
        received = held_.front().received;
        noise = held_.front().noise;
        held_.erase(held_.begin());
    }
    writeBytes(bytes);
    if (!noise)
        noteReplied(received);
}

// Searches from the newest frame because the matching one is almost always last. The received time
// serves as the frame's key; if no frame has it, nothing changes.
void CheckerSim::noteReplied(Clock::time_point received) {
    const Clock::time_point replied = Clock::now();
    std::lock_guard g(m_);
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
        if (it->received == received) {
            it->replied = replied;
            break;
        }
}

// Only the head of the queue can be released, so held replies always leave in the order they were
// queued; any other id returns false and sends nothing.
bool CheckerSim::releaseHeldReply(long long id) {
    std::lock_guard s(sendM_);
    {
        std::lock_guard g(m_);
        if (held_.empty() || held_.front().reply.id != id)
            return false;
    }
    sendHead();
    return true;
}

// Writes at once only when the reply is not late and nothing is queued ahead of it; otherwise it
// is queued so it cannot pass an earlier reply. Returns true only for an immediate write.
bool CheckerSim::deliver(const std::string& bytes, int lateMs, Clock::time_point received,
                         bool noise) {
    std::lock_guard s(sendM_);
    {
        std::lock_guard g(m_);
        if (lateMs >= 0 || !held_.empty()) {
            // The checker gets to this frame once it has answered the one before.
            Held h;
            h.bytes = bytes;
            h.received = received;
            h.noise = noise;
            h.reply.id = ++heldIds_;
            // A zero or negative lateness that still has to queue (because something is ahead)
            // waits at least 1 ms.
            h.reply.delayMs = std::max(lateMs, 1);
            h.reply.afterPrevious = !held_.empty();
            // A queued reply's wait starts when the one before it is due. Example: the head is due
            // at T+50 and a frame received at T+10 queues with no lateness, so it gets 1 ms and is
            // due at max(T+10, T+50)+1 = T+51.
            const Clock::time_point from =
                h.reply.afterPrevious ? std::max(received, lastDue_) : received;
            h.due = from + std::chrono::milliseconds(h.reply.delayMs);
            lastDue_ = h.due;
            held_.push_back(h);
            return false;
        }
    }
    writeBytes(bytes);
    return true;
}

// Sends at most one held reply per call, the head, once it is due; loop() calls this on every
// pass. When releaseLateRepliesByHand is set, nothing leaves except through releaseHeldReply.
void CheckerSim::releaseDue() {
    std::lock_guard s(sendM_);
    {
        std::lock_guard g(m_);
        if (releaseByHand_ || held_.empty() || Clock::now() < held_.front().due)
            return;
    }
    sendHead();
}

// Retries partial writes until all bytes are out, and gives up silently on an error, a zero write
// or a closed line.
void CheckerSim::writeBytes(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size() && master_ >= 0) {
        ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

// Frames are collected across reads. handle() runs on this same thread, so its delays and Hold
// waits also delay reading and releasing.
void CheckerSim::loop() {
    std::string pending;
    bool inFrame = false;
    while (running_) {
        releaseDue();
        if (master_ < 0) { // the line was closed on purpose
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        pollfd p{master_, POLLIN, 0};
        bool holding = false;
        {
            std::lock_guard g(m_);
            holding = !held_.empty();
        }
        // While replies are held, the poll waits 1 ms instead of 10, so a due reply leaves within
        // about a millisecond.
        if (::poll(&p, 1, holding ? 1 : 10) <= 0)
            continue;
        if (!(p.revents & POLLIN)) {
            // The program's side is closed (POLLHUP); wait until it opens the port again.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        char buf[512];
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        for (ssize_t i = 0; i < n && master_ >= 0; ++i) {
            const char c = buf[i];
            // An STX always restarts the frame, dropping any partial text before it.
            if (c == STX) {
                inFrame = true;
                pending.clear();
            } else if (c == ETX && inFrame) {
                inFrame = false;
                // The last two characters are taken as the checksum. Fewer than two characters
                // make the frame count as a bad checksum, so it is answered with NAK.
                if (pending.size() >= 2) {
                    std::string text = pending.substr(0, pending.size() - 2);
                    handle(text, checksum(text) == pending.substr(pending.size() - 2));
                } else {
                    handle(pending, false);
                }
            } else if (inFrame) {
                pending += c;
                // Text longer than 64 characters abandons the frame; bytes after it are ignored
                // until the next STX, and an ETX outside a frame is ignored as well.
                if (pending.size() > 64) // not a frame of ours
                    inFrame = false;
            }
        }
    }
}

// Builds the reply text for one frame, or empty for no framed reply. Setting commands ('S', 'C',
// 'T', 'O', 'B', 'E') return empty with ack set, and handle() answers those with a bare ACK.
// number() reads only leading digits, so "12x" gives 12 and an empty argument gives 0.
std::string CheckerSim::replyTo(const std::string& text, bool& ack) {
    // Called with m_ held.
    ack = false;
    const char letter = text.empty() ? '\0' : text[0];
    const std::string arg = text.size() > 1 ? text.substr(1) : std::string();
    auto number = [](const std::string& s) {
        int v = 0;
        for (char c : s) {
            if (c < '0' || c > '9')
                break;
            v = v * 10 + (c - '0');
        }
        return v;
    };
    switch (letter) {
    case 's':
        return "s" + std::to_string(run_.sampleCode);
    case 'c': {
        if (!run_.maskReply.empty())
            return "c" + run_.maskReply;
        // Always eight characters, channel 1 first; a six-channel checker sends "0" for the two
        // channels it does not have.
        std::string m = run_.mask.substr(0, 8);
        // A mask of "111111" is sent as "c11111100".
        m.resize(8, '0');
        return "c" + m;
    }
    case 't':
        return "t" + std::to_string(run_.countCode);
    case 'i':
        return "i" + four(run_.intTemp);
    case 'v':
        return "v" + four(run_.battery);
    case 'o':
        return "o" + offsets_;
    case 'R': {
        if (arg.empty())
            return "";
        // For "R203", series 2 and block 3 give the eight values at indexes 24…31. A series that
        // is not a digit, or an index past the stored values, is sent as "0000".
        const int series = arg[0] - '0';
        const int block = number(arg.substr(1));
        std::string r = "R";
        for (int j = 0; j < 8; ++j) {
            const size_t idx = size_t(block) * 8 + size_t(j);
            const auto& s = run_.series[size_t(series >= 0 && series <= 9 ? series : 0)];
            r += four(series >= 0 && series <= 9 && idx < s.size() ? s[idx] : 0);
        }
        return r;
    }
    case 'Q': {
        const int idx = number(arg);
        // Out of range, or asked while no run is recording, the poll gets a framed "E" instead of
        // values.
        if (!programmed_.running || idx >= liveLength_)
            return "E";
        std::string r(1, liveLetter_);
        auto at = [&](int series) {
            const auto& s = run_.series[size_t(series)];
            return size_t(idx) < s.size() ? s[size_t(idx)] : 0;
        };
        r += four(at(0)) + four(at(1));
        // The reply carries series 0 and 1, then one series per mask character, up to eight, from
        // series 2 on.
        for (size_t c = 0; c < run_.mask.size() && c < 8; ++c)
            r += four(at(int(c) + 2));
        return r;
    }
    // Each setting is copied into run_ as well, so later queries ('s', 'c', 't', 'o') echo what
    // the program set.
    case 'S':
        programmed_.sampleTime = number(arg);
        run_.sampleCode = programmed_.sampleTime;
        ack = true;
        return "";
    case 'C':
        programmed_.mask = arg;
        run_.mask = arg;
        run_.maskReply.clear();
        ack = true;
        return "";
    case 'T':
        programmed_.countCode = number(arg);
        run_.countCode = programmed_.countCode;
        ack = true;
        return "";
    case 'O':
        programmed_.offsets = arg;
        offsets_ = arg;
        ack = true;
        return "";
    // Restarts live timing and forgets how often each index was polled, so not-yet counts and due
    // times start fresh with each run.
    case 'B':
        liveStart_ = std::chrono::steady_clock::now();
        asked_.clear();
        programmed_.running = true;
        ++programmed_.starts;
        ack = true;
        return "";
    case 'E':
        programmed_.running = false;
        ++programmed_.stops;
        ack = true;
        return "";
    // Unknown letters get no reply at all.
    default:
        return "";
    }
}

void CheckerSim::handle(const std::string& text, bool checksumOk) {
    const Clock::time_point received = Clock::now();
    // Counted once the answer is out, whichever way this ends.
    struct Handled {
        std::atomic<long long>& n;
        ~Handled() { ++n; }
    } handled{handled_};
    std::string out;
    Fault fault;
    bool faulty = false;
    bool strayFault = false; // a stray byte of line noise comes before the answer, if any
    // A live poll for an index the checker has not sampled yet: held until it has, answered at
    // once with NAK or ACK, or left unanswered.
    bool notYet = false;
    if (checksumOk && !text.empty() && text[0] == 'Q') {
        std::chrono::steady_clock::time_point due;
        NotYet mode;
        {
            std::lock_guard g(m_);
            int idx = 0;
            for (size_t i = 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
                idx = idx * 10 + (text[i] - '0');
            // A poll for index idx is due idx intervals after 'B': with 500 ms intervals, index 4
            // is due 2000 ms after the start. With no interval or no run, due is the clock's zero,
            // which is never in the future.
            due = liveStart_ + std::chrono::milliseconds(int64_t(idx) * liveIntervalMs_);
            if (liveIntervalMs_ <= 0 || !programmed_.running)
                due = {};
            mode = notYet_;
            // asked_ counts polls per index, so each index is answered "not yet" for its first
            // notYetPolls_ polls. Hold mode instead waits out the due time.
            if (notYetPolls_ > 0 && programmed_.running && mode != NotYet::Hold &&
                asked_[idx]++ < notYetPolls_)
                notYet = true;
        }
        // The wait happens outside m_ but on the reader thread, so nothing else is read until it
        // ends; stop() ends it early.
        if (mode == NotYet::Hold) {
            while (running_ && std::chrono::steady_clock::now() < due)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else if (!notYet) {
            notYet = std::chrono::steady_clock::now() < due;
        }
    }
    {
        // Takes sendM_ before m_, the same order as deliver and releaseDue, so a held reply being
        // sent cannot be cut off halfway.
        std::lock_guard s(sendM_);
        std::lock_guard g(m_);
        if (dropsQueued_)
            held_.clear(); // what it had not sent yet is lost to the new frame
    }
    std::chrono::microseconds delay{0};
    {
        std::lock_guard g(m_);
        // The reply time starts equal to the received time and is stamped later by noteReplied
        // only when a reply is actually sent.
        frames_.push_back({text, checksumOk, received, received});
        delay = replyDelay_;
        if (!checksumOk) {
            out = std::string(1, NAK);
        } else {
            const char letter = text.empty() ? '\0' : text[0];
            // A fault first lets its 'after' frames pass untouched, then fires. A positive times
            // counts down, and a negative one never runs out.
            auto apply = [&](Fault& f) {
                if (f.after > 0) {
                    --f.after;
                } else if (f.times != 0) {
                    fault = f;
                    faulty = true;
                    if (f.times > 0)
                        --f.times;
                }
            };
            // A checker that records a run and answers polls alone takes no other command but
            // "E", whatever else the line does.
            const bool pollsOnly = programmed_.running &&
                                   whileRecording_ != WhileRecording::AnswersAll && letter != 'Q' &&
                                   letter != 'E';
            if (pollsOnly) {
                // no fault of the letter applies: the checker does not answer the command
            } else if (auto c = commandFaults_.find(text); c != commandFaults_.end()) {
                std::vector<Fault>& queue = c->second;
                // Spent faults at the front of a command's queue are dropped, so the next queued
                // fault takes over. A command with its own entry never falls back to the letter's
                // fault.
                while (!queue.empty() && queue.front().after == 0 && queue.front().times == 0)
                    queue.erase(queue.begin());
                if (!queue.empty())
                    apply(queue.front());
            } else if (auto it = faults_.find(letter); it != faults_.end()) {
                apply(it->second);
            }
            // Every every-th ordinary frame without a fault of its own gets a one-time stray,
            // cycling ACK, NAK and ETX.
            if (!pollsOnly && !faulty && strayEvery_ > 0 && ++strayCount_ % strayEvery_ == 0) {
                static const FaultKind strays[] = {FaultKind::StrayAck, FaultKind::StrayNak,
                                                   FaultKind::StrayEtx};
                fault = Fault{strays[straySent_++ % 3], 1, 20, 0, 2};
                faulty = true;
            }
            strayFault = faulty && isStray(fault.kind);
            // A frame the checker refuses, or never gets whole, changes nothing in it.
            const bool takesNothing =
                pollsOnly ||
                (faulty && (fault.kind == FaultKind::Nak || fault.kind == FaultKind::LateNak)) ||
                (strayFault && fault.own != Fault::Own::Reply);
            bool ack = false;
            // replyTo is skipped for refused frames, so a NAKed 'S' leaves the sample time as it
            // was.
            const std::string reply = takesNothing ? std::string() : replyTo(text, ack);
            out = ack ? std::string(1, ACK) : reply.empty() ? std::string() : frame(reply);
            if (notYet)
                out = notYet_ == NotYet::Silent
                          ? std::string()
                          : std::string(1, notYet_ == NotYet::Nak ? NAK : ACK);
            if (pollsOnly)
                out = whileRecording_ == WhileRecording::NaksOthers ? std::string(1, NAK)
                                                                    : std::string();
            if (strayFault && fault.own != Fault::Own::Reply)
                out = fault.own == Fault::Own::Nak ? std::string(1, NAK) : std::string();
            if (faulty) {
                // Acknowledged commands are distorted as if their reply were the frame "A".
                const std::string payload = ack ? std::string("A") : reply;
                switch (fault.kind) {
                case FaultKind::Silence:
                    out.clear();
                    break;
                case FaultKind::Nak:
                    out = std::string(1, NAK);
                    break;
                case FaultKind::BadChecksum: {
                    std::string f = frame(payload.empty() ? "x" : payload);
                    // The checksum's second character becomes '1' if it was '0' and '0' otherwise,
                    // so it never matches.
                    f[f.size() - 2] = f[f.size() - 2] == '0' ? '1' : '0';
                    out = f;
                    break;
                }
                case FaultKind::WrongLetter:
                    out = frame("Z" + payload.substr(1));
                    break;
                case FaultKind::ShortReply:
                    // Only the letter and one '0' sit between STX and ETX, with no checksum.
                    out = std::string(1, STX) + payload.substr(0, 1) + "0" + std::string(1, ETX);
                    break;
                case FaultKind::OverLongReply:
                    out = frame(payload + std::string(48, '0'));
                    break;
                case FaultKind::NoiseBeforeStx:
                    out = "\x7f\x55zz" + out;
                    break;
                case FaultKind::SplitChunks:
                    break;
                case FaultKind::CloseLine:
                    break;
                case FaultKind::EndRun:
                    out = frame("E");
                    break;
                case FaultKind::ReplaceText:
                    out = frame(replacements_[letter]);
                    break;
                case FaultKind::Late:
                case FaultKind::StrayAck:
                case FaultKind::StrayNak:
                case FaultKind::StrayEtx:
                    break;
                case FaultKind::LateNak:
                    out = std::string(1, NAK);
                    break;
                case FaultKind::Garbage: {
                    // Noise that sometimes looks like the start or end of a frame.
                    static const std::string kinds[] = {
                        std::string("\x7f\xff\x13Q9", 5),
                        std::string("\x02Q\xe1\x80#\x03", 6),
                        std::string("\x02\x02\x02\x03", 4),
                        std::string("\xfeQ0250\x06\x03\x15", 9),
                    };
                    // The four noise strings take turns across Garbage faults.
                    out = kinds[size_t(garbageSent_++) % 4];
                    break;
                }
                }
            }
        }
    }
    // The delay counts from reception, so time spent in a Hold wait already counts toward it;
    // silence is not delayed.
    if (delay.count() > 0 && !out.empty())
        std::this_thread::sleep_until(received + delay);
    // The closed line gives no reply, and loop() then idles. lineDrained reports true from here
    // on.
    if (faulty && fault.kind == FaultKind::CloseLine) {
        ::close(master_);
        master_ = -1;
        lineClosed_ = true;
        return;
    }
    if (faulty && fault.kind == FaultKind::SplitChunks && out.size() >= 3) {
        // The reply goes out in thirds: 10 bytes go as 3, 3 and 4, with pauseMs between them. It
        // is written at once under sendM_, so nothing interleaves, but it does not wait for held
        // replies or stamp the frame's reply time.
        const size_t a = out.size() / 3, b = 2 * out.size() / 3;
        std::lock_guard s(sendM_);
        writeBytes(out.substr(0, a));
        std::this_thread::sleep_for(std::chrono::milliseconds(fault.pauseMs));
        writeBytes(out.substr(a, b - a));
        std::this_thread::sleep_for(std::chrono::milliseconds(fault.pauseMs));
        writeBytes(out.substr(b));
        return;
    }
    if (!out.empty() || strayFault) {
        // Only Late and LateNak delay the reply here; -1 means that it is sent at once unless
        // something is queued.
        int lateMs = faulty && (fault.kind == FaultKind::Late || fault.kind == FaultKind::LateNak)
                         ? fault.pauseMs
                         : -1;
        if (strayFault) {
            const char stray = fault.kind == FaultKind::StrayAck   ? ACK
                               : fault.kind == FaultKind::StrayNak ? NAK
                                                                   : ETX;
            // The reply follows the stray byte, pauseMs after the checker got to the frame.
            const bool atOnce = deliver(std::string(1, stray),
                                        fault.strayMs > 0 ? fault.strayMs : -1, received, true);
            // A held stray makes the reply queue after it, so only the rest of the pause is added.
            // With strayMs 5 and pauseMs 20, the stray is due at received+5 and the reply 15 ms
            // later, at received+20.
            lateMs = atOnce ? fault.pauseMs : std::max(fault.pauseMs - fault.strayMs, 0);
        }
        // A reply that was queued gets its time stamped in sendHead instead.
        if (!out.empty() && deliver(out, lateMs, received))
            noteReplied(received);
    }
}
