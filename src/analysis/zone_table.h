#pragma once
// The oven-zone table: for each zone of the settings record its set temperatures and length, the
// times at which the checker enters and leaves it on a conveyor of constant speed (time 0 = entry
// into zone 1), and per temperature sensor the mean slope of the profile in slot 1 across it.

#include "analysis/analysis_inputs.h"

#include <QString>
#include <array>
#include <vector>

namespace analysis {

struct ZoneTableRow {
    QString upper, lower, length; // "###0"
    QString start, end;           // "###0.0", seconds
    std::array<QString, 8> slope; // "##0.0", degrees per second; empty when none can be taken
};

struct ZoneTable {
    int zoneCount = 1;              // rows shown (ZoneCountMinus1 + 1)
    std::vector<ZoneTableRow> rows; // filled rows, zone 1 first; the rest stay empty
    int transitSeconds = 0;         // whole seconds through the oven
    int closeTop = 1240;            // twips: "Close" button below the last zone row
    int windowHeight = 2190;        // twips
};

// Channels that take part: "1" in the settings' channel mask and a temperature channel of the
// PCB model (acceleration channels have no temperature slope). A LineLength of 0 or less lists
// no zone (times would have no value).
// The zones come from the settings record; the slopes from the profile (slot 1, see
// ZoneTableInputsOf).
ZoneTable BuildZoneTable(const AnalysisInputs& in);

} // namespace analysis
