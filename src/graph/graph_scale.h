#pragma once
// The arithmetic of the profile graph that needs no picture: the automatic full scale, the start
// offset and valid span of a profile, curve lines of the channels, sample windows, the scroll
// bars' ranges and moves, the zoom window and the cursor readouts.

#include "graph/graph_geometry.h"

#include <QString>
#include <cstdint>
#include <optional>

struct ChannelRecord;
struct ProfileSet;

namespace graph {

constexpr int LastSample = 8008; // the last sample a channel record holds

// Full scale chosen from the peak (tenths of a degree): the next multiple of 100 strictly above
// the peak decides between 50, 100, 200, 300, 400 and 500 degrees.
struct FullScale {
    float fullScaleTemp = 0; // tenths
    int peak = 0;            // the same as a whole number
    int div = 0;             // grid divisions
    int major = 0;           // divisions per labelled line
};
FullScale chooseFullScale(int peakTenths);

// Scan of the temperature channels for the start offset (the smallest index before a channel's
// first sample at or above the start temperature, 0 counting as not found yet) and the peak (the
// highest sample below 4095). The whole-profile view finishes a channel at a value of 4095 or
// more, the curve alignment at exactly 4095; `current` is the offset the scan starts from.
struct StartScan {
    int offset = 0;
    int peak = 0;
};
StartScan scanStart(const ProfileSet& set, int tempChannels, int recordLength, double startTempDeg,
                    bool finishAtOrAbove4095, int current = 0);

// Samples from the start offset to the end of the valid data of the temperature channels.
int validSampleSpan(const ProfileSet& set, int tempChannels, int recordLength, int offset);

// Highest valid sample (below 3500) of a channel's curve in the whole-profile view, samples
// first..last, and its time from the curve's first sample; of equal samples the later counts.
// A curve that ends at "no sample" (an acceleration channel) ends there.
struct ChannelPeak {
    int16_t temp = 0; // tenths (raw for acceleration)
    float time = 0;   // seconds
};
ChannelPeak curvePeak(const ChannelRecord& rec, int first, int last, bool endsAtNoSample,
                      double interval);

// Samples the whole-profile time axis spans: the valid time rounded up to the next whole
// hundred of seconds, never more than the record length.
int profileSampleCountFor(int span, double interval, int recordLength, bool loaded);

// Colour row of a slot: slots 1..7 their own, the PCB band slots 8 and 9 rows 4 and 5.
int colourRow(int slot);

// Channel plan of a profile's device model; empty for an unknown code.
struct ModelPlan {
    int channels = 0;
    int tempChannels = 0;
    QString mask;
};
std::optional<ModelPlan> modelPlan(int dataModel);

// Sample positions of a view window: Int(start / d) + offset .. Int(axis end / d) + offset, each
// at most 32767 and at least LowestPosition. Position s plots sample s + 1; positions below 0
// hold no sample.
constexpr int LowestPosition = -(1 << 30);
struct SampleWindow {
    int first = 0;
    int last = 0;
};
SampleWindow sampleWindow(const ViewWindow& w, double d, int offset);

// Scroll bars. The time bar's 11000 units span 1.1 x the profile's duration, the temperature
// bar's 5500 units 1.1 x the full scale counted from the top.
struct ScrollSetting {
    int largeChange = 0;
    int max = 0;
    int value = 0;
    int smallChange = 1;
};
ScrollSetting timeScrollRange(const ViewWindow& w, int sampleCount, double d);
ScrollSetting tempScrollRange(const ViewWindow& w, double fullScale);
// A bar move from `last` to `p`: the new window, or nothing when the move is refused (not a
// whole number of small steps, or leaving the profile).
std::optional<ViewWindow> timeScrollMove(const ViewWindow& w, int p, int last, int smallChange,
                                         int sampleCount, double d);
std::optional<ViewWindow> tempScrollMove(const ViewWindow& w, int p, int last, int smallChange,
                                         double fullScale);

// Zoom: the window halved (in) or doubled (out) around the clicked point, moved to start at 0
// when it would reach below, then snapped to tenths of its span and kept inside the record
// (recordEnd seconds) and below 500.0 degrees.
ViewWindow zoomWindow(const ViewWindow& w, double mouseTime, double mouseTemp, bool zoomIn,
                      double recordEnd);
// Zooming in stops once the temperature window is under 20 degrees (a window from 10 up to 20
// degrees wide refuses the click).
bool zoomInRefused(double tempSpanTenths);

// The time a cursor stands at: the mouse's time as its readout lists it, "####0.0" (to the
// nearest 0.1 s). Its line, the spans and slopes, the zoomed window that shows it or not and the
// printed page all take this one time.
float cursorTimeAt(double mouseTime);

// Reading of one channel at time t for the cursor readouts: sample nearest(t / d + 1 + offset)
// as degrees "##0.0", blank when the channel is off, the sample lies outside 1..8008 (or past
// pLimit when given) or holds 3500 or more.
QString readingText(const ChannelRecord& rec, double t, double d, int offset, bool enabled,
                    std::optional<double> pLimit = std::nullopt);
// Mean slope (degrees per second) between two shown readings over the shown time difference;
// blank when either reading is blank or the difference reads 0.
QString slopeText(const QString& tempNow, const QString& tempPrev, const QString& timeDiff);

} // namespace graph
