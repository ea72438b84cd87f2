#pragma once
// The line a serial link talks through: a device that frames are written to and replies read
// from, opened by port number with its line settings. The program's line is the system's serial
// port (serial_port.h); tests use a line in memory. Qt Core only.

#include "device/serial_protocol.h"

#include <QBuffer>
#include <QIODevice>
#include <QString>
#include <functional>

// Why a port would not open.
struct PortOpenFailure {
    enum class Reason {
        None,
        NoDevice,         // the port resolves to no device, or the device is not there
        PermissionDenied, // the user may not use the device (not in its group)
        Busy,             // another program holds the device
        Other             // whatever else the system said (detail)
    };
    Reason reason = Reason::None;
    QString device;    // the path the port resolved to; empty when it resolved to none
    QString group;     // the device's group, for the permission remedy
    QString detail;    // the system's own text
    QString owner;     // the device's owner
    unsigned mode = 0; // the device's type and permission bits (st_mode); 0 when not known
};

// "COM2 is /dev/ttyUSB0: permission denied. ..." for the message box, with the remedy: for a
// device the user may not open, its owner, group and mode, and joining the group only where that
// group may use the device and is not root; otherwise who can open it and how an administrator
// grants access.
QString DescribeOpenFailure(const PortOpenFailure& f, int portNumber);

class SerialLine {
  public:
    virtual ~SerialLine() = default;

    // The device frames go out on and replies come in on.
    virtual QIODevice& io() = 0;
    // Opens port n ("COMn") with the settings; false when it cannot, with the reason in
    // openFailure().
    virtual bool open(int portNumber, const proto::LineSettings& settings) = 0;
    // New settings for the open line.
    virtual void applySettings(const proto::LineSettings& settings) = 0;
    virtual bool isOpen() const = 0;
    virtual void close() { io().close(); }
    // Moves into io() what has arrived and the system holds but io() has not been told of yet
    // (its event not handled), so that the next read takes it: what the checker sent before a
    // frame goes out is read as such, never dropped unread nor taken for the new frame's reply.
    virtual void fetchWaitingInput() {}
    // Puts what was written on the line now rather than on the event loop's next turn.
    virtual void flushOutput() {}

    // The device the port last resolved to when it was opened ("/dev/ttyUSB0"); empty when
    // the line has none to name.
    virtual QString deviceName() const { return {}; }

    const PortOpenFailure& openFailure() const { return failure_; }
    // Told when the line fails under the link: a device that went away, a read or write error.
    std::function<void()> onFailure;
    // Why the open line failed (the device and the system's reason); reason None when the line
    // has not failed since it was opened, or said nothing.
    const PortOpenFailure& lineFailure() const { return lineFailure_; }

  protected:
    PortOpenFailure failure_;
    PortOpenFailure lineFailure_;
};

// The line of a state given no port to talk through (DeviceState::MakeLine unset): there is no
// device behind it, so it never opens.
class NoDeviceLine : public SerialLine {
  public:
    QIODevice& io() override { return none_; }
    bool open(int portNumber, const proto::LineSettings& settings) override;
    void applySettings(const proto::LineSettings&) override {}
    bool isOpen() const override { return false; }

  private:
    QBuffer none_;
};
