/*
 * Turns a port's open failure into message-box text: it names the port and the device it resolved
 * to, then the reason. For a denied permission it adds the device's owner, group and mode, and the
 * commands that grant access. NoDeviceLine's open always fails, with reason NoDevice.
 */
#include "device/serial_line.h"

#include <sys/stat.h>

namespace {

// "crw-rw----", as ls shows a device's type and permissions.
QString modeText(unsigned mode) {
    QString t;
    t += S_ISCHR(mode) ? u'c' : S_ISBLK(mode) ? u'b' : S_ISDIR(mode) ? u'd' : u'-';
    const char* letters = "rwxrwxrwx";
    // Bit 8 is the owner's read right and maps to letters[0], so 0660 on a character device gives
    // "crw-rw----".
    for (int bit = 8; bit >= 0; --bit)
        t += (mode & (1u << bit)) ? QChar::fromLatin1(letters[8 - bit]) : u'-';
    return t;
}

QString permissionRemedy(const PortOpenFailure& f) {
    const QString usual = QStringLiteral("dialout");
    if (f.mode == 0) {
        // Nothing known of the device's rights: the usual group of serial devices, never root.
        const QString group =
            f.group.isEmpty() || f.group == QStringLiteral("root") ? usual : f.group;
        return QStringLiteral("permission denied. Add your user to the group ") + group +
               QStringLiteral(" (sudo usermod -aG ") + group +
               QStringLiteral(" $USER) and log in again.");
    }
    QString text = QStringLiteral("permission denied (owner ") + f.owner +
                   QStringLiteral(", group ") + f.group + QStringLiteral(", mode ") +
                   modeText(f.mode) + QStringLiteral("). ");
    // Joining the group is offered only when the group may both read and write, and root is never
    // proposed as the group to join.
    const bool groupMayUse = (f.mode & S_IRGRP) && (f.mode & S_IWGRP);
    if (groupMayUse && !f.group.isEmpty() && f.group != QStringLiteral("root"))
        return text + QStringLiteral("Add your user to the group ") + f.group +
               QStringLiteral(" (sudo usermod -aG ") + f.group +
               QStringLiteral(" $USER) and log in again.");
    // Otherwise only the owner and root can open it, so the text gives an administrator's chgrp
    // and chmod to the usual group.
    text +=
        f.owner == QStringLiteral("root") || f.owner.isEmpty()
            ? QStringLiteral("Only root can open it")
            : QStringLiteral("Only its owner ") + f.owner + QStringLiteral(" and root can open it");
    return text + QStringLiteral("; an administrator can let the group ") + usual +
           QStringLiteral(" use it (sudo chgrp ") + usual + u' ' + f.device +
           QStringLiteral(" && sudo chmod g+rw ") + f.device +
           QStringLiteral(", or lastingly with a udev rule) and add your user to that group "
                          "(sudo usermod -aG ") +
           usual + QStringLiteral(" $USER).");
}

} // namespace

QString DescribeOpenFailure(const PortOpenFailure& f, int portNumber) {
    using R = PortOpenFailure::Reason;
    const QString port = QStringLiteral("COM%1").arg(portNumber);
    // An empty device means the port resolved to no path, so nothing is named after the port.
    if (f.device.isEmpty())
        return port + QStringLiteral(": no such device (no serial device found for this port).");
    const QString head = port + QStringLiteral(" is ") + f.device + QStringLiteral(": ");
    switch (f.reason) {
    case R::NoDevice:
        return head + QStringLiteral("no such device.");
    case R::PermissionDenied:
        return head + permissionRemedy(f);
    case R::Busy:
        return head + QStringLiteral("device busy (another program is using it).");
    case R::Other:
    case R::None:
        break;
    }
    // Other and None fall back to the system's text, or a generic phrase when it gave none.
    return head + (f.detail.isEmpty() ? QStringLiteral("cannot be opened.") : f.detail + u'.');
}

bool NoDeviceLine::open(int, const proto::LineSettings&) {
    // Clearing first leaves the device path empty, so DescribeOpenFailure gives its
    // no-serial-device text.
    failure_ = {};
    failure_.reason = PortOpenFailure::Reason::NoDevice;
    return false;
}
