#include "device/port_resolver.h"

#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>
#include <cerrno>
#include <unistd.h>

QStringList OrderSerialDevices(const QStringList& systemLocations) {
    QStringList usb, other;
    for (const QString& loc : systemLocations) {
        const QString name = QFileInfo(loc).fileName();
        if (name.startsWith(QStringLiteral("ttyUSB")) || name.startsWith(QStringLiteral("ttyACM")))
            usb << loc;
        else
            other << loc;
    }
    auto byName = [](const QString& a, const QString& b) {
        return QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseInsensitive) < 0;
    };
    std::sort(usb.begin(), usb.end(), byName);
    std::sort(other.begin(), other.end(), byName);
    return usb + other;
}

QString ResolvePortDevice(const QString& programDir, int n) {
    if (n < 1)
        return {};
    const QString link = files::join(files::join(programDir, QStringLiteral("ports")),
                                     QStringLiteral("COM%1").arg(n));
    QFileInfo info(link);
    if (info.isSymLink())
        return info.symLinkTarget();
    if (info.exists())
        return info.absoluteFilePath();
    QStringList locations;
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts())
        locations << p.systemLocation();
    const QStringList ordered = OrderSerialDevices(locations);
    return n <= ordered.size() ? ordered[n - 1] : QString();
}

PortOpenFailure::Reason ClassifyOpenFailure(bool exists, bool accessDenied,
                                            QSerialPort::SerialPortError error) {
    using R = PortOpenFailure::Reason;
    if (!exists || error == QSerialPort::DeviceNotFoundError)
        return R::NoDevice;
    if (accessDenied)
        return R::PermissionDenied;
    // A device the user may use that still would not open is held by another program (or by
    // another port object of this one); Qt leaves some of those failures without a reason.
    if (error == QSerialPort::PermissionError || error == QSerialPort::OpenError ||
        error == QSerialPort::NoError)
        return R::Busy;
    return R::Other;
}

PortOpenFailure ExplainOpenFailure(const QString& device, QSerialPort::SerialPortError error,
                                   const QString& errorText) {
    PortOpenFailure f;
    f.device = device;
    f.detail = errorText;
    const QFileInfo info(device);
    const QByteArray path = QFile::encodeName(device);
    const bool denied = ::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
    f.group = info.group();
    f.reason = ClassifyOpenFailure(info.exists(), denied, error);
    return f;
}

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
