#include "device/remote_control.h"

#include "device/serial_link.h"
#include "device/serial_protocol.h"
#include "model/app_state.h"

namespace {

RemoteResult remoteCommand(AppState& s, char letter) {
    SerialLink& link = DeviceLink(s);
    // The port's open state is the only guard against a second user of the line.
    if (link.isOpen() || link.inTransaction())
        return RemoteResult::PortBusy;
    link.setPortNumber(s.Options.CommPortIdx + 1);
    if (!link.open()) {
        ShowPortOpenFailure(s, link);
        return RemoteResult::PortOpenError;
    }
    DeviceState& d = s.Device;
    d.TransmitBuffer = QByteArray(1, letter);
    link.FrameCommand();

    // A checker that never acknowledges must not keep the program trying for ever: each turn is
    // one cycle of at most six sends, and only a bounded number of turns is made.
    RemoteResult result = RemoteResult::Failed;
    const CycleBounds bounds(link, 1, proto::MaxSendsPerCycle);
    for (int turn = 0; turn < std::max(1, d.RemoteMaxCycles); ++turn) {
        const SerialLink::Outcome o = link.TransactCommand();
        if (o == SerialLink::Outcome::Aborted || o == SerialLink::Outcome::Busy) {
            result = RemoteResult::Stopped;
            break;
        }
        if (o == SerialLink::Outcome::PortError) {
            result = RemoteResult::PortError;
            break;
        }
        if (!d.ReplyBuffer.isEmpty() && d.ReplyBuffer[0] == proto::ACK) {
            result = RemoteResult::Done;
            break;
        }
    }
    const int port = link.portNumber();
    link.close();
    if (result == RemoteResult::Failed)
        ShowNoAnswerError(s, port); // the port opened: it is the checker that kept silent
    return result;
}

} // namespace

RemoteResult RemoteStart(AppState& s) {
    return remoteCommand(s, 'B');
}
RemoteResult RemoteStop(AppState& s) {
    return remoteCommand(s, 'E');
}
