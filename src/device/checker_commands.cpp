#include "device/checker_commands.h"

#include "device/serial_link.h"
#include "device/serial_protocol.h"
#include "model/app_state.h"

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

CommandEnd SendUntil(AppState& s, const QByteArray& text, char expect, bool refusedEnds,
                     const char* fallback, int fields, Patience patience) {
    SerialLink& link = DeviceLink(s);
    DeviceState& d = s.Device;
    d.TransmitBuffer = text;
    link.FrameCommand();
    const int bound = std::max(1, patience.cycles > 0 ? patience.cycles : d.GiveUpCycles);
    // A bound the caller set already (a shorter one) is kept.
    const CycleBounds bounds(link, link.maxCycles > 0 ? std::min(link.maxCycles, bound) : bound,
                             patience.sendsPerCycle);
    const int turns = bound * std::max(1, patience.sendsPerCycle);
    for (int turn = 1;; ++turn) {
        switch (link.TransactCommand()) {
        case SerialLink::Outcome::Aborted:
        case SerialLink::Outcome::Busy:
            return CommandEnd::Stopped;
        case SerialLink::Outcome::PortError:
            return CommandEnd::PortError;
        case SerialLink::Outcome::GaveUp:
            // Failed cycles to the bound: refused when the checker said something, else silent.
            return d.ReplyTimedOut ? CommandEnd::Silent : CommandEnd::Refused;
        case SerialLink::Outcome::Data:
        case SerialLink::Outcome::AckNak:
            break;
        }
        if (d.TransactionFailed && fallback)
            d.ReplyBuffer = fallback;
        else if (d.TransactionFailed && refusedEnds)
            return CommandEnd::Refused;
        if (!d.ReplyBuffer.isEmpty() && d.ReplyBuffer[0] == expect &&
            proto::ReplyFieldsReadable(d.ReplyBuffer, fields))
            return CommandEnd::Answered;
        if (turn >= turns)
            return CommandEnd::Refused;
    }
}

} // namespace checker
