/*
 * Maps a port number to a device path. OrderSerialDevices ranks the system's serial devices with
 * USB adapters first, and PinnedPortDevice looks for an override named COMn in the ports folder
 * beside the program.
 */
#include "device/port_resolver.h"

#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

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
        // Comparison uses only the file name and ignores case, so the directory part never affects
        // the order.
        return QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseInsensitive) < 0;
    };
    std::sort(usb.begin(), usb.end(), byName);
    std::sort(other.begin(), other.end(), byName);
    return usb + other;
}

QString PinnedPortDevice(const QString& programDir, int n) {
    if (n < 1)
        return {};
    const QString link = files::join(files::join(programDir, QStringLiteral("ports")),
                                     QStringLiteral("COM%1").arg(n));
    QFileInfo info(link);
    // A link yields its target, and any other entry of that name yields its own absolute path. An
    // n below 1, or no entry at all, yields an empty string.
    if (info.isSymLink())
        return info.symLinkTarget();
    if (info.exists())
        return info.absoluteFilePath();
    return {};
}
