/*
 * Builds the oven-zone table from the settings: zone rows with set temperatures, length and entry
 * and exit times. Per taking-part temperature channel it adds the mean slope of the profile
 * between the samples at those times. Without options the defaults stay. With no positive
 * LineLength only the row count and layout are filled in. A zone of length 0 ends the list.
 */
#include "analysis/zone_table.h"

#include "analysis/profile_stats.h"
#include "model/options_record.h"
#include "platform/numeric.h"

#include <algorithm>
#include <cmath>

namespace analysis {

ZoneTable BuildZoneTable(const AnalysisInputs& in) {
    ZoneTable t;
    if (!in.options)
        return t;
    const OptionsRecord& o = *in.options;
    // Clamping to 0..23 allows 1 to 24 zone rows; for example last 2 gives closeTop 1720 and
    // windowHeight 2670.
    const int last = std::clamp<int>(o.ZoneCountMinus1, 0, 23);
    t.zoneCount = last + 1;
    t.closeTop = 1240 + 240 * last;
    t.windowHeight = t.closeTop + 950;

    // mm at cm/min: 1 cm/min is 10 mm per 60 s.
    if (o.LineSpeed > 0)
        t.transitSeconds = int(num::Int(double(o.LineLength) / o.LineSpeed * 6.0));
    if (o.LineLength <= 0)
        return t;

    const double d = in.profile ? in.sampleInterval : 0.0;
    const int n = std::clamp<int>(in.sampleCount, 0, SamplesPerChannel);
    const QString& mask = in.channelMask;
    const int tempChannels = std::clamp<int>(in.tempChannelCount, 0, 8);
    long long cumulative = 0;
    for (int k = 0; k <= last; ++k) {
        const int zone = k + 1;
        if (o.ZoneLength[zone] == 0)
            break;
        ZoneTableRow row;
        row.upper = num::format(o.ZoneUpperTemp[zone], QStringLiteral("###0"));
        row.lower = num::format(o.ZoneLowerTemp[zone], QStringLiteral("###0"));
        row.length = num::format(o.ZoneLength[zone], QStringLiteral("###0"));
        // Times are proportional to the length travelled so far; with 3000 mm in 360 s, a zone
        // starting at 500 mm is entered at 60.0 s.
        const double tIn = double(cumulative) * t.transitSeconds / o.LineLength;
        row.start = num::format(tIn, QStringLiteral("###0.0"));
        cumulative += o.ZoneLength[zone];
        const float tOut = static_cast<float>(double(cumulative) * t.transitSeconds / o.LineLength);
        row.end = num::format(tOut, QStringLiteral("###0.0"));

        if (d > 0 && double(tOut) > tIn) {
            const double e = tIn / d;
            const double x = num::roundHalfEven(double(tOut) / d);
            // Only zones whose entry and exit fall within the recorded samples get slopes.
            if (x <= n && e <= n) {
                // Sample indices are 1-based: example d 0.5, tIn 60, tOut 120 gives i 121 and j
                // 241.
                const long long i = static_cast<long long>(num::roundHalfEven(e + 1));
                const long long j = static_cast<long long>(x) + 1;
                for (int c = 1; c <= 8; ++c) {
                    if (c > tempChannels || mask.size() < c || mask[c - 1] != u'1')
                        continue;
                    const Samples& v = (*in.profile)[c].Samples;
                    const int si = sampleAt(v, i), sj = sampleAt(v, j);
                    // No sample, open sensor at the exit, or not connected (40 or below).
                    if (sj < SampleInvalidMin && si > 40 && sj > 40)
                        row.slope[c - 1] = num::format((sj - si) / (10.0 * (double(tOut) - tIn)),
                                                       QStringLiteral("##0.0"));
                }
            }
        }
        t.rows.push_back(row);
    }
    return t;
}

} // namespace analysis
