#include "device/serial_line.h"

QString DescribeOpenFailure(const PortOpenFailure& f, int portNumber) {
    using R = PortOpenFailure::Reason;
    const QString port = QStringLiteral("COM%1").arg(portNumber);
    if (f.device.isEmpty())
        return port + QStringLiteral(": no such device (no serial device found for this port).");
    const QString head = port + QStringLiteral(" is ") + f.device + QStringLiteral(": ");
    switch (f.reason) {
    case R::NoDevice:
        return head + QStringLiteral("no such device.");
    case R::PermissionDenied: {
        const QString group = f.group.isEmpty() ? QStringLiteral("dialout") : f.group;
        return head + QStringLiteral("permission denied. Add your user to the group ") + group +
               QStringLiteral(" (sudo usermod -aG ") + group +
               QStringLiteral(" $USER) and log in again.");
    }
    case R::Busy:
        return head + QStringLiteral("device busy (another program is using it).");
    case R::Other:
    case R::None:
        break;
    }
    return head + (f.detail.isEmpty() ? QStringLiteral("cannot be opened.") : f.detail + u'.');
}

bool NoDeviceLine::open(int, const proto::LineSettings&) {
    failure_ = {};
    failure_.reason = PortOpenFailure::Reason::NoDevice;
    return false;
}
