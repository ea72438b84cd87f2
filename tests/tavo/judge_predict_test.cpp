#include "platform/numeric.h"
#include "support/full_disk.h"
#include "tavo/panel_rules.h"
#include "tavo/peak_window.h"
#include "tavo/tolerance_band.h"
#include "tavo_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using tavo::BandPartition;

TEST(ToleranceBand, PartitionsAroundThePeakTime) {
    struct Case {
        const char* name;
        double tb, dt;
        BandPartition p;
        int lastBefore, lastAround;
    };
    const Case cases[] = {
        {"rounded, 1 s", 57, 1, BandPartition::Rounded, 51, 61},
        {"exclusive, 1 s", 57, 1, BandPartition::Exclusive, 52, 62},
        {"rounded, 2 s, bounds end in .5", 58, 2, BandPartition::Rounded, 25, 31},
    };
    for (const Case& c : cases) {
        ProfileSet src, high, low;
        src[1].fillSamples(1000);
        src[1].Samples[3] = SampleNone;
        src[1].Samples[4] = 3600;
        high[2].fillSamples(7);
        tavo::BuildBand(src, high, low, c.tb, c.dt, 8000, 1, {5, 3, 8}, c.p);
        const auto& h = high[1].Samples;
        EXPECT_EQ(h[1], 1050) << c.name;
        EXPECT_EQ(h[c.lastBefore], 1050) << c.name;
        EXPECT_EQ(h[c.lastBefore + 1], 1030) << c.name;
        EXPECT_EQ(h[c.lastAround], 1030) << c.name;
        EXPECT_EQ(h[c.lastAround + 1], 1080) << c.name;
        EXPECT_EQ(h[8000], 1080) << c.name;
        EXPECT_EQ(h[8001], 0) << c.name; // past the record length: untouched
        EXPECT_EQ(low[1].Samples[c.lastAround + 1], 920) << c.name;
        EXPECT_EQ(h[3], SampleNone) << c.name;
        EXPECT_EQ(h[4], 3650) << c.name;
        EXPECT_EQ(high[2].Samples[1], 7) << c.name; // outside the channel range
    }
}

// The set builders band a reference only when the window around its peak time is usable: TB
// and TA both above 6 s.
TEST(ToleranceBand, NeedsAUsableWindow) {
    struct Case {
        const char* tb;
        const char* ta;
        bool usable;
    };
    for (const Case& c : {Case{"6", "50", false}, Case{"50", "6", false}, Case{"6.1", "6.1", true},
                          Case{"", "", false}, Case{"7", "x", false}}) {
        TavoLabels L;
        L.lblTimeBeforePT = QString::fromLatin1(c.tb);
        L.lblTimeAfterPT = QString::fromLatin1(c.ta);
        EXPECT_EQ(tavo::WindowUsable(L), c.usable) << c.tb << " " << c.ta;
    }
    // The Ref PCB step on boards that reach 100.0 degrees `before` s ahead of their peak (245 s)
    // and fall below 150.0 degrees `after` s behind it: the band is built only from a usable
    // window.
    struct Board {
        int before, after;
        bool built;
    };
    for (const Board& b :
         {Board{6, 50, false}, Board{7, 7, true}, Board{50, 6, false}, Board{185, 85, true}}) {
        TavoFixture f;
        const int start = 245 - b.before, end = 245 + b.after;
        for (int c = 1; c <= 6; ++c)
            f.shape(1, c,
                    {{1, 500},
                     {start - 1, 990},
                     {start, 1000},
                     {246, 2400},
                     {end - 1, 1500},
                     {end, 1490},
                     {600, 300}});
        f.drawMaxima(6);
        f.s.SlotFileName[1] = QStringLiteral("/data/AB12_K42HXZ_PCB_Ref_240315_0930.qpx");
        EXPECT_EQ(tavo::BuildRefPcbSet(f.s), b.built) << b.before << " " << b.after;
        // A refused step puts back the window it found (none here).
        EXPECT_EQ(f.s.Tavo.Labels.lblTimeBeforePT, b.built ? QString::number(b.before) : "")
            << b.before;
        EXPECT_EQ(f.s.Tavo.Labels.lblTimeAfterPT, b.built ? QString::number(b.after) : "")
            << b.after;
        EXPECT_EQ(f.s.SlotFileName[SlotRefPcbHigh], b.built ? " " : "") << b.before;
        EXPECT_EQ(f.s.Store.at(SlotRefPcbHigh, 1).Samples[1] != SampleNone, b.built)
            << b.before << " " << b.after;
    }
}

