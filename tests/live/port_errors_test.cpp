// A port that will not open: every operation that talks to the checker keeps its message and
// adds the device the port resolved to and why it would not open, so that a user outside the
// device's group learns the remedy.

#include "live_fixture.h"

#include "device/calibration.h"
#include "device/checker_programming.h"
#include "device/memory_download.h"
#include "device/remote_control.h"
#include "device/serial_port.h"

#include <QSerialPort>
#include <functional>

namespace {

using Reason = PortOpenFailure::Reason;

// A missing device is NoDevice whatever the error says, even PermissionError. A device that exists
// is PermissionDenied only when access is denied; if it is not, PermissionError or NoError counts
// as Busy, and any other error is Other.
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

// Port index 2 is quoted as COM2. The dialout remedy is given even when the group field is empty.
// An empty device path gets its own sentence. Other quotes the last field as it stands.
TEST(PortOpenFailure, DescriptionNamesTheDeviceTheReasonAndTheRemedy) {
    struct Case {
        PortOpenFailure failure;
        const char* text;
    } cases[] = {
        {{Reason::PermissionDenied, "/dev/ttyUSB0", "dialout", ""},
         "COM2 is /dev/ttyUSB0: permission denied. Add your user to the group dialout (sudo "
         "usermod -aG dialout $USER) and log in again."},
        {{Reason::PermissionDenied, "/dev/ttyS0", "", ""},
         "COM2 is /dev/ttyS0: permission denied. Add your user to the group dialout (sudo usermod "
         "-aG dialout $USER) and log in again."},
        {{Reason::NoDevice, "/dev/ttyUSB0", "", ""}, "COM2 is /dev/ttyUSB0: no such device."},
        {{Reason::NoDevice, "", "", ""},
         "COM2: no such device (no serial device found for this port)."},
        {{Reason::Busy, "/dev/ttyACM0", "", ""},
         "COM2 is /dev/ttyACM0: device busy (another program is using it)."},
        {{Reason::Other, "/dev/ttyS1", "", "Input/output error"},
         "COM2 is /dev/ttyS1: Input/output error."},
    };
    // Each row's failure is described for the same port index, so only the failure changes the
    // text.
    for (const Case& c : cases)
        EXPECT_EQ(DescribeOpenFailure(c.failure, 2), c.text);
}

class PortErrors : public LiveFixture {
  protected:
    // Each operation that opens the port, started as its window starts it.
    struct Operation {
        const char* name;
        std::function<void()> run;
    };
    // Five operations, built anew on each call so that each lambda reads the fixture's current
    // state when it runs.
    std::vector<Operation> operations() {
        return {
            {"download",
             [this] { MemoryDownload(s()).run(ts.dir.path(), QStringLiteral("run7.qpx")); }},
            {"live run",
             [this] {
                 // The live run is started through its window's start handler, as a click on Start
                 // would.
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
    // The dialogs are cleared before each operation because messages pile up. Without the
    // clearing, the one-message check would fail from the second operation on. Every operation
    // must leave the port error flag set and the link closed.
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

// COM2 in the ports folder is a link to a path that was never made. CommPortIdx 1 selects COM2,
// and the message names the link's target.
TEST_F(PortErrors, EveryOperationNamesADeviceThatIsNotThere) {
    const QString gone = ts.path(QStringLiteral("adapter-unplugged"));
    ASSERT_TRUE(QFile::link(gone, ts.path(QStringLiteral("ports/COM2"))));
    s().Options.CommPortIdx = 1;
    expectEachSays("RS-232 Port 2 Open Error !\n\nCOM2 is " + gone + ": no such device.");
}

TEST_F(PortErrors, EveryOperationNamesADeviceAnotherProgramHolds) {
    // A second QSerialPort holds the simulator's end open, so the default port COM1 is busy for
    // every operation.
    QSerialPort other;
    other.setPortName(QString::fromStdString(sim.slavePath()));
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    expectEachSays("RS-232 Port 1 Open Error !\n\nCOM1 is " +
                   QString::fromStdString(sim.slavePath()) +
                   ": device busy (another program is using it).");
    // No frame reached the simulator: each operation failed before writing anything.
    EXPECT_TRUE(sim.frames().empty());
}

} // namespace
