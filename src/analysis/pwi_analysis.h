#pragma once
// The process window index (PWI) analysis of the profile in one slot against the selected
// solder-paste specification: per analysed channel the times in windows T1..T5, the peak and the
// steepest rise and fall, each turned into a PWI (0 at the centre of the specification's range,
// +100 at its upper and -100 at its lower limit), the spread per item, the largest PWI and the
// OK/NG verdict. The result is the text of every grid label; the panel only shows it.

#include "analysis/analysis_inputs.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

struct AnalysisState;
struct PwiResultRecord;
struct SpecRecord;

namespace analysis {

// PWI of a value against Low..High in percent; empty when the range has no width (Low = High)
// or the figure is not a number. Time windows: the whole-second limits are added as integers and
// the centre is a double. Peak: the centre is single precision. Slopes: limits, centre and PWI
// are single precision.
std::optional<double> PwiOfTime(double x, int low, int high);
std::optional<double> PwiOfPeak(double x, int low, int high);
std::optional<float> PwiOfSlope(float x, float low, float high);

// What one label of the grid gets.
struct LabelUpdate {
    bool write = false; // false: the label keeps its caption
    QString text;
    static LabelUpdate keep() { return {}; }
    static LabelUpdate set(QString t) { return {true, std::move(t)}; }
};

struct PwiCell {
    LabelUpdate value;
    LabelUpdate pwi;
    bool judged = false; // the cell was judged: its PWI text colour is set
    bool pwiRed = false; // PWI beyond the specification's limit (QBColor 12, else black)
};

struct PwiItemResult {
    std::array<PwiCell, 8> cells; // channel 1..8 at 0..7
    LabelUpdate spread;
};

struct PwiGrid {
    std::array<PwiItemResult, 8> items; // item 1..8 at 0..7
    double maxPwi = 0;                  // largest displayed PWI magnitude, a whole number
    bool unshowable = false;            // a figure lay beyond what a cell shows: never OK
    QString maxPwiText;                 // "##0"
    bool ng = false;
    int maxItem = 0; // largest cell, 0 when none
    int maxChannel = 0;
};

// Whether each channel's legend box is greyed (the graph found nothing to draw for it).
using LegendGreyed = std::array<bool, 8>;

// The analysed-channel rule: "1" in the mask of the profile in use, a peak position other than 0,
// the main curve shown and the legend box not greyed.
bool PwiChannelAnalysed(const AnalysisInputs& in, int channel, const LegendGreyed& greyed);

// Steps of the analysis after the panel set-up: judges every analysed channel of the profile
// (channels 1..tempChannelCount, see PwiInputsOf), writes the working arrays of the windows and
// slopes, ShownMaxPwiItem / ShownMaxPwiChannel into `work`, and returns the grid texts.
PwiGrid ComputePwiGrid(const AnalysisInputs& in, const LegendGreyed& greyed, AnalysisState& work);

// The spread line ("d") of a stored grid shown again with its first `rows` rows, item 1..8 at
// 0..7: the spreads stored with it when it shows every row it was stored with; with fewer rows
// (a model of fewer channels chosen since), the largest less the smallest value the rows shown
// show. Blank for a grid not stored.
std::array<QString, 8> StoredPwiSpreads(const PwiResultRecord& r, int rows);

// The verdict of a stored grid shown again with its first `rows` rows: the one stored with it
// when it shows every row it was stored with; with fewer rows, as the analysis gives it over
// those rows alone: the largest figure (the first of equals, items T1..T5, peak, rise, fall,
// channels ascending), its cell, and NG when one of the rows holds a figure beyond the limit.
struct StoredVerdict {
    int16_t maxPwi = 0;
    bool ng = false;
    int16_t maxItem = 0; // 0: no cell is marked
    int16_t maxChannel = 0;
};
StoredVerdict StoredPwiVerdict(const PwiResultRecord& r, int rows);

} // namespace analysis
