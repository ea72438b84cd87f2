#pragma once
// Temperature-zone analysis of the shown profile set: per channel the time in each of the five
// windows of the selected specification, the mean slope through each, the peak and the steepest
// rise and fall; and the plan of the dotted limit lines that mark the windows on the graph.

#include "analysis/pwi_analysis.h"
#include "platform/bytes.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

struct AnalysisState;
struct OptionsRecord;

namespace analysis {

// Texts of one sensor row of the "Temperature Zone Analysis" table.
struct ZoneRowTexts {
    std::array<QString, 5> time;  // lblT1Sec .. lblT5Sec
    std::array<QString, 5> slope; // lblT1Slope .. lblT5Slope
    QString peak;                 // lblPeakT
    QString maxRise;              // lblMaxRise
    QString maxFall;              // lblMaxFall
};

// Rows 1..8 at 0..7; an empty row keeps its labels as they are.
using ZoneTableTexts = std::array<std::optional<ZoneRowTexts>, 8>;

enum class ZoneRunKind {
    View,      // the "Temp Zone" view: channels 1..PcbTempChannelCount, mask, curve and legend
    RunButton, // the panel's "Run": channels with "1" in the mask, one decimal on max slopes
};

// The limits the "Temp Zone" view works with, as the settings hold them: windows T1..T5 and the
// peak at 0..5, each its lower and upper limit in whole degrees (the cooling window's "low" is
// its upper end, as it is entered from above).
struct ZoneLimit {
    int16_t low = 0, high = 0;
};
std::array<ZoneLimit, 6> ZoneViewLimits(const OptionsRecord& o);
// ... written as the panel's boxes show them.
std::array<QString, 6> ZoneLimitTexts(const std::array<ZoneLimit, 6>& limits, bool upper);

// A window's pair typed into the panel's boxes (k: 0..5 as ZoneViewLimits), against the pair the
// settings hold, when it may not stand: the box refused (the right one, or the left) and the range
// of whole degrees the other end leaves it. Ends the wrong way round take in no temperature; nor
// do equal ends of a window that counts time (the rising windows count from Low up to below High,
// the cooling window from above High to Low), though the peak range is a pair of lines, which may
// coincide. The box refused is the one typed into, so that it shows the settings' value again and
// the other keeps what the user typed; the left one when both were, or when no value of the right
// one would do. The caldro window has a lower end only; an end of 0 is one not set; a pair as the
// settings hold it (a paste's own limits from its file) is nothing typed.
struct ZonePairRefusal {
    bool right = false;
    int lo = 0, hi = 0;
};
std::optional<ZonePairRefusal> RefuseZonePair(size_t k, ZoneLimit typed, ZoneLimit stored);

// Window k (1..5) is left empty by the limits: 0~0, or for the caldro window, which has a lower
// end only, 0. Such a window shows no figure.
bool WindowNotSet(const OptionsRecord& o, int k);

// Runs the window scans and slope searches on the profile (slot ActiveSlot + 1, see
// ZoneInputsOf), writes the working arrays into `work` and returns the row texts. Channels that
// take no part get empty labels; acceleration channels (beyond the temperature channels) never
// take part.
ZoneTableTexts AnalyzeTempZones(const AnalysisInputs& in, const LegendGreyed& greyed,
                                ZoneRunKind kind, AnalysisState& work);

// Limit lines. The list holds the temperatures (whole degrees) of the lines on the picture.
struct ZoneLinePlan {
    std::vector<int> erase;     // listed lines to draw again (XOR removes them)
    std::vector<int> draw;      // new lines to draw
    OneBased<int16_t, 12> list; // the list afterwards
};
// Removes every listed line, then lists and draws the lower and upper limit of windows 1..5 and
// the peak range, skipping 0, a temperature already listed and one whose tenfold value does not
// fit a 16-bit sample.
ZoneLinePlan PlanZoneLimitLines(const OneBased<int16_t, 12>& listed, const OptionsRecord& o);

} // namespace analysis
