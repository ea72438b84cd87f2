/*
 * Turns a profile's samples and a view window into the numbers that the graph, its scroll bars and
 * its readouts use: the full temperature scale, where recording starts and how far it runs, each
 * curve's peak, the sample positions a window covers, scroll-bar settings and the moves they make,
 * zoom windows and cursor readings. Sample positions are 1-based, with position s stored at index
 * s - 1, and an offset counts the positions before the start. Each scroll bar maps the plot's
 * axis, which runs 10 % past the window, onto fixed units: 11000 for time and 5500 for
 * temperature.
 */
#include "graph/graph_scale.h"

#include "model/device_models.h"
#include "model/options_record.h"
#include "model/profile_store.h"
#include "platform/numeric.h"

#include <algorithm>
#include <cmath>

namespace graph {

FullScale chooseFullScale(int peakTenths) {
    // The peak is rounded up past its next whole hundred, so an exact hundred moves up a step:
    // 2000 gives 2100 and so the 3000 scale, and 2345 gives 2400 and also 3000.
    const int r = (peakTenths / 100 + 1) * 100;
    if (r < 500)
        return {500.0f, 500, 55, 5};
    if (r < 1000)
        return {1000.0f, 1000, 55, 5};
    if (r < 2000)
        return {2000.0f, 2000, 44, 4};
    if (r < 3000)
        return {3000.0f, 3000, 66, 6};
    if (r < 4000)
        return {4000.0f, 4000, 44, 4};
    return {5000.0f, 5000, 55, 5};
}

StartScan scanStart(const ProfileSet& set, int tempChannels, int recordLength, double startTempDeg,
                    bool finishAtOrAbove4095, int current) {
    StartScan out{current, 0};
    const int channels = std::clamp(tempChannels, 0, 8);
    const int last = std::clamp(recordLength, 0, LastSample);
    // Only the first eight temperature channels are scanned. A channel is read until its end
    // marker: any value from SampleNone up when finishAtOrAbove4095 is set, otherwise only
    // SampleNone itself.
    for (int ch = 1; ch <= channels; ++ch) {
        const int16_t* samples = set[ch].Samples.begin(); // sample s at s - 1
        bool crossed = false;
        for (int s = 1; s <= last; ++s) {
            const int v = samples[s - 1];
            if (finishAtOrAbove4095 ? v >= SampleNone : v == SampleNone)
                break;
            // `crossed` limits each channel to its first reading at or above the start
            // temperature. An offset of 0 counts as not yet found.
            if (!crossed && v / 10.0 >= startTempDeg && (out.offset == 0 || out.offset > s - 1)) {
                out.offset = s - 1;
                crossed = true;
            }
            // The peak covers every sample read before the end marker, not only those after the
            // start.
            if (v > out.peak)
                out.peak = v;
        }
    }
    return out;
}

int validSampleSpan(const ProfileSet& set, int tempChannels, int recordLength, int offset) {
    int span = 0;
    const int channels = std::clamp(tempChannels, 0, 8);
    const int last = std::clamp(recordLength, 0, LastSample);
    for (int ch = 1; ch <= channels; ++ch) {
        const int16_t* samples = set[ch].Samples.begin(); // sample s at s - 1
        int s = 1;
        // A channel's run ends at its first zero or invalid sample. A channel valid through every
        // position gives last + 1 - offset.
        while (s <= last && samples[s - 1] != 0 && samples[s - 1] < SampleInvalidMin)
            ++s;
        if (s > last)
            span = last + 1 - offset;
        else if (s > span)
            span = s - offset;
    }
    return span;
}

ChannelPeak curvePeak(const ChannelRecord& rec, int first, int last, bool endsAtNoSample,
                      double interval) {
    int peak = 0;
    float time = 0;
    const int16_t* samples = rec.Samples.begin(); // sample s at s - 1
    // Ties go to the later sample because of >=. The peak starts at 0, so only non-negative valid
    // values count, and with none the result is 0 at time 0.
    for (int s = std::max(first, 1); s <= std::min(last, LastSample); ++s) {
        const int v = samples[s - 1];
        if (endsAtNoSample && v == SampleNone)
            break;
        if (v >= peak && v < SampleInvalidMin) {
            peak = v;
            // The time is counted from `first`: with first 10, an interval of 0.5 and the peak at
            // position 14, it is 2.0.
            time = float((s - first) * interval);
        }
    }
    return {int16_t(peak), time};
}

int profileSampleCountFor(int span, double interval, int recordLength, bool loaded) {
    int count = recordLength;
    if (loaded && interval > 0) {
        // The valid time is rounded up past its next whole hundred. A span of 250 at an interval
        // of 2 gives 500, then 600, then 300 samples; the result stays between 1 and recordLength.
        const long long valid = (long long)nearest(span * interval);
        const long long t = (valid / 100 + 1) * 100;
        count = int(std::clamp<double>(nearest(t / interval), 1, 32767));
    }
    return std::max(1, std::min(count, recordLength));
}

int colourRow(int slot) {
    // The two reference slots take rows 4 and 5; any other slot is clamped into rows 1 to 7.
    if (slot == SlotRefPcbHigh)
        return 4;
    if (slot == SlotRefPcbLow)
        return 5;
    return std::clamp(slot, 1, 7);
}

std::optional<ModelPlan> modelPlan(int dataModel) {
    if (!IsKnownDeviceModel(dataModel))
        return std::nullopt;
    const auto& m = DeviceModelTable(dataModel);
    return ModelPlan{m.channelCount, m.tempChannelCount, QString::fromLatin1(m.mask)};
}

// Positions above 32767 are capped there. A typed window may start any time before 0; its
// positions hold no sample, and far enough back they are held at a floor that still converts
// to an int and leaves room for the span between the first and last position.
static int capPosition(double v) {
    return int(std::clamp(v, double(LowestPosition), 32767.0));
}

SampleWindow sampleWindow(const ViewWindow& w, double d, int offset) {
    if (!(d > 0))
        return {0, 0};
    const double start = w.timeStart;
    // The end position covers the axis, which runs 10 % past the window. Window 0..100 with d 2
    // and offset 5 gives positions 5 and 60.
    const double axisEnd = start + (double(w.timeEnd) - start) * 11 / 10;
    return {capPosition(std::floor(start / d) + offset),
            capPosition(std::floor(axisEnd / d) + offset)};
}

static int roundInt(double v) {
    return int(std::clamp(num::roundHalfEven(v), -1e9, 1e9));
}

static ScrollSetting finishScroll(int page, int travel, std::optional<int> value) {
    ScrollSetting s;
    s.largeChange = std::min(page, 32767);
    // When the page fills the whole travel, or there is no value, the bar is set to max 0 and
    // value 0.
    s.max = travel - s.largeChange;
    if (s.max < 1 || !value) {
        s.max = std::max(0, s.max < 1 ? 0 : s.max);
        s.value = 0;
    } else {
        s.value = std::clamp(*value, 0, s.max);
    }
    // A window so narrow that its step rounds to nothing still moves one unit per arrow click.
    s.smallChange = std::max(1, roundInt(s.largeChange / 11.0));
    return s;
}

ScrollSetting timeScrollRange(const ViewWindow& w, int sampleCount, double d) {
    const double duration = sampleCount * d;
    if (!(duration > 0))
        return finishScroll(11000, 11000, std::nullopt);
    // For a 400-second record and window 0..100: page 2750, max 8250, value 0, small change 250.
    const int page = roundInt((double(w.timeEnd) - w.timeStart) * 11000 / duration);
    const int value = roundInt(w.timeStart * 11000 / (duration * 1.1));
    return finishScroll(page, 11000, value);
}

ScrollSetting tempScrollRange(const ViewWindow& w, double fullScale) {
    if (!(fullScale > 0))
        return finishScroll(5500, 5500, std::nullopt);
    const int page = roundInt((double(w.tempMax) - w.tempMin) * 5500 / fullScale);
    const int v = roundInt(w.tempMin * 5500 / (fullScale * 1.1));
    // The value is counted from the top of the bar, because the bar runs downward while
    // temperatures rise upward.
    return finishScroll(page, 5500, std::max(0, 5500 - v - std::min(page, 32767)));
}

std::optional<ViewWindow> timeScrollMove(const ViewWindow& w, int p, int last, int smallChange,
                                         int sampleCount, double d) {
    const int step = std::max(1, smallChange);
    // A move is only accepted when its distance is a whole number of arrow steps. The window is
    // refused if its end would pass the record's end by more than 0.1 s.
    if ((p - last) % step != 0)
        return std::nullopt;
    const double delta = sampleCount * 1.1 * d * (p - last) / 11000;
    ViewWindow n = w;
    n.timeStart = float(w.timeStart + delta);
    if (n.timeStart < 0)
        n.timeStart = 0;
    n.timeEnd = float(w.timeEnd + delta);
    if (!(n.timeEnd <= sampleCount * d + 0.1))
        return std::nullopt;
    return n;
}

std::optional<ViewWindow> tempScrollMove(const ViewWindow& w, int p, int last, int smallChange,
                                         double fullScale) {
    const int step = std::max(1, smallChange);
    // The difference is taken as last - p because this bar is inverted. The window must stay
    // within 0..fullScale, with 0.1 of slack.
    if ((last - p) % step != 0)
        return std::nullopt;
    const double delta = fullScale * 1.1 * (last - p) / 5500;
    ViewWindow n = w;
    n.tempMin = float(w.tempMin + delta);
    n.tempMax = float(w.tempMax + delta);
    if (!(n.tempMax <= fullScale + 0.1 && n.tempMin >= -0.1))
        return std::nullopt;
    return n;
}

// Smallest multiple of step (from 1 x step) not below v; an exact multiple stays.
static double snapUp(double v, double step) {
    // The 1e-6 allowance keeps an exact multiple that floating-point error has pushed just above
    // from moving up a whole step.
    const double i = std::max(1.0, std::ceil(v / step - 1e-6));
    return i * step;
}

ViewWindow zoomWindow(const ViewWindow& w, double mouseTime, double mouseTemp, bool zoomIn,
                      double recordEnd) {
    const double S = double(w.tempMax) - w.tempMin;
    const double P = double(w.timeEnd) - w.timeStart;
    // Zooming in halves each span and zooming out doubles it, centred on the mouse. Near 0 the
    // window is pushed right so it starts at 0.
    const double f = zoomIn ? 0.25 : 1.0; // half-width of the new window, in old spans
    ViewWindow n = w;
    n.tempMin = float(mouseTemp - S * f);
    n.tempMax = float(mouseTemp + S * f);
    if (n.tempMin < 0) {
        n.tempMin = 0;
        n.tempMax = float(2 * S * f);
    }
    n.timeStart = float(mouseTime - P * f);
    n.timeEnd = float(mouseTime + P * f);
    if (n.timeStart < 0) {
        n.timeStart = 0;
        n.timeEnd = float(2 * P * f);
    }

    const double tStep = (double(n.timeEnd) - n.timeStart) / 10;
    if (tStep > 0) {
        if (n.timeStart > 0) {
            // The start is snapped up to a tenth of the new span so the scale labels fall on round
            // values. Window 0..100 zoomed in at 60 s gives 35..85 with a step of 5, which is
            // already on a multiple.
            n.timeStart = float(snapUp(n.timeStart, tStep));
            n.timeEnd = float(n.timeStart + 10 * tStep);
            if (n.timeEnd > float(recordEnd)) {
                n.timeEnd = float(recordEnd);
                n.timeStart = float(recordEnd - 10 * tStep);
            }
            // A window as long as the record or longer starts at 0, not a rounding below it
            // (where sample 0 would stand a position late).
            if (n.timeStart < 0) {
                n.timeStart = 0;
                n.timeEnd = float(10 * tStep);
            }
        } else {
            n.timeStart = 0;
            n.timeEnd = float(10 * tStep);
        }
    }
    const double vStep = (double(n.tempMax) - n.tempMin) / 10;
    if (vStep > 0) {
        if (n.tempMin > 0) {
            n.tempMin = float(snapUp(n.tempMin, vStep));
            n.tempMax = float(n.tempMin + 10 * vStep);
            // 5000 tenths is the top of the largest full scale.
            if (n.tempMax > 5000) {
                n.tempMax = 5000;
                n.tempMin = float(5000 - 10 * vStep);
            }
            if (n.tempMin < 0) {
                n.tempMin = 0;
                n.tempMax = float(10 * vStep);
            }
        } else {
            n.tempMin = 0;
            n.tempMax = float(10 * vStep);
        }
    }
    return n;
}

bool zoomInRefused(double tempSpanTenths) {
    const double deg = tempSpanTenths / 10;
    // Refused for spans from 10 up to, but not including, 20 degrees, that is 100 to 199 tenths.
    return deg >= 10 && deg < 20;
}

float cursorTimeAt(double mouseTime) {
    // Rounding through the one-decimal text makes the cursor's time match the time it displays.
    return float(num::Val(num::format(mouseTime, "####0.0")));
}

QString readingText(const ChannelRecord& rec, double t, double d, int offset, bool enabled,
                    std::optional<double> pLimit) {
    if (!enabled || !(d > 0))
        return {};
    // For t 3, d 0.5 and offset 4, p is 11. Any value that is not finite, past pLimit, outside
    // 1..LastSample or invalid gives an empty text.
    const double p = t / d + 1 + offset;
    if (!std::isfinite(p) || (pLimit && p > *pLimit))
        return {};
    const double n = nearest(p);
    if (n < 1 || n > LastSample)
        return {};
    const int v = rec.Samples[(long long)n];
    if (!IsValidSample(v))
        return {};
    return num::format(v / 10.0, "##0.0");
}

QString slopeText(const QString& tempNow, const QString& tempPrev, const QString& timeDiff) {
    if (tempNow.isEmpty() || tempPrev.isEmpty())
        return {};
    // The slope is the temperature difference divided by the time difference. It is empty when
    // either temperature text is empty or the time text reads 0.
    const double c = num::Val(timeDiff);
    if (c == 0)
        return {};
    return num::format((num::Val(tempNow) - num::Val(tempPrev)) / c, "##0.0");
}

} // namespace graph