namespace {

// Ref and Cur Tavo judged against a band of 1000 +- 20 on every temperature channel.
struct JudgeFixture : TavoFixture {
    JudgeFixture() {
        auto& L = s.Tavo.Labels;
        L.lblTavoFileName[1] = QStringLiteral("ref");
        L.lblTavoFileName[2] = QStringLiteral("cur");
        for (int c = 1; c <= 8; ++c) {
            for (int slot : {SlotCurTavo, SlotRefTavo})
                s.Store.at(slot, c).fillSamples(1000);
            s.Store.at(SlotRefTavoHigh, c).fillSamples(1020);
            s.Store.at(SlotRefTavoLow, c).fillSamples(980);
        }
        for (int c : {7, 8})
            s.Store.at(SlotCurTavo, c).fillSamples(100);
        s.Options.XvLimit = 0.5f;
        s.Options.ZvLimit = 0.5f;
    }
    JudgeChecks tavoChecks{true, true, true, false, false, false};
};

} // namespace

TEST(Judgement, TavoVerdictsPerChannelTotalAndVibration) {
    struct Case {
        const char* name;
        int value; // Cur Tavo channel 2 at sample 100
        const char* ch2;
        const char* total;
    };
    const Case cases[] = {
        {"inside", 1000, "OK", "OK"},        {"on the ceiling", 1020, "OK", "OK"},
        {"a tenth above", 1021, "NG", "NG"}, {"on the floor", 980, "OK", "OK"},
        {"a tenth below", 979, "NG", "NG"},
    };
    for (const Case& c : cases) {
        JudgeFixture f;
        f.s.Store.at(SlotCurTavo, 2).Samples[100] = int16_t(c.value);
        tavo::JudgeTavoProfile(f.s, f.tavoChecks);
        const auto& L = f.s.Tavo.Labels;
        EXPECT_EQ(L.lblTavoOKNG[0], "OK") << c.name;
        EXPECT_EQ(L.lblTavoOKNG[1], c.ch2) << c.name;
        EXPECT_EQ(L.lblTavoTotalOKNG, c.total) << c.name;
        EXPECT_EQ(L.lblGraphOKNG, c.total) << c.name;
        EXPECT_EQ(L.lblTavoOKNG[6], "") << c.name; // X-v is shown at 8, not 6
        EXPECT_EQ(L.lblTavoOKNG[8], "OK") << c.name;
        EXPECT_EQ(L.lblTavoVibOKNG, "OK") << c.name;
        EXPECT_EQ(f.s.ShownSlotMask, "011110000") << c.name;
        EXPECT_EQ(f.s.ActiveSlot, 1) << c.name;
    }
}

// A band is set as soon as one of its three tolerances is: the windows whose tolerance is 0 hold
// the reference itself, the others their tolerance, and the temperatures are judged.
TEST(Judgement, ABandWithOneOrTwoTolerancesSetJudges) {
    struct Case {
        const char* before;
        const char* around;
        const char* after;
        bool judged;
    };
    for (const Case& c :
         {Case{"0", "0", "0", false}, Case{"0", "3", "0", true}, Case{"5", "0", "0", true},
          Case{"0", "0", "8", true}, Case{"5", "0", "8", true}}) {
        JudgeFixture f;
        auto& L = f.s.Tavo.Labels;
        L.lblTolBeforePT = QString::fromLatin1(c.before);
        L.lblTolPT = QString::fromLatin1(c.around);
        L.lblTolAfterPT = QString::fromLatin1(c.after);
        tavo::JudgeTavoProfile(f.s, f.tavoChecks);
        const QString tolerances = L.lblTolBeforePT + u'/' + L.lblTolPT + u'/' + L.lblTolAfterPT;
        EXPECT_EQ(L.lblTavoOKNG[0], c.judged ? "OK" : "") << tolerances.toStdString();
        EXPECT_EQ(L.lblTavoTotalOKNG, c.judged ? "OK" : "") << tolerances.toStdString();
        EXPECT_EQ(L.lblTavoOKNG[8], "OK") << tolerances.toStdString(); // X-v has its own limit
    }
}

TEST(Judgement, TheBandIsReadOneSampleAhead) {
    // The band steps between samples 100 and 101 on every channel; the current value at sample
    // 100 is judged against the band of sample 101.
    struct Case {
        const char* name;
        int highTo100, highFrom101, lowTo100, lowFrom101;
        int value; // Cur Tavo channel 2 at sample 100
        const char* ch2;
    };
    const Case cases[] = {
        {"ceiling rises: above it at s, inside at s + 1", 1020, 1050, 980, 980, 1040, "OK"},
        {"ceiling falls: inside at s, above it at s + 1", 1050, 1020, 980, 980, 1040, "NG"},
        {"ceiling rises: inside at both", 1020, 1050, 980, 980, 1010, "OK"},
        {"floor falls: below it at s, inside at s + 1", 1020, 1020, 980, 950, 960, "OK"},
        {"floor rises: inside at s, below it at s + 1", 1020, 1020, 950, 980, 960, "NG"},
        {"floor falls: inside at both", 1020, 1020, 980, 950, 990, "OK"},
    };
    for (const Case& c : cases) {
        JudgeFixture f;
        for (int ch = 1; ch <= 8; ++ch) {
            auto& high = f.s.Store.at(SlotRefTavoHigh, ch);
            auto& low = f.s.Store.at(SlotRefTavoLow, ch);
            high.fillSamples(int16_t(c.highFrom101));
            low.fillSamples(int16_t(c.lowFrom101));
            for (int j = 1; j <= 100; ++j) {
                high.Samples[j] = int16_t(c.highTo100);
                low.Samples[j] = int16_t(c.lowTo100);
            }
        }
        f.s.Store.at(SlotCurTavo, 2).Samples[100] = int16_t(c.value);
        tavo::JudgeTavoProfile(f.s, f.tavoChecks);
        EXPECT_EQ(f.s.Tavo.Labels.lblTavoOKNG[0], "OK") << c.name;
        EXPECT_EQ(f.s.Tavo.Labels.lblTavoOKNG[1], c.ch2) << c.name;
        EXPECT_EQ(f.s.Tavo.Labels.lblTavoTotalOKNG, c.ch2) << c.name;
    }
}

