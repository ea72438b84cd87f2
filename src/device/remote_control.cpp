#include "device/remote_control.h"

#include "device/checker_commands.h"
#include "device/serial_link.h"
#include "device/serial_protocol.h"
#include "model/app_state.h"

#include <algorithm>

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
    // NAKs, damaged replies and silence only make the command go out again, within the bound
    // every checker command keeps (the remote commands' own number of cycles).
    const QByteArray command(1, letter);
    checker::Patience patience;
    patience.cycles = std::max(1, s.Device.RemoteMaxCycles);
    const checker::CommandEnd e =
        checker::SendUntil(s, command, proto::ACK, false, nullptr, 0, patience);
    link.close();
    switch (e) {
    case checker::CommandEnd::Answered:
        return RemoteResult::Done;
    case checker::CommandEnd::Stopped:
        return RemoteResult::Stopped;
    case checker::CommandEnd::PortError:
        return RemoteResult::PortError;
    case checker::CommandEnd::Refused:
    case checker::CommandEnd::Silent:
    case checker::CommandEnd::Damaged:
        break;
    }
    checker::ShowCommandFailure(s, e, command, patience);
    return RemoteResult::Failed;
}

} // namespace

RemoteResult RemoteStart(AppState& s) {
    return remoteCommand(s, 'B');
}
RemoteResult RemoteStop(AppState& s) {
    return remoteCommand(s, 'E');
}
