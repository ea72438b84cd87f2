/*
 * Adds up the typed zone lengths and gives up on the first partial sum that leaves the 16-bit
 * range.
 */
#include "app/graph_window_logic.h"

#include "model/app_state.h"
#include "platform/numeric.h"

#include <limits>
#include <set>

namespace gw {

std::optional<int16_t> SumZoneLengths(const std::vector<QString>& entries) {
    int16_t sum = 0;
    for (const QString& e : entries) {
        // With 32000 already summed, an entry of 800 leaves the range, so the result is nothing
        // rather than a wrapped value.
        auto next = num::toInt16(sum + num::Val(e));
        if (!next)
            return std::nullopt;
        sum = *next;
    }
    return sum;
}

} // namespace gw