// A vibration limit is on the scale options.cfg keeps it in, 1000 raw units (not the 3000 to
// the g of the maxima shown beside it), and a sample on the limit is over it.
TEST(Judgement, VibrationLimitIsInclusiveAtRawOverAThousand) {
    JudgeFixture f;
    f.s.Store.at(SlotCurTavo, 7).Samples[50] = 499; // X-v just under its 0.5 limit
    f.s.Store.at(SlotCurTavo, 8).Samples[50] = 500; // Z-v on its 0.5 limit: 1000 x the limit
    tavo::JudgeTavoProfile(f.s, f.tavoChecks);
    EXPECT_EQ(f.s.Tavo.Labels.lblTavoOKNG[8], "OK");
    EXPECT_EQ(f.s.Tavo.Labels.lblTavoOKNG[9], "NG");
    EXPECT_EQ(f.s.Tavo.Labels.lblTavoVibOKNG, "NG");
    EXPECT_EQ(f.s.Tavo.Labels.lblTavoTotalOKNG, "OK");
}

// X-v (channel 7 of the K42HXZ fixture, label 8) is held to XvLimit and Z-v (channel 8, label 9)
// to ZvLimit, each at 1000 x its limit, in the Tavo judgement and in the PCB judgement's check of
// the fixture run alike.
TEST(Judgement, EachVibrationChannelHasItsOwnLimit) {
    struct Case {
        const char* name;
        float xvLimit, zvLimit;
        int xv, zv; // raw values at sample 50
        const char* xvVerdict;
        const char* zvVerdict;
    };
    const Case cases[] = {
        {"X-v on its low limit, Z-v under its high one", 0.5f, 2.0f, 500, 1999, "NG", "OK"},
        {"X-v under its low limit, Z-v on its high one", 0.5f, 2.0f, 499, 2000, "OK", "NG"},
        {"X-v under its high limit, Z-v on its low one", 2.0f, 0.5f, 1999, 500, "OK", "NG"},
        {"X-v on its high limit, Z-v under its low one", 2.0f, 0.5f, 2000, 499, "NG", "OK"},
        {"both between the limits", 0.5f, 2.0f, 499, 1999, "OK", "OK"},
        // A limit read in g (3000 to the g) would pass both: 0.2 g and 0.3 g as the maxima show.
        {"both at a third of their limits in g", 0.6f, 0.9f, 600, 900, "NG", "NG"},
        // A limit above 1 is reached too: 1.2 at raw 1200, shown as a maximum of 0.40 g.
        {"Z-v on a limit above 1", 1.0f, 1.2f, 999, 1200, "OK", "NG"},
    };
    for (bool pcb : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(pcb ? "PCB judgement" : "Tavo judgement");
            JudgeFixture f;
            auto& L = f.s.Tavo.Labels;
            f.s.Options.XvLimit = c.xvLimit;
            f.s.Options.ZvLimit = c.zvLimit;
            f.s.Store.at(SlotCurTavo, 7).Samples[50] = int16_t(c.xv);
            f.s.Store.at(SlotCurTavo, 8).Samples[50] = int16_t(c.zv);
            JudgeChecks checks = f.tavoChecks;
            if (pcb) {
                L.lblTavoFileName[0] = QStringLiteral("refpcb");
                L.lblTavoFileName[3] = QStringLiteral("curpcb");
                for (int ch = 1; ch <= 8; ++ch) {
                    for (int slot : {SlotCurPcb, SlotRefPcb})
                        f.s.Store.at(slot, ch).fillSamples(1500);
                    f.s.Store.at(SlotRefPcbHigh, ch).fillSamples(1550);
                    f.s.Store.at(SlotRefPcbLow, ch).fillSamples(1450);
                }
                checks = {false, false, false, true, true, false};
            }
            tavo::JudgeTavoProfile(f.s, checks);
            EXPECT_EQ(L.lblTavoOKNG[8], c.xvVerdict) << c.name;
            EXPECT_EQ(L.lblTavoOKNG[9], c.zvVerdict) << c.name;
            const bool ng = QString::fromLatin1(c.xvVerdict) == u"NG" ||
                            QString::fromLatin1(c.zvVerdict) == u"NG";
            EXPECT_EQ(L.lblTavoVibOKNG, ng ? "NG" : "OK") << c.name;
            EXPECT_EQ(L.lblTavoTotalOKNG, "OK") << c.name; // vibration stays out of the total
        }
    }
}

