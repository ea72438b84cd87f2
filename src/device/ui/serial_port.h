#pragma once
// The program's serial line: the system's serial port that port n ("COMn") resolves to
// (port_resolver.h), opened with Qt's serial port, and why it would not open.

#include "device/serial_line.h"

#include <QSerialPort>

struct AppState;

class SerialPortLine : public SerialLine {
  public:
    // Ports are resolved against the program folder (its ports/COMn links).
    explicit SerialPortLine(const QString& programDir);

    QIODevice& io() override { return port_; }
    bool open(int portNumber, const proto::LineSettings& settings) override;
    void applySettings(const proto::LineSettings& settings) override;
    bool isOpen() const override { return port_.isOpen(); }
    void fetchWaitingInput() override;
    void flushOutput() override { port_.flush(); }
    QString deviceName() const override { return device_; }

  private:
    QString programDir_;
    QString device_; // the path the open port resolved to
    QSerialPort port_;
};

// Device path of port n (1-based) on this system (port_resolver.h); empty when there is none.
QString ResolvePortDevice(const QString& programDir, int n);

// Makes the system's serial port the line of the state's link (DeviceState::MakeLine).
void UseSystemSerialPort(AppState& s);

// The reason from what is known of the device: Qt reports a device that another program holds
// and one the user may not open alike, so the file's own access rights tell them apart.
PortOpenFailure::Reason ClassifyOpenFailure(bool exists, bool accessDenied,
                                            QSerialPort::SerialPortError error);
// Looks at the device after a failed open.
PortOpenFailure ExplainOpenFailure(const QString& device, QSerialPort::SerialPortError error,
                                   const QString& errorText);
