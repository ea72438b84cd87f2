#pragma once
// Port n ("COMn") to a device path: the target of the link ports/COMn in the program folder
// when it exists (a user pins an adapter that way), else the n-th serial device of the system,
// USB adapters (ttyUSB, ttyACM) first, then the built-in ports, each group sorted by name. The
// system's list comes with its serial port: ResolvePortDevice (serial_port.h) puts them together.

#include <QString>
#include <QStringList>

// Device paths in the order ports are numbered.
QStringList OrderSerialDevices(const QStringList& systemLocations);

// The device the program folder pins port n (1-based) to; empty when it pins none.
QString PinnedPortDevice(const QString& programDir, int n);