// The note beside a vibration limit names the first raw value judged NG: that value is NG, one
// raw unit less is OK. A maximum shown in g (raw / 3000, two decimals) cannot say it: at a limit
// of 0.2 raw 199 shows as 0.07 g and is OK, so the note names no maximum in g. A limit not set
// judges nothing and has no note.
TEST(Judgement, TheLimitNoteNamesTheFirstRawValueJudgedNg) {
    struct Case {
        float limit;
        int firstNg;
    };
    const Case cases[] = {{0.2f, 200}, {0.5f, 500}, {1.0f, 1000}, {1.2f, 1200},
                          {1.5f, 1500}, {0.0667f, 67}, {0.3333f, 334}, {4.0f, 4000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        const QString note = tavo::VibrationLimitNote(c.limit);
        EXPECT_EQ(note, "NG from raw " + QString::number(c.firstNg));
        for (int raw : {c.firstNg - 1, c.firstNg}) {
            JudgeFixture f;
            f.s.Options.XvLimit = c.limit;
            f.s.Store.at(SlotCurTavo, 7).fillSamples(10);
            f.s.Store.at(SlotCurTavo, 7).Samples[50] = int16_t(raw);
            tavo::JudgeTavoProfile(f.s, f.tavoChecks);
            EXPECT_EQ(f.s.Tavo.Labels.lblTavoOKNG[8], raw == c.firstNg ? "NG" : "OK") << raw;
        }
    }
    // The case a maximum in g got wrong: raw 199 shows as the 0.07 g a limit of 0.2 is a third
    // of, and is OK.
    EXPECT_EQ(num::format(199 / VibrationUnitsPerG, QStringLiteral("##0.00")), "0.07");
    EXPECT_FALSE(tavo::VibrationLimitNote(0.2).contains("0.07"));
    EXPECT_EQ(tavo::VibrationLimitNote(0), "");
    EXPECT_EQ(tavo::VibrationLimitNote(40), "No raw value reaches it");
}

TEST(Judgement, NoJudgedChannelGivesNoTotal) {
    JudgeFixture f;
    for (int c = 1; c <= 8; ++c)
        f.s.Store.at(SlotCurTavo, c).Samples[1] = c <= 6 ? 0 : SampleNone;
    tavo::JudgeTavoProfile(f.s, f.tavoChecks);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(f.s.Tavo.Labels.lblTavoOKNG[size_t(i)], "") << i;
    EXPECT_EQ(f.s.Tavo.Labels.lblTavoTotalOKNG, "");
    EXPECT_EQ(f.s.Tavo.Labels.lblTavoVibOKNG, "");
}

TEST(Judgement, HiddenOrGreyedChannelsGetNoOk) {
    JudgeFixture f;
    f.s.Options.CurveShow(2, 3) = 0;
    f.s.Tavo.Hooks.legendGreyed = [](int box) { return box == 3; };
    f.s.Store.at(SlotCurTavo, 3).Samples[10] = 2000;
    f.s.Store.at(SlotCurTavo, 4).Samples[10] = 2000;
    tavo::JudgeTavoProfile(f.s, f.tavoChecks);
    EXPECT_EQ(f.s.Tavo.Labels.lblTavoOKNG[2], "");   // hidden: neither NG nor OK
    EXPECT_EQ(f.s.Tavo.Labels.lblTavoOKNG[3], "NG"); // greyed: NG still counts
}

TEST(Judgement, NgSamplesMarkTheirOvenZone) {
    JudgeFixture f;
    auto& o = f.s.Options;
    o.LineLength = 3000;
    o.LineSpeed = 60; // 10 mm per second
    o.ZoneCountMinus1 = 2;
    for (int z = 1; z <= 3; ++z)
        o.ZoneLength[z] = 1000;
    f.s.Store.at(SlotCurTavo, 1).Samples[100] = 2000; // 1000 mm: the start of zone 2
    f.s.Store.at(SlotCurTavo, 1).Samples[400] = 2000; // past the last zone
    tavo::JudgeTavoProfile(f.s, f.tavoChecks);
    EXPECT_FALSE(f.s.Tavo.ZoneNgFlags[1]);
    EXPECT_TRUE(f.s.Tavo.ZoneNgFlags[2]);
    EXPECT_FALSE(f.s.Tavo.ZoneNgFlags[3]);
}

TEST(Judgement, PcbJudgementReadsTheFixtureVibrationChannels) {
    JudgeFixture f;
    auto& L = f.s.Tavo.Labels;
    L.lblTavoFileName[0] = QStringLiteral("refpcb");
    L.lblTavoFileName[3] = QStringLiteral("curpcb");
    f.s.Options.PcbModel = 1; // 6 channels, 4 temperatures
    f.s.PcbChannelCount = 6;
    f.s.PcbTempChannelCount = 4;
    for (int c = 1; c <= 8; ++c) {
        for (int slot : {SlotCurPcb, SlotRefPcb})
            f.s.Store.at(slot, c).fillSamples(1500);
        f.s.Store.at(SlotRefPcbHigh, c).fillSamples(1550);
        f.s.Store.at(SlotRefPcbLow, c).fillSamples(1450);
    }
    f.s.Store.at(SlotCurTavo, 8).Samples[5] = 900; // the fixture's Z-v, over its 0.5 limit
    f.s.Store.at(SlotCurTavo, 6).Samples[5] = 900; // a fixture temperature, not vibration
    tavo::JudgeTavoProfile(f.s, {false, false, false, true, true, false});
    EXPECT_EQ(L.lblTavoOKNG[0], "OK");
    EXPECT_EQ(L.lblTavoOKNG[8], "OK");
    EXPECT_EQ(L.lblTavoOKNG[9], "NG");
    EXPECT_EQ(f.s.ShownSlotMask, "000001100");
    EXPECT_EQ(f.s.ActiveSlot, 5);
    EXPECT_EQ(f.s.DataModel, 1);
}

namespace {

struct PredictFixture : TavoFixture {
    explicit PredictFixture(int sampleTimeIdx = 3) : TavoFixture(sampleTimeIdx) {
        auto& L = s.Tavo.Labels;
        L.lblTavoFileName[0] = QStringLiteral("BOARD1_K42HXZ_PCB_Ref_200513_1405.qpx");
        L.lblTavoFileName[1] = QStringLiteral("BOARD1_K42HXZ_Tavo_200513_1410.qpx");
        L.lblTavoFileName[2] = QStringLiteral("BOARD1_K42HXZ_Tavo_200601_0920.qpx");
        s.clock.setFixed(QDateTime(QDate(2020, 6, 1), QTime(9, 30, 15)));
        // Current Tavo 1600 and 1700 (mean 1650), reference 1500: r = 1.1.
        for (int c = 1; c <= 6; ++c) {
            s.Store.at(SlotCurTavo, c).fillSamples(int16_t(c <= 3 ? 1600 : 1700));
            s.Store.at(SlotRefTavo, c).fillSamples(1500);
            s.Store.at(SlotRefPcb, c).fillSamples(2000);
        }
        for (int c : {7, 8})
            s.Store.at(SlotCurTavo, c).fillSamples(int16_t(100 + c));
    }
};

} // namespace

TEST(Prediction, RatioModelPlainAndDamped) {
    PredictFixture f(2); // 0.5 s
    f.s.Tavo.Labels.lblTimeBeforePT = QStringLiteral("60");
    f.s.Tavo.Labels.lblTimeAfterPT = QStringLiteral("30");
    ASSERT_TRUE(tavo::ConvertCurTavoToPcb(f.s));
    const auto& p = f.s.Store.at(SlotCurPcb, 1).Samples;
    EXPECT_EQ(p[60], 2050); // damped: the first 30 s
    EXPECT_EQ(p[61], 2200); // plain up to the peak
    EXPECT_EQ(p[120], 2200);
    EXPECT_EQ(p[121], 2050); // damped after it
    EXPECT_EQ(p[179], 2050);
    EXPECT_EQ(p[180], SampleNone);
    EXPECT_EQ(f.s.Store.at(SlotCurPcb, 7).Samples[180], 107); // X-v copied one sample further
    EXPECT_EQ(f.s.Store.at(SlotCurPcb, 8).Samples[180], 108);
    EXPECT_EQ(f.s.Store.at(SlotCurPcb, 7).Samples[181], SampleNone);
    EXPECT_EQ(f.s.Store.at(1, 1).Samples[61], 2200);
    EXPECT_EQ(f.s.Tavo.Labels.lblTavoFileName[3], "BOARD1_K42HXZ_PCB_200601_0930.qpx");
    EXPECT_EQ(f.s.SlotFileName[SlotCurPcb], "BOARD1_K42HXZ_PCB_200601_0930.qpx");
    const QFileInfo file(f.t.path("BOARD1_K42HXZ_PCB_200601_0930.qpx"));
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(file.size(), 8 * 17012);
}

// The predicted board is written where its caption names it and where the workbook export looks
// for files in use: the last data folder as stored, also when its name holds two blanks in a row
// (it was once written in the folder named by the text before them, or not at all).
TEST(Prediction, TheFileGoesIntoTheStoredFolderWhole) {
    PredictFixture f(2);
    f.s.Tavo.Labels.lblTimeBeforePT = QStringLiteral("60");
    f.s.Tavo.Labels.lblTimeAfterPT = QStringLiteral("30");
    const QString folder = f.t.path("my  runs");
    ASSERT_TRUE(QDir().mkpath(folder));
    f.s.Options.DataDir = QDir::toNativeSeparators(folder);
    ASSERT_TRUE(tavo::ConvertCurTavoToPcb(f.s)) << f.messages().join(" / ").toStdString();
    const QString name = QStringLiteral("BOARD1_K42HXZ_PCB_200601_0930.qpx");
    EXPECT_EQ(f.s.Tavo.Labels.lblTavoFileName[3], name);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(name)));
    // The caption of step 4 names that same file.
    EXPECT_EQ(QDir::cleanPath(QDir::fromNativeSeparators(tavo::DataFolderOrProgram(f.s))),
              QDir::cleanPath(folder));
}

