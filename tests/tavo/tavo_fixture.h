/*
 * Prepares a TestState's AppState for Tavo comparison tests, with helpers that shape sample data,
 * work out the graph maxima and read back dialog texts. The constructor empties channels 1 to 8 of
 * slots 1 to 9 and gives each one the options' sample-time index. As a result, shape and
 * drawMaxima work on blank records that share one time base.
 */
#pragma once
// A comparison-ready state: 1 s sampling, 8000 samples, a K42HXZ board (8 channels, 6
// temperatures) and a K42HXZ fixture, every curve shown, nothing greyed.

#include "support/test_state.h"
#include "tavo/tavo_engine.h"

#include <initializer_list>
#include <utility>

struct TavoFixture {
    TestState t;
    // Bound to t's state, so t must stay declared above it: members are initialised in declaration
    // order.
    AppState& s = t.s();

    explicit TavoFixture(int sampleTimeIdx = 3) {
        auto& o = s.Options;
        o.SampleTimeIdx = int16_t(sampleTimeIdx);
        o.SampleCountIdx = 0;
        o.ChannelMask = QStringLiteral("11111111");
        o.PcbModel = 0;
        o.TavoModel = 0;
        o.TavoStartTemp = 100;
        o.TavoEndTemp = 150;
        for (int r = 1; r <= 7; ++r)
            for (int l = 1; l <= 10; ++l)
                o.CurveShow(r, l) = -1;
        s.PcbChannelCount = 8;
        s.PcbTempChannelCount = 6;
        s.TavoChannelCount = 8;
        s.ProfileSampleCount = 8000;
        s.DataChannelMask = QStringLiteral("11111111");
        for (int slot = 1; slot <= 9; ++slot)
            for (int c = 1; c <= 8; ++c) {
                s.Store.at(slot, c).fillSamples(SampleNone);
                s.Store.at(slot, c).SampleTimeIdx = int16_t(sampleTimeIdx);
            }
        // Only the panel's tolerance texts are set here; the Options tolerance fields are not
        // touched by this constructor.
        auto& L = s.Tavo.Labels;
        L.lblTolBeforePT = QStringLiteral("5");
        L.lblTolPT = QStringLiteral("3");
        L.lblTolAfterPT = QStringLiteral("8");
    }

    // Fills channel c of a slot by straight lines through (sample, value) points; 4095 after
    // the last point.
    void shape(int slot, int c, std::initializer_list<std::pair<int, int>> points) {
        auto& rec = s.Store.at(slot, c);
        // Samples before the first point and after the last one keep SampleNone.
        rec.fillSamples(SampleNone);
        const auto* prev = points.begin();
        for (const auto* p = points.begin(); p != points.end(); ++p) {
            if (p == points.begin()) {
                rec.Samples[p->first] = int16_t(p->second);
                continue;
            }
            // Points must come in rising sample order; a repeated sample index skips this loop, so
            // there is no division by zero. Example: (1, 250) then (11, 350) gives sample 6 = 250
            // + 100 * 5 / 10 = 300, cut to int16_t.
            for (int j = prev->first + 1; j <= p->first; ++j)
                rec.Samples[j] =
                    int16_t(prev->second + double(p->second - prev->second) * (j - prev->first) /
                                               (p->first - prev->first));
            prev = p;
        }
    }

    // The drawing's maxima: the highest sample below 3500 (the later one on a tie) and its time.
    void drawMaxima(int channels) {
        const double dt = s.sampleInterval(s.Options.SampleTimeIdx);
        for (int c = 1; c <= channels; ++c) {
            // Only slot 1 is read. With no sample in 0..3499, the maximum stays 0 at time 0.
            int best = 0, at = 1;
            for (int j = 1; j <= 8001; ++j) {
                const int v = s.Store.at(1, c).Samples[j];
                if (v < 3500 && v >= best) {
                    best = v;
                    at = j;
                }
            }
            s.Graph.ChannelMaxTemp[c] = int16_t(best);
            // Sample j lies (j - 1) * dt after the start: with dt = 1, sample 101 stands at 100 s.
            s.Graph.ChannelMaxTime[c] = float((at - 1) * dt);
        }
    }

    const QStringList& messages() {
        // Rebuilt on each call; the reference returned points at texts and changes with the next
        // call.
        texts.clear();
        for (const auto& m : t.dialogs->messages())
            texts << m.text;
        return texts;
    }
    QStringList texts;
};
