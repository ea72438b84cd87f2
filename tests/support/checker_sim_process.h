#pragma once
// The built checker-sim started as a user starts it, running until the object goes (ended as
// Ctrl+C ends it): the path of the device it prints, for the program's ports/COMn.

#include <QProcess>
#include <QStringList>

class CheckerSimProcess {
  public:
    explicit CheckerSimProcess(const QStringList& args);
    ~CheckerSimProcess();
    CheckerSimProcess(const CheckerSimProcess&) = delete;
    CheckerSimProcess& operator=(const CheckerSimProcess&) = delete;

    // The device it printed; empty when it did not start or printed none.
    const QString& device() const { return device_; }
    // What it said on its error output so far.
    QString errors();

  private:
    QProcess process_;
    QString device_;
};