TEST(Prediction, RoundsHalvesToEvenAndCapsAt3000) {
    struct Case {
        int cur, ref, R, want;
    };
    const Case cases[] = {
        {2250, 1500, 1001, 1502}, // 1501.5
        {2250, 1500, 1003, 1504}, // 1504.5
        {1950, 1500, 2500, 3000}, // 3250
        {3400, 1, 2500, 3000},    // far beyond 16 bits
        {1500, 1500, 0, 0},       // no reference PCB sample
        {0, 1500, 2000, 0},       // no countable current value
    };
    for (const Case& c : cases) {
        PredictFixture f;
        f.s.Tavo.Labels.lblTimeBeforePT = QStringLiteral("100");
        f.s.Tavo.Labels.lblTimeAfterPT = QStringLiteral("20");
        for (int ch = 1; ch <= 6; ++ch) {
            f.s.Store.at(SlotCurTavo, ch).Samples[50] = int16_t(c.cur);
            f.s.Store.at(SlotRefTavo, ch).Samples[50] = int16_t(c.ref);
        }
        f.s.Store.at(SlotRefPcb, 1).Samples[50] = int16_t(c.R);
        ASSERT_TRUE(tavo::ConvertCurTavoToPcb(f.s));
        EXPECT_EQ(f.s.Store.at(SlotCurPcb, 1).Samples[50], c.want) << c.cur << " " << c.R;
    }
}

