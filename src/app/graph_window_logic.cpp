#include "app/graph_window_logic.h"

#include "model/app_state.h"
#include "platform/numeric.h"

#include <limits>
#include <set>

namespace gw {

std::optional<int16_t> SumZoneLengths(const std::vector<QString>& entries) {
    int16_t sum = 0;
    for (const QString& e : entries) {
        auto next = num::toInt16(sum + num::Val(e));
        if (!next)
            return std::nullopt;
        sum = *next;
    }
    return sum;
}

QString CvDeltaEntry(int index) {
    const int delta = 30 - index;
    if (delta == 0)
        return QStringLiteral("0");
    return (delta > 0 ? QStringLiteral("+") : QStringLiteral("-")) +
           QStringLiteral("%1").arg(std::abs(delta), 2, 10, QLatin1Char('0'));
}

} // namespace gw
