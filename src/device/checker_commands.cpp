#include "device/checker_commands.h"

#include "device/serial_link.h"
#include "device/serial_protocol.h"
#include "model/app_state.h"
#include "platform/dialogs.h"
#include "platform/numeric.h"
#include "platform/steady_clock.h"

#include <algorithm>

namespace checker {

bool OpenPortFor(AppState& s, const QString& lineSettings) {
    SerialLink& link = DeviceLink(s);
    link.setPortNumber(s.Options.CommPortIdx + 1); // taken only while the port is closed
    if (!link.setSettings(lineSettings)) {
        ShowPortOpenError(s, link.portNumber());
        return false;
    }
    if (!link.open()) {
        ShowPortOpenFailure(s, link);
        return false;
    }
    return true;
}

long long GiveUpAfterMs(AppState& s, Patience patience) {
    const int cycles = std::max(1, patience.cycles > 0 ? patience.cycles : s.Device.GiveUpCycles);
    const int sends = std::clamp(patience.sendsPerCycle, 1, proto::MaxSendsPerCycle);
    return (long long)cycles * sends * DeviceLink(s).replyTimeoutMs;
}

CommandEnd SendUntil(AppState& s, const QByteArray& text, char expect, bool refusedEnds,
                     const char* fallback, int fields, Patience patience) {
    SerialLink& link = DeviceLink(s);
    DeviceState& d = s.Device;
    d.TransmitBuffer = text;
    link.FrameCommand();
    const int sends = std::clamp(patience.sendsPerCycle, 1, proto::MaxSendsPerCycle);
    const long long giveUpMs = GiveUpAfterMs(s, patience);
    const long long cycleMs = (long long)sends * link.replyTimeoutMs;
    const int otherAnswers =
        std::max(1, patience.cycles > 0 ? patience.cycles : d.GiveUpCycles) * sends;
    SteadyClock& clock = link.clock();
    // The command follows the last usable reply (the one before it, or the user's click): the
    // bound counts from here, through whatever the link waits for before the frame goes out.
    const qint64 start = clock.nowMs();
    // Cycles follow one another in the transaction until the bound, which cuts the reply wait
    // that runs then short: the command gives up at the bound, wherever its cycle has got.
    const CycleBounds bounds(link, 0, sends);
    const TransactionBound bound(link, start + giveUpMs);
    // A NAK just before the reply is no refusal: each cycle's last send waits its whole reply
    // wait for the reply after stray bytes.
    const CommandAnswers answering(link, expect == proto::ACK, true);
    link.answers = {};

    // How long the command has gone without a usable reply, told once a second.
    ClockTimer waiting(clock);
    bool told = false;
    QObject::connect(&waiting, &ClockTimer::timeout, &waiting, [&] {
        told = true;
        if (link.onWaiting)
            link.onWaiting(clock.nowMs() - start);
    });
    waiting.start(1000);
    struct WaitOver {
        SerialLink& link;
        const bool& told;
        ~WaitOver() {
            if (told && link.onWaiting)
                link.onWaiting(0);
        }
    } over{link, told};

    int others = 0;
    for (;;) {
        switch (link.TransactCommand()) {
        case SerialLink::Outcome::Aborted:
        case SerialLink::Outcome::Busy:
            return CommandEnd::Stopped;
        case SerialLink::Outcome::PortError:
            return CommandEnd::PortError;
        case SerialLink::Outcome::GaveUp: {
            // The bound: no usable reply within it. Silent when nothing has come back for the
            // last cycle's worth of sends, or since the command's frame (or the marker before
            // it) first went out when the marker's wait left it less than that.
            const qint64 first =
                link.answers.firstSentAtMs >= 0 ? link.answers.firstSentAtMs : start;
            return link.silentForMs() >= std::min(cycleMs, clock.nowMs() - first)
                       ? CommandEnd::Silent
                       : CommandEnd::Damaged;
        }
        case SerialLink::Outcome::Data:
        case SerialLink::Outcome::AckNak:
            if (d.TransactionFailed && fallback)
                d.ReplyBuffer = fallback;
            else if (d.TransactionFailed && refusedEnds && RefusedTheCommand(s))
                return CommandEnd::Refused;
            if (!d.ReplyBuffer.isEmpty() && d.ReplyBuffer[0] == expect &&
                proto::ReplyFieldsReadable(d.ReplyBuffer, fields))
                return CommandEnd::Answered;
            // A cycle of NAKs (the checker took the frame for damaged), a field the line damaged
            // and an ACK alone to a command that no ACK answers (a stray byte whose reply did not
            // follow) are the line's doing, as a bad checksum is; a whole reply to something else
            // is the checker's.
            if (!patience.otherRepliesDamaged && !d.TransactionFailed &&
                (d.ReplyBuffer.isEmpty() || d.ReplyBuffer[0] != expect) &&
                d.ReplyBuffer != QByteArray(1, proto::ACK) && ++others >= otherAnswers)
                return CommandEnd::Refused;
            break;
        }
        // Asked again for a frame whose reply was of no use: once the line is quiet.
        link.paceNextSend();
    }
}

bool RefusedTheCommand(AppState& s) {
    const SerialLink::AnswerCount& a = DeviceLink(s).answers;
    const long long answered = a.sends - a.unanswered;
    return answered > 0 && a.refused == answered && a.unanswered <= a.refused;
}

QString GaveUpStatus(AppState& s, CommandEnd end) {
    const bool refused =
        end == CommandEnd::Refused || (end == CommandEnd::Damaged && RefusedTheCommand(s));
    return QString::fromLatin1(refused ? status::Refused : status::NoReply);
}

QString WaitingStatus(long long waitedMs) {
    return QString::fromLatin1(status::Waiting).arg(waitedMs / 1000);
}

namespace {

QString seconds(long long ms) {
    return QString::number(double(ms) / 1000.0);
}

// A reply as the message shows it: ACK and NAK by name, other control characters as "?".
QString shownReply(const QByteArray& reply) {
    if (reply.size() == 1 && reply[0] == proto::ACK)
        return QStringLiteral("ACK");
    if (reply.size() == 1 && reply[0] == proto::NAK)
        return QStringLiteral("NAK");
    QString out;
    for (char c : reply.left(40))
        out += c >= 0x20 && c < 0x7f ? QChar::fromLatin1(c) : u'?';
    return out;
}

QString quoted(const QByteArray& command) {
    return u'"' + QString::fromLatin1(command) + u'"';
}

// How the checker answered a command it refused: "it answered NAK", or with the sends it left
// unanswered too, "it answered NAK to 7 sends and left 5 unanswered".
QString refusals(const SerialLink::AnswerCount& a) {
    if (a.unanswered == 0)
        return QStringLiteral("it answered NAK");
    return QStringLiteral("it answered NAK to %1 send%2 and left %3 unanswered")
        .arg(a.refused)
        .arg(a.refused == 1 ? "" : "s")
        .arg(a.unanswered);
}

} // namespace

QString CommandFailureDetail(AppState& s, CommandEnd end, const QByteArray& command,
                             Patience patience) {
    const SerialLink& link = DeviceLink(s);
    const QByteArray& reply = s.Device.ReplyBuffer;
    switch (end) {
    case CommandEnd::Refused:
        if (!reply.isEmpty() && reply[0] == proto::NAK)
            return QStringLiteral("The checker refused the command ") + quoted(command) +
                   QStringLiteral(": ") + refusals(link.answers) + u'.';
        return QStringLiteral("The checker did not take the command ") + quoted(command) +
               QStringLiteral(": it kept answering something else (") + shownReply(reply) +
               QStringLiteral(").");
    case CommandEnd::Silent:
        return QStringLiteral("Nothing comes back from the checker when it is asked for ") +
               quoted(command) + QStringLiteral(". ") + SilentCheckerHint(link);
    case CommandEnd::Damaged:
        if (RefusedTheCommand(s))
            return QStringLiteral("The checker refused the command ") + quoted(command) +
                   QStringLiteral(" for ") + seconds(GiveUpAfterMs(s, patience)) +
                   QStringLiteral(" s: ") +
                   (link.answers.unanswered == 0 ? QStringLiteral("it answered every send with NAK")
                                                 : refusals(link.answers)) +
                   QStringLiteral(", as it does a frame that reaches it damaged. Check the cable "
                                  "and its plugs, or try another cable.");
        return QStringLiteral("The checker answered, but for ") +
               seconds(GiveUpAfterMs(s, patience)) + QStringLiteral(" s no reply to ") +
               quoted(command) +
               QStringLiteral(" came through whole (damaged frames, bad checksums or NAKs). "
                              "Check the cable and its plugs, or try another cable.");
    case CommandEnd::Answered:
    case CommandEnd::Stopped:
    case CommandEnd::PortError:
        break;
    }
    return {};
}

QString NotHeldDetail(AppState& s, const QByteArray& command, const QByteArray& query,
                      CommandEnd end) {
    const QString acknowledged = QStringLiteral("The checker acknowledged ") + quoted(command);
    if (end == CommandEnd::Answered)
        return acknowledged + QStringLiteral(" but does not hold it: asked with ") + quoted(query) +
               QStringLiteral(", it answers ") + quoted(s.Device.ReplyBuffer) + u'.';
    const QString why = CommandFailureDetail(s, end, query);
    if (why.isEmpty())
        return {};
    return acknowledged + QStringLiteral(" but could not be asked what it holds. ") + why;
}

QString CommandFailureText(AppState& s, CommandEnd end, const QByteArray& command,
                           Patience patience) {
    QString headline = QStringLiteral("Checker on RS-232 Port ") +
                       num::format(DeviceLink(s).portNumber(), QStringLiteral("0"));
    switch (end) {
    case CommandEnd::Refused:
        headline += QStringLiteral(" refused the command !");
        break;
    case CommandEnd::Damaged:
        headline += RefusedTheCommand(s)
                        ? QStringLiteral(" refused the command !")
                        : QStringLiteral(" answers, but the line is damaging the replies !");
        break;
    default:
        headline += QStringLiteral(" does not answer !");
        break;
    }
    return headline + QStringLiteral("\n\n") + CommandFailureDetail(s, end, command, patience);
}

void ShowCommandFailure(AppState& s, CommandEnd end, const QByteArray& command, Patience patience) {
    s.Dialogs->msgBox(CommandFailureText(s, end, command, patience), dlg::Buttons::Ok,
                      dlg::Icon::Critical, QStringLiteral("Error Message"));
}

void ShowKeyCommandFailure(AppState& s, CommandEnd end, const QByteArray& command,
                           Patience patience) {
    ShowPortOpenError(s, DeviceLink(s).portNumber(),
                      QStringLiteral("The port opened. ") +
                          CommandFailureDetail(s, end, command, patience));
}

} // namespace checker