TEST(Prediction, RefusesWithoutTheThreeProfiles) {
    PredictFixture f;
    f.s.Tavo.Labels.lblTavoFileName[1].clear();
    f.s.SlotFileName[SlotCurPcb] = QStringLiteral("old");
    const ProfileSet before = f.s.Store[SlotCurPcb];
    EXPECT_FALSE(tavo::ConvertCurTavoToPcb(f.s));
    EXPECT_EQ(f.messages(), QStringList{"Ref Tavo or Ref PCB or Cur Tavo Profile is not Loaded !"});
    EXPECT_EQ(f.s.SlotFileName[SlotCurPcb], "");
    EXPECT_EQ(f.s.Store[SlotCurPcb], before);
}

TEST(Prediction, TextExportsOnlyInTavoModeWithTheViewTag) {
    for (bool tavoView : {true, false}) {
        PredictFixture f(2);
        f.s.Tavo.Labels.lblTimeBeforePT = QStringLiteral("60");
        f.s.Tavo.Labels.lblTimeAfterPT = QStringLiteral("30");
        f.s.Tavo.Hooks.tavoViewSelected = [&] { return tavoView; };
        const QString name = tavoView ? "BOARD1_K42HXZ_PCB_200601_093015.txt" : "BOARD1.txt";
        const QString table = f.t.path("VORDANEX/" + name);
        const QString report = f.t.path("VORDANEX_QRX/" + name);
        ASSERT_TRUE(tavo::ConvertCurTavoToPcb(f.s));
        EXPECT_FALSE(QFileInfo::exists(table));
        f.s.Tavo.TavoMode = true;
        ASSERT_TRUE(tavo::ConvertCurTavoToPcb(f.s));
        QFile t(table);
        ASSERT_TRUE(t.open(QIODevice::ReadOnly)) << table.toStdString();
        const QByteArray first = t.readLine();
        // K42HXZ board: six temperature columns, 180 rows written five times.
        EXPECT_EQ(first, "6         0900      \r\n");
        EXPECT_TRUE(QFileInfo::exists(report));
    }
}

