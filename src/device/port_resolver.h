#pragma once
// Port n ("COMn") to a device path: the target of the link ports/COMn in the program folder
// when it exists (a user pins an adapter that way), else the n-th serial device of the system,
// USB adapters (ttyUSB, ttyACM) first, then the built-in ports, each group sorted by name.

#include <QString>
#include <QStringList>

// Device paths in the order ports are numbered.
QStringList OrderSerialDevices(const QStringList& systemLocations);

// Device path of port n (1-based); empty when there is none.
QString ResolvePortDevice(const QString& programDir, int n);
