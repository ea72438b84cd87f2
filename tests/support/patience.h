#pragma once
// How long a test waits on the real clock for what another process or the event loop does (a
// program started or ended, a signal handled, a file written). The limit only ends a wait that
// would otherwise hang: a loaded or sanitized machine makes the wait slower, never cut short. It
// stays below CTest's limit for one test (five minutes), so a hang is still reported by its test.

#include <QByteArray>
#include <functional>

class QProcess;

namespace patience {

constexpr int kWaitMs = 90'000;

// Runs the event loop until done() holds or `limitMs` have passed; done() at the end.
bool WaitUntil(const std::function<bool()>& done, int limitMs = kWaitMs);

// Waits until a process started has written a whole line on its standard output, or has ended;
// what it wrote meanwhile.
QByteArray FirstLineOf(QProcess& process);

} // namespace patience