// A judgement is one result: clearing it leaves none of its verdicts, the X-v and Z-v ones and
// the NG zones included (they once stayed beside a Cur Tavo profile no longer named), and keeps
// the temperature maxima, which are not verdicts.
TEST(ClearLabels, ClearEveryVerdictAndKeepTheTemperatureMaxima) {
    TavoFixture f;
    auto& L = f.s.Tavo.Labels;
    for (auto& t : L.lblTavoOKNG)
        t = QStringLiteral("NG");
    for (auto& t : L.lblMaxTempTarg)
        t = QStringLiteral("1.0");
    L.lblTavoTotalOKNG = L.lblGraphOKNG = L.lblTavoVibOKNG = L.lblVibGraphOKNG =
        QStringLiteral("NG");
    bool pwiCleared = false;
    f.s.Tavo.Hooks.clearTavoPwiLabels = [&] { pwiCleared = true; };
    f.s.Tavo.ZoneNgFlags[2] = true;
    tavo::ClearTavoJudgeLabels(f.s);
    EXPECT_EQ(L.lblTavoOKNG[7], "");
    EXPECT_EQ(L.lblTavoOKNG[8], "");
    EXPECT_EQ(L.lblTavoOKNG[9], "");
    EXPECT_EQ(L.lblMaxTempTarg[7], "1.0");
    EXPECT_EQ(L.lblMaxTempTarg[8], "");
    EXPECT_EQ(L.lblTavoTotalOKNG, "");
    EXPECT_EQ(L.lblGraphOKNG, "");
    EXPECT_EQ(L.lblTavoVibOKNG, "");
    EXPECT_EQ(L.lblVibGraphOKNG, "");
    EXPECT_TRUE(pwiCleared);
    EXPECT_FALSE(f.s.Tavo.ZoneNgFlags[2]);
}

