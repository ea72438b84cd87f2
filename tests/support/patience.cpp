#include "support/patience.h"

#include <QDeadlineTimer>
#include <QTest>

namespace patience {

bool WaitUntil(const std::function<bool()>& done, int limitMs) {
    const QDeadlineTimer deadline(limitMs);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(5);
    return done();
}

} // namespace patience
