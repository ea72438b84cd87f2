#pragma once
// The arithmetic that puts profiles of different runs on one time base: the Tavo channel
// layout, the peak-time methods, the data end and the aligned window copy. Sample indexes are
// 1-based; every index is kept within the channel record (1..8008) and a sample outside it reads
// as 4095 (no sample).

#include "model/profile_store.h"

#include <QString>
#include <vector>

namespace tavo {

// Channel plan of a Tavo fixture model: 0 K42HXZ and 1 K44HXZ carry X-v and Z-v on their last
// two channels, 2 K48HX has eight temperature channels. An unknown model has none.
struct TavoLayout {
    bool known = false;
    QString mask;         // "11111111", "11111100"
    int channels = 0;     // TavoChannelCount
    int tempChannels = 0; // T_ch
    bool vibration = false;
    int xvChannel = 0; // 0 without vibration
    int zvChannel = 0;
};
TavoLayout TavoChannelLayout(int tavoModel, int tavoChannelCount);

// Sample s of a channel; 4095 outside 1..8008.
inline int16_t SampleAt(const ChannelRecord& ch, long long s) {
    if (s < 1 || s > SamplesPerChannel)
        return SampleNone;
    return ch.Samples.begin()[s - 1];
}
// Nearest sample index, halves to even, as a sample index built from a time is taken.
long long SampleIndex(double x);

// Copies the window a..b (real bounds, not rounded: floor(b - a) + 1 visits starting at sample
// round(a)) of src into dst from sample t0, then fills dst up to sample n with 4095. src and dst
// may be the same record when t0 <= round(a).
void AlignedWindowCopy(const ChannelRecord& src, ChannelRecord& dst, double a, double b,
                       long long t0, int n);

// Slope method: the first sample s from which the channel falls more than 10.0 degrees within
// the next 10 s; its time dt * s in whole seconds (halves to even). 0 when there is none.
// dtSet gives the 10-second stride; profileSampleCount bounds the search.
int16_t SlopePeakTime(const ChannelRecord& ch, double dt, double dtSet, int profileSampleCount);

// Drop method: walks from the maximum's time (maxTime / dt) to the first sample more than 1.0
// degree below the maximum (values of 0 and less never stop the walk); returns dt times the
// running index at the stop, or at the first index past n when nothing stops it.
float DropPeakTime(const ChannelRecord& ch, int16_t maxTemp, float maxTime, double dt, int n);

// Mean of peak times as the panel computes it: m + sum(p - m) / count, m the smallest; 0 for an
// empty list.
double MeanPeakTime(const std::vector<double>& times);

// First sample 1..n at which channels 1..channels of the set all hold 4095; `none` when there
// is no such sample.
int DataEnd(const ProfileSet& set, int channels, int n, int none);

// A real number in plain decimal notation, up to 15 significant digits, no trailing zeros.
QString PlainNumber(double v);

// File-name part of a path caption: the text after its last separator with trailing blanks
// removed; nothing when the caption holds no separator.
std::optional<QString> FileNamePart(const QString& caption);

} // namespace tavo
