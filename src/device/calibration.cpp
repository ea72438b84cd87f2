#include "device/calibration.h"

#include "device/checker_commands.h"
#include "device/serial_link.h"
#include "device/serial_protocol.h"
#include "model/app_state.h"
#include "platform/numeric.h"

#include <algorithm>
#include <cmath>

namespace calib {

namespace {
// Codes per unit: tenths of a degree; the checker counts vibration in 1/174 g.
double unitsPer(Kind kind) {
    return kind == Kind::Temperature ? 10.0 : 174.0;
}
// Half a step below the limits, so that a value read back from its box compares as typed.
constexpr double Slack = 1e-9;
} // namespace

std::vector<ChannelPlan> ChannelPlans(int tavoModel, int channelCount) {
    std::vector<ChannelPlan> plans;
    const int n = std::clamp(channelCount, 0, 8);
    for (int ch = 1; ch <= n; ++ch) {
        ChannelPlan p;
        p.channel = ch;
        if (IsVibrationChannel(tavoModel, n, ch))
            p.kind = Kind::Acceleration;
        p.column = VibrationLineOf(tavoModel, n, ch) - 1;
        plans.push_back(p);
    }
    return plans;
}

QByteArray EncodeOffset(double value, Kind kind) {
    const double code = value >= 0 ? value * unitsPer(kind) : -value * unitsPer(kind) + 1000.0;
    return num::format(code, QStringLiteral("0000")).toLatin1();
}

double DecodeOffset(int code, Kind kind) {
    const double units = code < 1000 ? code : 1000 - code;
    return units / unitsPer(kind);
}

QString FormatOffset(double value, Kind kind) {
    return num::format(value,
                       kind == Kind::Temperature ? QStringLiteral("#0.0") : QStringLiteral("0.00"));
}

double OffsetLimit(Kind kind) {
    return kind == Kind::Temperature ? 19.9 : 0.19;
}

std::optional<QString> StepOffset(const QString& boxText, Kind kind, bool up) {
    const double v = num::Val(boxText);
    const double limit = OffsetLimit(kind);
    const double step = kind == Kind::Temperature ? 0.1 : 0.01;
    if (up && v < limit)
        return FormatOffset(v + step, kind);
    if (!up && v > -limit)
        return FormatOffset(v - step, kind);
    return std::nullopt;
}

std::optional<double> TypedOffset(const QString& boxText, Kind kind) {
    // A box that holds no number is not an offset of 0: sending 0 would undo the checker's
    // calibration of that channel.
    const std::optional<double> v = num::exactNumber(boxText);
    if (!v || std::fabs(*v) > OffsetLimit(kind) + Slack)
        return std::nullopt;
    return *v;
}

int16_t SentOffsetValue(double value, Kind kind) {
    return num::toInt16Clamped(value * (kind == Kind::Temperature ? 10.0 : 100.0));
}

std::vector<int> OffsetCodesFromReply(const QByteArray& payload,
                                      const std::vector<ChannelPlan>& plans) {
    std::vector<int> codes;
    for (const ChannelPlan& p : plans)
        codes.push_back(proto::ReplyField(payload, p.channel));
    return codes;
}

std::optional<OffsetToSend> OffsetForNewSet(const std::optional<ReadOffset>& read,
                                            const QString& box, Kind kind) {
    if (read && box == read->shown)
        return OffsetToSend{read->code, DecodeOffset(read->code, kind)};
    const std::optional<double> typed = TypedOffset(box, kind);
    if (!typed)
        return std::nullopt;
    return OffsetToSend{EncodeOffset(*typed, kind).toInt(), *typed};
}

QByteArray SetOffsetsCommand(const std::vector<OffsetToSend>& offsets) {
    QByteArray text("O");
    for (const OffsetToSend& o : offsets)
        text += num::format(o.code, QStringLiteral("0000")).toLatin1();
    return text;
}

namespace {
QString lineSettings(bool rf) {
    return rf ? proto::PortSettingsRf : proto::PortSettingsFast;
}

// A command given up: Refused when the checker refused it, NoAnswer when no usable reply came.
Outcome gaveUp(AppState& s, checker::CommandEnd e) {
    // A checker that answered with NAK until the bound refused the command too.
    const bool refused = e == checker::CommandEnd::Refused ||
                         (e == checker::CommandEnd::Damaged && checker::RefusedTheCommand(s));
    return refused ? Outcome::Refused : Outcome::NoAnswer;
}

Outcome endOf(AppState& s, checker::CommandEnd e, const QByteArray& command, bool readCommand) {
    switch (e) {
    case checker::CommandEnd::Answered:
        return Outcome::Done;
    case checker::CommandEnd::Stopped:
        return Outcome::Stopped;
    case checker::CommandEnd::PortError:
        return Outcome::PortError;
    case checker::CommandEnd::Refused:
    case checker::CommandEnd::Silent:
    case checker::CommandEnd::Damaged:
        break;
    }
    // Nothing the checker did not give is taken: the port is closed and the failure reported.
    DeviceLink(s).close();
    if (readCommand)
        checker::ShowCommandFailure(s, e, command);
    else
        checker::ShowKeyCommandFailure(s, e, command);
    return gaveUp(s, e);
}

// Asks the checker for the offsets it acknowledged: Done when it holds each of them, otherwise
// reported as the port-open error with what the checker did.
Outcome askedBack(AppState& s, const QByteArray& command, const std::vector<ChannelPlan>& plans,
                  const std::vector<OffsetToSend>& offsets) {
    const checker::CommandEnd e = checker::SendUntil(s, "o", 'o', true, nullptr, int(plans.size()));
    if (e == checker::CommandEnd::Stopped)
        return Outcome::Stopped;
    if (e == checker::CommandEnd::PortError)
        return Outcome::PortError;
    bool held = e == checker::CommandEnd::Answered;
    const std::vector<int> codes =
        held ? OffsetCodesFromReply(s.Device.ReplyBuffer, plans) : std::vector<int>{};
    for (size_t i = 0; held && i < plans.size() && i < offsets.size(); ++i)
        held = codes[i] == offsets[i].code;
    if (held)
        return Outcome::Done;
    SerialLink& link = DeviceLink(s);
    link.close();
    ShowPortOpenError(s, link.portNumber(),
                      QStringLiteral("The port opened. ") +
                          checker::NotHeldDetail(s, command, "o", e));
    return e == checker::CommandEnd::Answered ? Outcome::NotHeld : gaveUp(s, e);
}
} // namespace

ReadResult ReadOffsets(AppState& s, bool rf, const std::vector<ChannelPlan>& plans) {
    ReadResult r;
    if (DeviceLink(s).inTransaction())
        return r;
    if (!checker::OpenPortFor(s, lineSettings(rf))) {
        r.outcome = Outcome::PortOpenError;
        return r;
    }
    // One code per channel of the model: a reply with fewer is cut short and asked again.
    r.outcome =
        endOf(s, checker::SendUntil(s, "o", 'o', true, nullptr, int(plans.size())), "o", true);
    if (r.outcome != Outcome::Done)
        return r;
    r.codes = OffsetCodesFromReply(s.Device.ReplyBuffer, plans);
    for (size_t i = 0; i < plans.size(); ++i)
        r.values.push_back(DecodeOffset(r.codes[i], plans[i].kind));
    DeviceLink(s).close();
    return r;
}

Outcome WriteOffsets(AppState& s, bool rf, const std::vector<ChannelPlan>& plans,
                     const std::vector<OffsetToSend>& offsets) {
    if (DeviceLink(s).inTransaction())
        return Outcome::Busy;
    if (!checker::OpenPortFor(s, lineSettings(rf)))
        return Outcome::PortOpenError;
    const QByteArray command = SetOffsetsCommand(offsets);
    const Outcome o = endOf(s, checker::SendUntil(s, command, proto::ACK, true), command, false);
    if (o != Outcome::Done)
        return o;
    if (const Outcome held = askedBack(s, command, plans, offsets); held != Outcome::Done)
        return held;
    // Only offsets the checker holds are remembered as sent.
    for (size_t i = 0; i < plans.size() && i < offsets.size(); ++i)
        s.Device.SentOffsets[plans[i].channel] = SentOffsetValue(offsets[i].value, plans[i].kind);
    DeviceLink(s).close();
    return Outcome::Done;
}

} // namespace calib
