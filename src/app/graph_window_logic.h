#pragma once
// The arithmetic behind the graph window's redraw tick, model choices and typed entries, kept
// free of widgets so each rule can be checked on its own.

#include "graph/legend_format.h"
#include "model/settings_header.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct AppState;
struct OptionsRecord;

namespace gw {

// Sum of the typed zone lengths, each partial sum kept as a 16-bit value; nothing when a partial
// sum leaves the range.
std::optional<int16_t> SumZoneLengths(const std::vector<QString>& entries);

} // namespace gw
