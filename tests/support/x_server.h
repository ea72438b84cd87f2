#pragma once
// A virtual X server (Xvfb, one of the tests' Debian packages) running until the object goes,
// listening on this host only, at the first display number free: a real server for what the
// program says of a display that answers.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class XServer {
  public:
    // `screens` screens; with `keyed`, only the holders of its key (an authorization file of
    // its own) may connect, as on a desktop whose display manager started the server.
    explicit XServer(int screens = 1, bool keyed = false);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N"; empty when the server did not start.
    const QString& display() const { return display_; }
    // Its number, N.
    QString number() const { return display_.mid(1); }

  private:
    QTemporaryDir folder_;
    QProcess process_;
    QString display_;
};
