#pragma once
// A small measured profile in slot 1 with a solder-paste specification selected, at 1 s per
// sample, four temperature channels of an eight-channel logger.

#include "model/spec_record.h"
#include "model/app_state.h"
#include "support/test_state.h"

#include <vector>

struct AnalysisFixture {
    TestState t;
    AppState& s = t.s();

    AnalysisFixture() {
        s.Options.SampleTimeIdx = 3; // 1 s
        s.Options.ChannelMask = QStringLiteral("11110000");
        for (int c = 1; c <= 10; ++c)
            s.Options.CurveShow(1, c) = -1;
        s.PcbChannelCount = 8;
        s.PcbTempChannelCount = 4;
        s.DataChannelCount = 8;
        s.DataTempChannelCount = 4;
        s.DataChannelMask = QStringLiteral("11110000");
        s.ProfileSampleCount = 8000;
        for (int c = 1; c <= 8; ++c)
            s.Store.at(1, c).fillSamples(SampleNone);

        SpecRecord& p = s.Specs[1];
        p.SolderPasteName = QStringLiteral("SAC305");
        p.MaxRisingLow = 0;
        p.MaxRisingHigh = 10;
        p.MaxFallingLow = -20;
        p.MaxFallingHigh = 0;
        p.DeltaTIdx = 1; // 10 s
        const int low[6] = {100, 150, 180, 217, 200, 230};
        const int high[6] = {150, 180, 200, 250, 150, 250};
        for (int k = 1; k <= 6; ++k) {
            p.TempRangeLow[k] = int16_t(low[k - 1]);
            p.TempRangeHigh[k] = int16_t(high[k - 1]);
        }
        for (int k = 1; k <= 5; ++k) {
            p.TimeLengthLow[k] = 60;
            p.TimeLengthHigh[k] = 120;
        }
        p.TimeLengthLow[4] = 10; // the caldro time of preheatProfile is 11 s: PWI 0
        p.TimeLengthHigh[4] = 12;
        p.MaxPwi = 100;
        ResetWindowSelect(s.Specs);
        s.Options.SolderPasteIdx = 0;
        CopySelectedSpecToOptions(s);
    }

    // Channel c: 140 degrees for 5 s, 160 for `preheat` s, 220 for 5 s, the peak for one sample,
    // 220 for 5 s, then 100; the peak as the full graph draw leaves it.
    void preheatProfile(int c, int preheat, double peakDegrees = 245.3) {
        std::vector<int> v;
        v.insert(v.end(), 5, 1400);
        v.insert(v.end(), preheat, 1600);
        v.insert(v.end(), 5, 2200);
        const int peakSample = int(v.size()) + 1;
        v.push_back(int(std::lround(peakDegrees * 10)));
        v.insert(v.end(), 5, 2200);
        v.insert(v.end(), 10, 1000);
        setChannel(c, v, peakSample);
    }

    void setChannel(int c, const std::vector<int>& tenths, int peakSample) {
        ChannelRecord& r = s.Store.at(1, c);
        r.fillSamples(SampleNone);
        for (size_t i = 0; i < tenths.size(); ++i)
            r.Samples[static_cast<long long>(i) + 1] = int16_t(tenths[i]);
        s.Graph.ChannelMaxTemp[c] = int16_t(tenths[size_t(peakSample - 1)]);
        s.Graph.ChannelMaxTime[c] =
            float((peakSample - 1) * s.sampleInterval(s.Options.SampleTimeIdx));
    }
};
