#include "device/ui/serial_port.h"

#include "device/port_resolver.h"
#include "model/app_state.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

SerialPortLine::SerialPortLine(const QString& programDir) : programDir_(programDir) {
    QObject::connect(&port_, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) {
        // Only a failure of the line itself counts; a setting the device does not take (for
        // example an unusual baud rate) leaves the port usable.
        switch (e) {
        case QSerialPort::ReadError:
        case QSerialPort::WriteError:
        case QSerialPort::ResourceError:
        case QSerialPort::NotOpenError:
        case QSerialPort::UnknownError:
            if (port_.isOpen()) {
                // A device that has gone (an unplugged adapter) or one that failed in place.
                lineFailure_ = {};
                lineFailure_.device = device_;
                lineFailure_.detail = port_.errorString();
                lineFailure_.reason = QFileInfo::exists(device_)
                                          ? PortOpenFailure::Reason::Other
                                          : PortOpenFailure::Reason::NoDevice;
                if (onFailure)
                    onFailure();
            }
            break;
        default:
            break;
        }
    });
}

void SerialPortLine::applySettings(const proto::LineSettings& ls) {
    port_.setBaudRate(ls.baud);
    port_.setDataBits(static_cast<QSerialPort::DataBits>(ls.dataBits));
    switch (ls.parity) {
    case 'e':
        port_.setParity(QSerialPort::EvenParity);
        break;
    case 'o':
        port_.setParity(QSerialPort::OddParity);
        break;
    case 'm':
        port_.setParity(QSerialPort::MarkParity);
        break;
    case 's':
        port_.setParity(QSerialPort::SpaceParity);
        break;
    default:
        port_.setParity(QSerialPort::NoParity);
        break;
    }
    port_.setStopBits(ls.stopBits == 2   ? QSerialPort::TwoStop
                      : ls.stopBits == 3 ? QSerialPort::OneAndHalfStop
                                         : QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
}

bool SerialPortLine::open(int portNumber, const proto::LineSettings& settings) {
    failure_ = {};
    lineFailure_ = {};
    const QString device = ResolvePortDevice(programDir_, portNumber);
    if (device.isEmpty()) {
        failure_.reason = PortOpenFailure::Reason::NoDevice;
        return false;
    }
    device_ = device;
    port_.setPortName(device);
    applySettings(settings);
    if (!port_.open(QIODevice::ReadWrite)) {
        failure_ = ExplainOpenFailure(device, port_.error(), port_.errorString());
        return false;
    }
    return true;
}

void SerialPortLine::fetchWaitingInput() {
    // Each turn reads what the system holds into the port's buffer (and says so) without
    // waiting; a few turns take a burst that came in pieces.
    for (int turn = 0; turn < 8 && port_.isOpen() && port_.waitForReadyRead(0); ++turn) {
    }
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
    f.owner = info.owner();
    struct stat st {};
    if (::stat(path.constData(), &st) == 0)
        f.mode = unsigned(st.st_mode);
    f.reason = ClassifyOpenFailure(info.exists(), denied, error);
    return f;
}

QString ResolvePortDevice(const QString& programDir, int n) {
    if (n < 1)
        return {};
    if (const QString pinned = PinnedPortDevice(programDir, n); !pinned.isEmpty())
        return pinned;
    QStringList locations;
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts())
        locations << p.systemLocation();
    const QStringList ordered = OrderSerialDevices(locations);
    return n <= ordered.size() ? ordered[n - 1] : QString();
}

void UseSystemSerialPort(AppState& s) {
    s.Device.MakeLine = [](const QString& programDir) {
        return std::make_unique<SerialPortLine>(programDir);
    };
}
