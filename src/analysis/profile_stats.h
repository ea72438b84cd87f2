#pragma once
// Statistics of one channel of a measured profile against the windows of a solder-paste
// specification: the time spent in each temperature window, the mean slope through a window and
// the steepest rise before and fall after the peak over the specification's slope window. Pure
// computations over the samples; the PWI and temperature-zone analyses call them.
//
// Samples are tenths of a degree; 3500 and above is an open sensor or no data. Sample s lies at
// (s - 1) x dt seconds. The peak position P is a real number, the peak sample's number minus one
// (within single-precision error), and is compared directly with sample numbers.

#include "model/profile_store.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace analysis {

using Samples = OneBased<int16_t, SamplesPerChannel>;

// Sample s, or "no sample" for a number outside the record.
inline int16_t sampleAt(const Samples& v, long long s) {
    return s >= 1 && s <= SamplesPerChannel ? v.begin()[s - 1] : SampleNone;
}

struct WindowScan {
    int16_t Count = 0; // samples counted; the time in the window is Count x dt
    int16_t Entry = 0; // first sample counted; 0 when the window was never entered
    int16_t Exit = 0;  // sample that ended the window by its end rule; 0 otherwise
    bool operator==(const WindowScan&) const = default;
};

// Peak time adjusted by the start offset (seconds, single precision as the graph keeps it) and
// the peak position t_pk / dt.
struct PeakRef {
    float Time = 0;
    double Position = 0;
};
PeakRef PeakReference(float channelMaxTime, int startSampleOffset, double dt);

// Windows T1..T3: counts from the first sample in [low, high) to the first sample at or above
// high; a dip below low after entry counts only up to the peak position. low 0: not measured.
WindowScan ScanRisingWindow(const Samples& v, int n, int low, int high, double peak);
// Window T4 ("Caldro"): valid samples at or above low, from the first such sample to the first
// sample below low after the peak position.
WindowScan ScanCaldroWindow(const Samples& v, int n, int low, double peak);
// Window T5 ("Cooling"), entered while falling: walks from the peak position and counts from the
// first sample with high < T <= low to the first sample at or below high.
WindowScan ScanCoolingWindow(const Samples& v, int n, int low, int high, double peak);

// Slope window of a specification in seconds: 10, 15, 20, 25 or 30 for DeltaTIdx 1..5.
inline double SlopeWindowSeconds(int deltaTIdx) {
    return 5.0 * deltaTIdx + 5.0;
}

// Largest rise over the slope window ending at or before the peak position, degrees per second;
// never below 0. The difference is divided by the nominal window W, whatever the sample spacing.
// endSample, when given, receives the end sample of the last pair measured.
float MaxRisingSlope(const Samples& v, double peak, double windowSeconds, double dt,
                     int16_t* endSample = nullptr);
// Steepest fall over the slope window starting at or after the peak position; never above 0. A
// peak position of exactly 0 starts the walk at sample 1.
float MaxFallingSlope(const Samples& v, int n, double peak, double windowSeconds, double dt,
                      int16_t* endSample = nullptr);

// Everything the analyses measure of one channel. The windows T1..T4 and the steepest rise are
// taken in one walk from the first sample, T5 and the steepest fall in one walk from the peak
// position; each measure follows its own rule (the functions above) and stops where that rule
// stops, so a measure left out changes none of the others.
struct ChannelRequest {
    int n = 0;                    // samples of the profile
    double peak = 0;              // peak position
    std::array<bool, 6> window{}; // windows 1..5 to measure (index 0 unused)
    std::array<int, 6> low{};     // lower limit of window k, whole degrees (T5: the upper)
    std::array<int, 6> high{};    // upper limit of window k (T5: the lower)
    bool rise = false;            // measure the steepest rise
    bool fall = false;            // and the steepest fall
    double slopeWindow = 0;       // seconds
    double dt = 0;                // seconds per sample
};

struct ChannelMeasures {
    std::array<WindowScan, 6> window{}; // windows 1..5; all zero when not measured
    float maxRise = 0;
    float maxFall = 0;
    // End sample of the last pair each slope search measured; none when it measured no pair.
    std::optional<int16_t> riseEnd;
    std::optional<int16_t> fallEnd;
};

ChannelMeasures MeasureChannel(const Samples& v, const ChannelRequest& r);

// Mean slope through a window for the zone panel: "+0.0" when none can be formed, else the
// slope in "###0.0" with a leading plus sign when it is zero or more. Windows 1, 2, 3 and 5 use
// the exit sample; window 4 (caldro) ends at the peak.
QString WindowSlopeText(const Samples& v, const WindowScan& w, double dt);
QString CaldroSlopeText(const Samples& v, const WindowScan& w, double dt, const PeakRef& peak);
// "###0.0", then "+####0.0" when the shown figure reads as zero or more.
QString SignedSlopeText(double slope);

} // namespace analysis
