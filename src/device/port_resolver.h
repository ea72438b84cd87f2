#pragma once
// Port n ("COMn") to a device path: the target of the link ports/COMn in the program folder
// when it exists (a user pins an adapter that way), else the n-th serial device of the system,
// USB adapters (ttyUSB, ttyACM) first, then the built-in ports, each group sorted by name. And
// why a device would not open, in words a user can act on.

#include <QSerialPort>
#include <QString>
#include <QStringList>

// Device paths in the order ports are numbered.
QStringList OrderSerialDevices(const QStringList& systemLocations);

// Device path of port n (1-based); empty when there is none.
QString ResolvePortDevice(const QString& programDir, int n);

struct PortOpenFailure {
    enum class Reason {
        None,
        NoDevice,         // the port resolves to no device, or the device is not there
        PermissionDenied, // the user may not use the device (not in its group)
        Busy,             // another program holds the device
        Other             // whatever else the system said (detail)
    };
    Reason reason = Reason::None;
    QString device; // the path the port resolved to; empty when it resolved to none
    QString group;  // the device's group, for the permission remedy
    QString detail; // the system's own text
};

// The reason from what is known of the device: Qt reports a device that another program holds
// and one the user may not open alike, so the file's own access rights tell them apart.
PortOpenFailure::Reason ClassifyOpenFailure(bool exists, bool accessDenied,
                                            QSerialPort::SerialPortError error);
// Looks at the device after a failed open.
PortOpenFailure ExplainOpenFailure(const QString& device, QSerialPort::SerialPortError error,
                                   const QString& errorText);
// "/dev/ttyUSB0: permission denied. ..." for the message box.
QString DescribeOpenFailure(const PortOpenFailure& f, int portNumber);
