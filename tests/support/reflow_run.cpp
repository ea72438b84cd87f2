/*
 * Builds an eight-channel profile set in memory with the same line and five-zone settings on every
 * channel, fills the model's channels with a rise-and-fall curve, and writes it into the test's
 * folder.
 */
#include "support/reflow_run.h"

#include "model/device_models.h"
#include "model/profile_store.h"
#include "support/test_state.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

QString WriteReflowRun(TestState& t, int model, int named) {
    const DeviceModelInfo& m = DeviceModelTable(model);
    auto set = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch) {
        ChannelRecord& r = set->Channels[ch];
        r.fillSamples(SampleNone);
        r.SampleTimeIdx = 3;
        r.SampleCountIdx = 4;
        r.ChannelMask = DeviceModelMask(model);
        r.LineSpeed = 60;
        r.LineLength = 2500;
        r.ZoneCountMinus1 = 4;
        for (int z = 1; z <= 5; ++z) {
            r.ZoneLength[z] = 500;
            r.ZoneUpperTemp[z] = float(150 + 20 * z);
            r.ZoneLowerTemp[z] = float(140 + 20 * z);
        }
        // Channels past the model's count keep their settings but hold SampleNone in every sample.
        if (ch > m.channelCount)
            continue;
        const double peak = 200 + 5 * ch;
        for (int i = 1; i <= 1000; ++i) {
            const double s = i - 1;
            // Sample i is second i-1: e.g. channel 1 (peak 205) at s=150 reads 25+180*150/300=115
            // degrees, stored as 1150 tenths.
            const double deg = s <= 300   ? 25 + (peak - 25) * s / 300
                               : s <= 500 ? peak - (peak - 40) * (s - 300) / 200
                                          : 40;
            // The first channel after the temperature ones gets 450, and any later one gets 1200.
            r.Samples[i] = ch <= m.tempChannelCount       ? int16_t(std::lround(deg * 10))
                           : ch == m.tempChannelCount + 1 ? int16_t(450)
                                                          : int16_t(1200);
        }
    }
    const QString path = t.path(QStringLiteral("AB12_%1_PCB_Ref_200519_1020.qpx")
                                    .arg(QLatin1String(DeviceModelTable(named).tag)));
    // A failed write fails the test, but the path is still returned.
    EXPECT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
    return path;
}