// Every step that blanks the verdicts blanks the same ones: the judgement's own start, the Ref
// Tavo and Cur Tavo builders (also when they refuse), the clearing of a changed reference, and
// the forgetting of a replaced profile; only the PWI figure is the judgement's to keep.
TEST(ClearLabels, EveryStepThatClearsVerdictsClearsThemAll) {
    struct Case {
        const char* name;
        std::function<void(AppState&)> clear;
        bool pwiToo;
    };
    const Case cases[] = {
        {"judgement", [](AppState& s) { tavo::JudgeTavoProfile(s, JudgeChecks{}); }, false},
        {"Ref Tavo step", [](AppState& s) { tavo::BuildRefTavoSet(s); }, false},
        {"Cur Tavo step", [](AppState& s) { tavo::BuildCurTavoSet(s); }, false},
        {"changed reference", [](AppState& s) { tavo::ClearTavoJudgeLabels(s); }, true},
        {"replaced profile", [](AppState& s) { tavo::ForgetJudgedResults(s); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavoFixture f;
        auto& L = f.s.Tavo.Labels;
        L.lblTavoFileName[0] = QStringLiteral("AB12_K42HXZ_PCB_Ref_200519_1000.qpx");
        L.lblTavoFileName[1] = QStringLiteral("AB12_K42HXZ_Tavo_200519_1010.qpx");
        for (auto& t : L.lblTavoOKNG)
            t = QStringLiteral("NG");
        L.lblTavoTotalOKNG = L.lblGraphOKNG = L.lblTavoVibOKNG = L.lblVibGraphOKNG =
            QStringLiteral("NG");
        for (int z = 1; z <= 24; ++z)
            f.s.Tavo.ZoneNgFlags[z] = true;
        bool pwiCleared = false;
        f.s.Tavo.Hooks.clearTavoPwiLabels = [&] { pwiCleared = true; };
        c.clear(f.s);
        for (const QString& v : L.lblTavoOKNG)
            EXPECT_EQ(v, "");
        for (const QString* v :
             {&L.lblTavoTotalOKNG, &L.lblTavoVibOKNG, &L.lblGraphOKNG, &L.lblVibGraphOKNG})
            EXPECT_EQ(*v, "");
        for (bool z : f.s.Tavo.ZoneNgFlags)
            EXPECT_FALSE(z);
        if (c.pwiToo) {
            EXPECT_TRUE(pwiCleared);
        }
    }
}

TEST(Judgement, ShownSetsFollowTheTicks) {
    struct Case {
        JudgeChecks checks;
        const char* mask;
        int active;
    };
    const Case cases[] = {
        {{false, false, true, false, false, false}, "000110000", 3},
        {{true, false, false, false, false, false}, "001000000", 2},
        {{true, true, false, false, false, false}, "011000000", 1},
    };
    for (const Case& c : cases) {
        JudgeFixture f;
        tavo::JudgeTavoProfile(f.s, c.checks);
        EXPECT_EQ(f.s.ShownSlotMask, c.mask);
        EXPECT_EQ(f.s.ActiveSlot, c.active) << c.mask;
    }
}

// The same prediction made twice within one minute (step 4 pressed again on the same current
// Tavo run) meets a file that holds exactly what it would write: no other run is there to be
// replaced, so nothing is asked and the file stays as it was written.
TEST(Prediction, TheSamePredictionAgainWithinTheMinuteAsksNothing) {
    PredictFixture f(2);
    f.s.Tavo.Labels.lblTimeBeforePT = QStringLiteral("60");
    f.s.Tavo.Labels.lblTimeAfterPT = QStringLiteral("30");
    ASSERT_TRUE(tavo::ConvertCurTavoToPcb(f.s));
    const QString name = QStringLiteral("BOARD1_K42HXZ_PCB_200601_0930.qpx");
    const QString path = QDir::toNativeSeparators(f.t.path(name));
    const QByteArray first = f.t.readFile(name);
    // A save writes a new file and renames it over the old one: the file's identity says
    // whether anything was written.
    auto identity = [&path] {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return std::pair{quint64(st.st_ino),
                         qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    };
    const auto written = identity();
    const ProfileSet slot1 = f.s.Store[SlotMain], slot7 = f.s.Store[SlotCurPcb];

    f.s.clock.setFixed(QDateTime(QDate(2020, 6, 1), QTime(9, 30, 50)));
    EXPECT_TRUE(tavo::ConvertCurTavoToPcb(f.s));
    EXPECT_TRUE(f.messages().isEmpty()) << f.messages().join(u'|').toStdString();
    EXPECT_EQ(f.t.readFile(name), first);
    EXPECT_EQ(identity(), written);
    EXPECT_EQ(f.s.Store[SlotMain], slot1);
    EXPECT_EQ(f.s.Store[SlotCurPcb], slot7);
    EXPECT_EQ(f.s.Tavo.Labels.lblTavoFileName[3], name);
    EXPECT_EQ(f.s.SlotFileName[1], path);

    // A file of that name holding anything else (here one record more) is another run.
    QFile longer(path);
    ASSERT_TRUE(longer.open(QIODevice::Append));
    longer.write(QByteArray(ChannelRecord::RecordSize, '\0'));
    longer.close();
    f.t.dialogs->answerMessage(dlg::Answer::No);
    EXPECT_FALSE(tavo::ConvertCurTavoToPcb(f.s));
    ASSERT_FALSE(f.t.dialogs->messages().empty());
    EXPECT_EQ(f.t.dialogs->messages()[0].text, path + " holds another run. Replace it?");
}

// Two predictions within one minute get the same name: the second replaces the first only when
// the user says so, as a live run's save asks. A second prediction that is not saved (kept
// file, full disk) leaves slots 7 and 1 and their names as they were: once it stayed in slot 1
// while the window went on showing and naming what was there before.
TEST(Prediction, ASecondPredictionWithinTheMinuteAsksBeforeReplacingTheFirst) {
    enum class Second { Replaced, Kept, DiskFull };
    for (const Second second : {Second::Replaced, Second::Kept, Second::DiskFull}) {
        SCOPED_TRACE(int(second));
        PredictFixture f(2);
        f.s.Tavo.Labels.lblTimeBeforePT = QStringLiteral("60");
        f.s.Tavo.Labels.lblTimeAfterPT = QStringLiteral("30");
        ASSERT_TRUE(tavo::ConvertCurTavoToPcb(f.s));
        EXPECT_TRUE(f.messages().isEmpty());
        const QString name = QStringLiteral("BOARD1_K42HXZ_PCB_200601_0930.qpx");
        const QString path = QDir::toNativeSeparators(f.t.path(name));
        ASSERT_EQ(f.s.SlotFileName[1], path);
        const QByteArray first = f.t.readFile(name);
        const ProfileSet slot1 = f.s.Store[SlotMain], slot7 = f.s.Store[SlotCurPcb];
        // Another current Tavo run, judged within the same minute.
        for (int c = 1; c <= 6; ++c)
            f.s.Store.at(SlotCurTavo, c).fillSamples(1800);
        f.s.clock.setFixed(QDateTime(QDate(2020, 6, 1), QTime(9, 30, 50)));
        f.t.dialogs->answerMessage(second == Second::Kept ? dlg::Answer::No : dlg::Answer::Yes);
        bool saved = false;
        {
            std::optional<FileSizeLimit> full;
            if (second == Second::DiskFull)
                full.emplace(1000);
            saved = tavo::ConvertCurTavoToPcb(f.s);
        }
        EXPECT_EQ(saved, second == Second::Replaced);
        const auto asked = f.t.dialogs->messages();
        ASSERT_GE(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, path + " holds another run. Replace it?");
        EXPECT_EQ(asked[0].buttons, dlg::Buttons::YesNo);
        if (second == Second::Replaced) {
            EXPECT_EQ(asked.size(), 1u);
            EXPECT_NE(f.t.readFile(name), first);
            EXPECT_NE(f.s.Store[SlotMain], slot1);
        } else {
            ASSERT_EQ(asked.size(), 2u);
            EXPECT_EQ(asked[1].text, second == Second::Kept
                                         ? "The predicted profile is not saved: " + path +
                                               " keeps the run it holds."
                                         : name + " could not be written: file too large");
            EXPECT_EQ(f.t.readFile(name), first);
            EXPECT_EQ(f.s.Store[SlotMain], slot1);
            EXPECT_EQ(f.s.Store[SlotCurPcb], slot7);
        }
        EXPECT_EQ(f.s.Tavo.Labels.lblTavoFileName[3], name);
        EXPECT_EQ(f.s.SlotFileName[SlotCurPcb], name);
        EXPECT_EQ(f.s.SlotFileName[1], path);
    }
}
