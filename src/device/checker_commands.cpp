#include "device/checker_commands.h"

#include "device/serial_link.h"
#include "device/serial_protocol.h"
#include "model/app_state.h"

namespace checker {

bool OpenPortFor(AppState& s, const QString& lineSettings) {
    SerialLink& link = DeviceLink(s);
    link.setPortNumber(s.Options.CommPortIdx + 1); // taken only while the port is closed
    if (!link.setSettings(lineSettings) || !link.open()) {
        ShowPortOpenError(s, link.portNumber());
        return false;
    }
    return true;
}

CommandEnd SendUntil(AppState& s, const QByteArray& text, char expect, bool refusedEnds,
                     const char* fallback, int fields) {
    SerialLink& link = DeviceLink(s);
    DeviceState& d = s.Device;
    d.TransmitBuffer = text;
    link.FrameCommand();
    for (;;) {
        switch (link.TransactCommand()) {
        case SerialLink::Outcome::Aborted:
        case SerialLink::Outcome::Busy:
            return CommandEnd::Stopped;
        case SerialLink::Outcome::PortError:
            return CommandEnd::PortError;
        case SerialLink::Outcome::GaveUp:
            return CommandEnd::Refused;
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
    }
}

} // namespace checker
