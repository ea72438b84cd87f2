// A port that will not open: every operation that talks to the checker keeps its message and
// adds the device the port resolved to and why it would not open, so that a user outside the
// device's group learns the remedy.

#include "live_fixture.h"

#include "device/calibration.h"
#include "device/checker_programming.h"
#include "device/memory_download.h"
#include "device/remote_control.h"
#include "device/ui/serial_port.h"

#include <QSerialPort>
#include <QTemporaryDir>
#include <functional>

namespace {

using Reason = PortOpenFailure::Reason;

TEST(PortOpenFailure, ReasonFromWhatIsKnownOfTheDevice) {
    struct Case {
        const char* name;
        bool exists, denied;
        QSerialPort::SerialPortError error;
        Reason reason;
    } cases[] = {
        {"gone", false, false, QSerialPort::DeviceNotFoundError, Reason::NoDevice},
        {"gone, told otherwise", false, false, QSerialPort::PermissionError, Reason::NoDevice},
        {"not the user's", true, true, QSerialPort::PermissionError, Reason::PermissionDenied},
        {"held by another program", true, false, QSerialPort::PermissionError, Reason::Busy},
        {"locked without a reason", true, false, QSerialPort::NoError, Reason::Busy},
        {"anything else", true, false, QSerialPort::UnsupportedOperationError, Reason::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyOpenFailure(c.exists, c.denied, c.error), c.reason) << c.name;
}

PortOpenFailure failure(Reason reason, const char* device, const char* group = "",
                        const char* detail = "", const char* owner = "", unsigned mode = 0) {
    PortOpenFailure f;
    f.reason = reason;
    f.device = QString::fromLatin1(device);
    f.group = QString::fromLatin1(group);
    f.detail = QString::fromLatin1(detail);
    f.owner = QString::fromLatin1(owner);
    f.mode = mode;
    return f;
}

TEST(PortOpenFailure, DescriptionNamesTheDeviceTheReasonAndTheRemedy) {
    struct Case {
        PortOpenFailure failure;
        const char* text;
    } cases[] = {
        {failure(Reason::PermissionDenied, "/dev/ttyUSB0", "dialout"),
         "COM2 is /dev/ttyUSB0: permission denied. Add your user to the group dialout (sudo "
         "usermod -aG dialout $USER) and log in again."},
        {failure(Reason::PermissionDenied, "/dev/ttyS0"),
         "COM2 is /dev/ttyS0: permission denied. Add your user to the group dialout (sudo usermod "
         "-aG dialout $USER) and log in again."},
        {failure(Reason::NoDevice, "/dev/ttyUSB0"), "COM2 is /dev/ttyUSB0: no such device."},
        {failure(Reason::NoDevice, ""),
         "COM2: no such device (no serial device found for this port)."},
        {failure(Reason::Busy, "/dev/ttyACM0"),
         "COM2 is /dev/ttyACM0: device busy (another program is using it)."},
        {failure(Reason::Other, "/dev/ttyS1", "", "Input/output error"),
         "COM2 is /dev/ttyS1: Input/output error."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeOpenFailure(c.failure, 2), c.text);
}

// A device of the group root, or one its group may not use (a 0600 pseudo-terminal, a serial
// port without a dialout rule), once drew the advice to join the group root. Joining a group is
// advised only where that group may use the device and is not root.
TEST(PortOpenFailure, TheRemedyNamesOwnerGroupAndModeAndNeverAdvisesJoiningRoot) {
    const unsigned chr = 0020000; // S_IFCHR
    const char* administrator =
        "an administrator can let the group dialout use it (sudo chgrp dialout DEV && sudo chmod "
        "g+rw DEV, or lastingly with a udev rule) and add your user to that group (sudo usermod "
        "-aG dialout $USER).";
    struct Case {
        const char* name;
        PortOpenFailure failure;
        QString text;
    } cases[] = {
        {"the group may use it",
         failure(Reason::PermissionDenied, "/dev/ttyUSB0", "dialout", "", "root", chr | 0660),
         "COM2 is /dev/ttyUSB0: permission denied (owner root, group dialout, mode crw-rw----). "
         "Add your user to the group dialout (sudo usermod -aG dialout $USER) and log in again."},
        {"a 0600 pseudo-terminal of root",
         failure(Reason::PermissionDenied, "/dev/pts/3", "root", "", "root", chr | 0600),
         "COM2 is /dev/pts/3: permission denied (owner root, group root, mode crw-------). Only "
         "root can open it; " +
             QString::fromLatin1(administrator).replace("DEV", "/dev/pts/3")},
        {"the group root may use it",
         failure(Reason::PermissionDenied, "/dev/ttyS0", "root", "", "root", chr | 0660),
         "COM2 is /dev/ttyS0: permission denied (owner root, group root, mode crw-rw----). Only "
         "root can open it; " +
             QString::fromLatin1(administrator).replace("DEV", "/dev/ttyS0")},
        {"another user's terminal, its group may only write",
         failure(Reason::PermissionDenied, "/dev/pts/7", "tty", "", "alice", chr | 0620),
         "COM2 is /dev/pts/7: permission denied (owner alice, group tty, mode crw--w----). Only "
         "its owner alice and root can open it; " +
             QString::fromLatin1(administrator).replace("DEV", "/dev/pts/7")},
        {"nothing known of its rights, group root",
         failure(Reason::PermissionDenied, "/dev/ttyS0", "root"),
         "COM2 is /dev/ttyS0: permission denied. Add your user to the group dialout (sudo usermod "
         "-aG dialout $USER) and log in again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = DescribeOpenFailure(c.failure, 2);
        EXPECT_EQ(text, c.text);
        EXPECT_FALSE(text.contains("-aG root"));
    }
}

// What is known of a device that would not open: its owner, group and mode as the system has
// them.
TEST(PortOpenFailure, TheDevicesOwnerGroupAndModeAreRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ttyFake");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup));
    const PortOpenFailure why =
        ExplainOpenFailure(path, QSerialPort::PermissionError, "Permission denied");
    EXPECT_EQ(why.device, path);
    EXPECT_EQ(why.owner, QFileInfo(path).owner());
    EXPECT_EQ(why.group, QFileInfo(path).group());
    EXPECT_EQ(why.mode & 0777u, 0640u);
}

class PortErrors : public LiveFixture {
  protected:
    // Each operation that opens the port, started as its window starts it.
    struct Operation {
        const char* name;
        std::function<void()> run;
    };
    std::vector<Operation> operations() {
        return {
            {"download",
             [this] { MemoryDownload(s()).run(ts.dir.path(), QStringLiteral("run7.qpx")); }},
            {"live run",
             [this] {
                 frmRealDisplay w(s());
                 w.sscmdStart_Click();
             }},
            {"programming",
             [this] {
                 program::Request r;
                 r.mask = QStringLiteral("11111111");
                 program::CheckerProgramming(s()).run(r);
             }},
            {"calibration", [this] { calib::ReadOffsets(s(), false, calib::ChannelPlans(0, 8)); }},
            {"remote start", [this] { RemoteStart(s()); }},
        };
    }
    void expectEachSays(const QString& text) {
        for (const Operation& op : operations()) {
            SCOPED_TRACE(op.name);
            ts.dialogs->clear();
            op.run();
            ASSERT_EQ(ts.dialogs->messages().size(), 1u);
            EXPECT_EQ(ts.dialogs->messages()[0].text, text);
            EXPECT_EQ(ts.dialogs->messages()[0].title, "Error Message");
            EXPECT_TRUE(s().Device.PortError);
            EXPECT_FALSE(link().isOpen());
        }
    }
};

TEST_F(PortErrors, EveryOperationNamesADeviceThatIsNotThere) {
    const QString gone = ts.path(QStringLiteral("adapter-unplugged"));
    ASSERT_TRUE(QFile::link(gone, ts.path(QStringLiteral("ports/COM2"))));
    s().Options.CommPortIdx = 1;
    expectEachSays("RS-232 Port 2 Open Error !\n\nCOM2 is " + gone + ": no such device.");
}

TEST_F(PortErrors, EveryOperationNamesADeviceAnotherProgramHolds) {
    QSerialPort other;
    other.setPortName(QString::fromStdString(sim.slavePath()));
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    expectEachSays("RS-232 Port 1 Open Error !\n\nCOM1 is " +
                   QString::fromStdString(sim.slavePath()) +
                   ": device busy (another program is using it).");
    EXPECT_TRUE(sim.frames().empty());
}

} // namespace
