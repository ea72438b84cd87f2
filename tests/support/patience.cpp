/*
 * Polls a condition every 5 ms while events keep running, up to a deadline, and reads a process's
 * output until a line ends or the process stops.
 */
#include "support/patience.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

namespace patience {

bool WaitUntil(const std::function<bool()>& done, int limitMs) {
    const QDeadlineTimer deadline(limitMs);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(5);
    return done();
}

QByteArray FirstLineOf(QProcess& process) {
    QByteArray out;
    WaitUntil([&] {
        out += process.readAllStandardOutput();
        return out.endsWith('\n') || process.state() == QProcess::NotRunning;
    });
    return out;
}

} // namespace patience
