#include "app/graph_window_logic.h"

#include "model/app_state.h"
#include "platform/numeric.h"

#include <limits>
#include <set>

namespace gw {

std::optional<int16_t> LineSpeedFromEntry(const QString& text) {
    const double v = num::Val(text);
    std::optional<int16_t> speed = v > 200 ? std::optional<int16_t>(200) : num::toInt16(v);
    if (speed && *speed == 0)
        speed = 100;
    return speed;
}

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

} // namespace gw
