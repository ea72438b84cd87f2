/*
 * Sample-level helpers for Tavo profiles. They lay out a Tavo model's channels and turn fractional
 * positions into sample indices. They copy a time window of one channel into another, and find
 * peak times by a steep fall or by a drop below the maximum. They also average peak times, find
 * where recorded data ends, and format numbers and file names for the panel. Sample numbers run
 * from 1; AlignedWindowCopy stores sample i at array index i - 1.
 */
#include "tavo/peak_window.h"

#include "model/device_models.h"
#include "platform/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tavo {

TavoLayout TavoChannelLayout(int tavoModel, int tavoChannelCount) {
    TavoLayout l;
    // For a model that is not a Tavo model, the default layout is returned as it is.
    if (!IsTavoModel(tavoModel))
        return l;
    const ProfileChannels c = ModelChannels(tavoModel, std::clamp(tavoChannelCount, 0, 8));
    l.known = true;
    l.mask = c.mask;
    l.channels = c.channelCount;
    l.tempChannels = c.tempChannelCount;
    l.vibration = IsVibrationChannel(tavoModel, c.channelCount, c.channelCount);
    // The vibration channels are the last two channel numbers, X-v before Z-v; both stay 0 without
    // vibration.
    l.xvChannel = l.vibration ? c.channelCount - 1 : 0;
    l.zvChannel = l.vibration ? c.channelCount : 0;
    return l;
}

long long SampleIndex(double x) {
    // Positive infinity maps past the last sample, while negative infinity and NaN map to 0.
    // Finite values are clamped to ±1e9, so the cast cannot overflow.
    const double r = num::roundHalfEven(x);
    if (!std::isfinite(r))
        return r > 0 ? SamplesPerChannel + 1 : 0;
    return (long long)std::clamp(r, -1e9, 1e9);
}

void AlignedWindowCopy(const ChannelRecord& src, ChannelRecord& dst, double a, double b,
                       long long t0, int n) {
    const long long last = std::min<long long>(n, SamplesPerChannel);
    t0 = std::max<long long>(t0, 1);
    long long visits = 0;
    if (std::isfinite(a) && std::isfinite(b) && b >= a)
        visits = (long long)std::floor(b - a) + 1;
    const long long start = SampleIndex(a);
    // Ascending order: the source index never lies below the target when a set is shifted
    // within itself. Visits before the record's first sample and past its last read no sample.
    const long long copies = std::max(0LL, std::min(visits, last - t0 + 1));
    // In that example, with t0 = 1: before = 2 and within = 3, so targets 1 and 2 get SampleNone
    // and targets 3 to 5 get source samples 1 to 3.
    const long long before = std::clamp(1 - start, 0LL, copies);
    const long long within = std::clamp(std::min<long long>(SamplesPerChannel, start + copies - 1) -
                                            std::max(start, 1LL) + 1,
                                        0LL, copies - before);
    if (t0 > last)
        return;
    // Sample i at index i - 1 of the arrays; the targets t0 .. last lie within the record.
    int16_t* out = dst.Samples.begin();
    long long t = t0;
    std::fill(out + (t - 1), out + (t - 1 + before), SampleNone);
    t += before;
    if (within > 0) {
        const int16_t* from = src.Samples.begin() + (start + before - 1);
        int16_t* to = out + (t - 1);
        // Within one record the target never lies after the source, so the copy runs forward.
        if (&src == &dst && to > from) {
            for (long long k = 0; k < within; ++k)
                to[k] = from[k];
        } else {
            // memmove allows the overlap when a record is shifted within itself.
            std::memmove(to, from, size_t(within) * sizeof(int16_t));
        }
        t += within;
    }
    if (t <= last)
        std::fill(out + (t - 1), out + last, SampleNone);
}

int16_t SlopePeakTime(const ChannelRecord& ch, double dt, double dtSet, int profileSampleCount) {
    if (dtSet <= 0)
        return 0;
    // The stride is the number of samples in 10 s at the set interval: dtSet 0.5 gives 20. The
    // returned time uses dt instead.
    const double stride = 10.0 / dtSet;
    const int count = std::min(profileSampleCount, SamplesPerChannel);
    for (long long s = 1; s <= count - stride; ++s) {
        const long long k = SampleIndex(s + stride);
        // Rounding a fractional stride can step past the data; such starts are skipped, not
        // clamped.
        if (k > count)
            continue;
        const int vs = SampleAt(ch, s), vk = SampleAt(ch, k);
        if (vs >= SampleInvalidMin || vk >= SampleInvalidMin)
            continue;
        // A fall of more than 10.0 degrees (100 tenths) within 10 s.
        if (vk - vs < -100)
            return num::toInt16Clamped(num::roundHalfEven(dt * double(s)));
    }
    return 0;
}

float DropPeakTime(const ChannelRecord& ch, int16_t maxTemp, float maxTime, double dt, int n) {
    // Without a positive interval the maximum's time is returned unchanged.
    if (dt <= 0)
        return maxTime;
    const double a = double(maxTime) / dt;
    const long long start = SampleIndex(a);
    double x = a;
    for (long long k = 0; x <= n; ++k, x += 1.0) {
        const int v = SampleAt(ch, start + k);
        // Values below 1 never end the walk. The walk stops at the first sample more than 10 below
        // maxTemp; with dt 0.5 and maxTime 60, a stop at k = 3 gives x = 123 and a time of 61.5.
        if (v >= 1 && v + 10 < maxTemp)
            break;
    }
    // When nothing stops the walk, x ends just past n, and the time returned lies beyond the data.
    return float(dt * x);
}

double MeanPeakTime(const std::vector<double>& times) {
    if (times.empty())
        return 0;
    // The mean is taken as the minimum plus the mean offset from it: {10, 12, 14} gives 10 + 6/3 =
    // 12. The result equals the plain mean whatever m ends at.
    double m = 9999;
    for (double t : times)
        if (t < m)
            m = t;
    double sum = 0;
    for (double t : times)
        sum += t - m;
    return m + sum / double(times.size());
}

int DataEnd(const ProfileSet& set, int channels, int n, int none) {
    channels = std::clamp(channels, 0, 8);
    n = std::min(n, SamplesPerChannel);
    if (channels == 0)
        return n >= 1 ? 1 : none;
    // The result is the first sample at which every channel from 1 to channels holds SampleNone,
    // or `none` when no sample does.
    for (int s = 1; s <= n; ++s) {
        bool all = true;
        for (int c = 1; c <= channels && all; ++c)
            all = set[c].Samples[s] == SampleNone;
        if (all)
            return s;
    }
    return none;
}

QString PlainNumber(double v) {
    // 15 significant digits at most, as the panel shows a computed time.
    QString t = QString::number(QString::number(v, 'g', 15).toDouble(), 'f', 10);
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    // A tiny negative value prints as "-0.0000000000" and is trimmed to "-0", which is shown as
    // "0".
    if (t == u"-0")
        t = QStringLiteral("0");
    return t;
}

std::optional<QString> FileNamePart(const QString& caption) {
    QString t = caption;
    while (t.endsWith(u' '))
        t.chop(1);
    // Either slash counts as a separator. Unlike FilePartOfCaption, a caption without one gives
    // nothing rather than an empty string.
    const qsizetype p = std::max(t.lastIndexOf(u'/'), t.lastIndexOf(u'\\'));
    if (p < 0)
        return std::nullopt;
    return t.mid(p + 1);
}

} // namespace tavo
