#include "platform/numeric.h"
#include "tavo/peak_window.h"
#include "tavo_fixture.h"

#include <gtest/gtest.h>

namespace {

// The board run of the worked example: every channel reaches 100.0 degrees at sample 60, peaks
// at sample 246 (time 245 s) and is below 150.0 degrees from sample 330 on.
void loadRefPcb(TavoFixture& f) {
    for (int c = 1; c <= 6; ++c)
        f.shape(
            1, c,
            {{1, 500}, {59, 990}, {60, 1000}, {246, 2400}, {329, 1500}, {330, 1490}, {600, 300}});
    f.drawMaxima(6);
    f.s.SlotFileName[1] = QStringLiteral("/data/AB12_K42HXZ_PCB_Ref_240315_0930.qpx");
}

// A fixture run whose temperature channels drop more than 1.0 degree below their maximum at
// sample `peak`, with data up to sample `end`.
void loadTavo(TavoFixture& f, int peak, int end, const char* name) {
    for (int c = 1; c <= 6; ++c)
        f.shape(1, c, {{1, 300}, {peak - 2, 1740}, {peak - 1, 1745}, {peak, 1730}, {end, 500}});
    for (int c = 7; c <= 8; ++c)
        f.shape(1, c, {{1, 300}, {end, 300}});
    f.drawMaxima(8);
    f.s.SlotFileName[1] = QStringLiteral("/data/") + QString::fromLatin1(name);
}

void buildReferences(TavoFixture& f) {
    loadRefPcb(f);
    ASSERT_TRUE(tavo::BuildRefPcbSet(f.s));
    loadTavo(f, 150, 400, "AB12_K42HXZ_Tavo_240315_0940.qpx");
    ASSERT_TRUE(tavo::BuildRefTavoSet(f.s));
}

} // namespace

TEST(RefPcbSet, WorkedExampleCutsSamples60To330) {
    TavoFixture f;
    loadRefPcb(f);
    ASSERT_TRUE(tavo::BuildRefPcbSet(f.s));
    const auto& L = f.s.Tavo.Labels;
    EXPECT_EQ(L.lblPCBAvePTTime, "245");
    EXPECT_EQ(L.lblTimeBeforePT, "185");
    EXPECT_EQ(L.lblTimeAfterPT, "85");
    EXPECT_EQ(L.lblTavoFileName[0], "AB12_K42HXZ_PCB_Ref_240315_0930.qpx");
    EXPECT_TRUE(L.sscmdConvRefTolGraphEnabled);
    for (int c = 1; c <= 6; ++c) {
        const auto& six = f.s.Store.at(SlotRefPcb, c).Samples;
        for (int j = 1; j <= 271; ++j)
            ASSERT_EQ(six[j], f.s.Store.at(1, c).Samples[59 + j]) << c << " " << j;
        EXPECT_EQ(six[272], SampleNone);
        EXPECT_EQ(six[8000], SampleNone);
        // Band: 185 s before the peak; 5 degrees before, 3 around, 8 after.
        EXPECT_EQ(f.s.Store.at(SlotRefPcbHigh, c).Samples[10], six[10] + 50);
        EXPECT_EQ(f.s.Store.at(SlotRefPcbLow, c).Samples[185], six[185] - 30);
        EXPECT_EQ(f.s.Store.at(SlotRefPcbHigh, c).Samples[200], six[200] + 80);
        EXPECT_EQ(f.s.Store.at(SlotRefPcbHigh, c).Samples[300], SampleNone);
    }
    EXPECT_EQ(f.s.Tavo.Backup->RefPcb, f.s.Store[SlotRefPcb]);
    EXPECT_FLOAT_EQ(f.s.Tavo.RefPcbTimeBeforePt, 185);
    EXPECT_FLOAT_EQ(f.s.Tavo.RefPcbTimeAfterPt, 85);
    EXPECT_EQ(f.s.SlotFileName[SlotRefPcb], " ");
    EXPECT_TRUE(f.messages().isEmpty());
}

// A Ref PCB run with 6 s or less on a side of its peak is refused with what bounds the window: the
// Tavo start or end temperature where that cuts it, the run's own first or last sample where the
// run begins above the start temperature or ends before it falls under the end temperature (a run
// that starts above 100 'C and peaks 4 s in once read "Its channels reach the Tavo start
// temperature ... only 4 s before its peak", and one whose data ends soon after its peak, still
// hot, "Its channels are all below the Tavo end temperature"). The reference already built stays.
TEST(RefPcbSet, AShortWindowIsRefusedAndTheOldReferenceStays) {
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, int>> shape;
        const char* why;
    };
    const Case cases[] = {
        {"reaching the start temperature 5 s before its peak",
         {{1, 500}, {239, 990}, {240, 1000}, {246, 2400}, {329, 1500}, {330, 1490}},
         "Its channels reach the Tavo start temperature of 100 'C only 5 s before its peak (the "
         "window starts where all of them have reached it); more than 6 s are needed."},
        {"starting above the start temperature and peaking 4 s in",
         {{1, 1000}, {6, 2400}, {89, 1500}, {90, 1490}},
         "The run has only 4 s before its peak; more than 6 s are needed."},
        {"falling under the end temperature 6 s after its peak",
         {{1, 500}, {60, 1000}, {246, 2400}, {250, 1500}, {251, 1490}, {600, 300}},
         "Its channels are all below the Tavo end temperature of 150 'C 6 s after its peak (the "
         "window ends there); more than 6 s are needed."},
        {"ending 3 s after its peak, above the end temperature",
         {{1, 500}, {60, 1000}, {246, 2400}, {249, 2300}},
         "The run ends too soon after its peak: 5 s after it are recorded, more than 6 s are "
         "needed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavoFixture f;
        loadRefPcb(f);
        ASSERT_TRUE(tavo::BuildRefPcbSet(f.s));
        const ProfileSet before = f.s.Store[SlotRefPcb];
        const ProfileSet band = f.s.Store[SlotRefPcbHigh];
        for (int ch = 1; ch <= 6; ++ch)
            f.shape(1, ch, c.shape);
        f.drawMaxima(6);
        f.s.SlotFileName[1] = QStringLiteral("/data/CD7_K42HXZ_PCB_Ref_240316_1000.qpx");
        EXPECT_FALSE(tavo::BuildRefPcbSet(f.s));
        const QStringList said = f.messages();
        ASSERT_EQ(said.size(), 1);
        EXPECT_EQ(said[0].toStdString(), std::string("P.T Time Has Some Problems !\n"
                                                     "CD7_K42HXZ_PCB_Ref_240316_1000.qpx\n") +
                                             c.why);
        EXPECT_EQ(f.t.dialogs->messages()[0].title, "Error Message");
        EXPECT_EQ(f.s.Tavo.Labels.lblTavoFileName[0], "");
        EXPECT_EQ(f.s.Tavo.Labels.lblTimeBeforePT, "185");
        EXPECT_EQ(f.s.Store[SlotRefPcb], before);
        EXPECT_EQ(f.s.Store[SlotRefPcbHigh], band);
        EXPECT_EQ(f.s.Tavo.Backup->RefPcb, before);
    }
}

TEST(RefPcbSet, NoPeakTimeIsRefusedWithAMessage) {
    TavoFixture f;
    loadRefPcb(f);
    ASSERT_TRUE(tavo::BuildRefPcbSet(f.s));
    const ProfileSet before = f.s.Store[SlotRefPcb];
    f.s.Tavo.Hooks.legendGreyed = [](int) { return true; };
    EXPECT_FALSE(tavo::BuildRefPcbSet(f.s));
    EXPECT_EQ(f.s.Tavo.Labels.lblPCBAvePTTime, "0");
    EXPECT_EQ(f.s.Tavo.Labels.lblTavoFileName[0], "");
    EXPECT_EQ(f.messages().size(), 1);
    EXPECT_EQ(f.s.Store[SlotRefPcb], before);
}

// A start temperature its channels are never all at before the peak does not start the window:
// the rule cuts the stretch from the run's first sample, and the user hears so, with the channels
// that never reach it there (none named when each does, at another time). The step is done; it
// was once done without a word, and a start temperature that cut nothing looked as if it had.
TEST(RefPcbSet, AStartTemperatureNotReachedBeforeThePeakCutsFromTheFirstSampleAndSaysSo) {
    struct Case {
        const char* name;
        int16_t startTemp;
        int lowPeaks;      // channels from this one on peak at 220.0 (0: none)
        bool earlyChannel; // S1 peaks at 210.0 at sample 50 and stays below 200.0 after it
        const char* before;
        const char* said;
    };
    const Case cases[] = {
        {"no channel reaches it before the peak", 240, 0, false, "244",
         "S1, S2, S3, S4, S5 and S6 do not reach the Tavo start temperature of 240 'C before its "
         "peak (245 s): the window starts at the run's first sample, 244 s before the peak."},
        {"S5 and S6 peak below it", 230, 5, false, "244",
         "S5 and S6 do not reach the Tavo start temperature of 230 'C before its peak (245 s): "
         "the window starts at the run's first sample, 244 s before the peak."},
        {"each reaches it at another time", 205, 0, true, "211",
         "Its channels are never all at the Tavo start temperature of 205 'C at one time before "
         "its peak (212 s): the window starts at the run's first sample, 211 s before the peak."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavoFixture f;
        f.s.Options.TavoStartTemp = c.startTemp;
        loadRefPcb(f);
        for (int ch = c.lowPeaks; ch >= 1 && ch <= 6; ++ch)
            f.shape(1, ch,
                    {{1, 500}, {60, 1000}, {246, 2200}, {329, 1500}, {330, 1490}, {600, 300}});
        if (c.earlyChannel)
            f.shape(1, 1, {{1, 500}, {50, 2100}, {70, 1500}, {246, 1900}, {330, 1490}, {600, 300}});
        f.drawMaxima(6);
        ASSERT_TRUE(tavo::BuildRefPcbSet(f.s));
        EXPECT_EQ(f.s.Tavo.Labels.lblTimeBeforePT, c.before);
        for (int j : {1, 100})
            EXPECT_EQ(f.s.Store.at(SlotRefPcb, 2).Samples[j], f.s.Store.at(1, 2).Samples[j]);
        ASSERT_EQ(f.messages().size(), 1);
        EXPECT_EQ(f.messages()[0], QStringLiteral("AB12_K42HXZ_PCB_Ref_240315_0930.qpx\n") +
                                       QString::fromLatin1(c.said))
            << f.messages()[0].toStdString();
        EXPECT_EQ(f.t.dialogs->messages()[0].title, "Alarm Message");
        EXPECT_EQ(f.s.Tavo.Labels.lblTavoFileName[0], "AB12_K42HXZ_PCB_Ref_240315_0930.qpx");
    }
}

TEST(RefTavoSet, WorkedExampleSharesOneWindowWithTheRefPcbSet) {
    TavoFixture f;
    loadRefPcb(f);
    ASSERT_TRUE(tavo::BuildRefPcbSet(f.s));
    const ProfileSet pcb = f.s.Tavo.Backup->RefPcb;
    loadTavo(f, 150, 400, "AB12_K42HXZ_Tavo_240315_0940.qpx");
    f.s.Tavo.Labels.lblTavoFileName[2] = QStringLiteral("old cur");
    ASSERT_TRUE(tavo::BuildRefTavoSet(f.s));
    const auto& L = f.s.Tavo.Labels;
    EXPECT_EQ(L.lblAvePTTime, "150");
    EXPECT_EQ(L.lblTimeBeforePT, "150");
    EXPECT_EQ(L.lblTimeAfterPT, "85.0");
    EXPECT_EQ(L.lblTavoFileName[1], "AB12_K42HXZ_Tavo_240315_0940.qpx");
    EXPECT_EQ(L.lblTavoFileName[2], "");
    EXPECT_EQ(L.lblMaxTempT[0], "174.5");
    EXPECT_EQ(L.lblMaxSecT[0], "148.0");
    EXPECT_EQ(L.lblMaxTempT[6], "0.1"); // X-v: 300 / 3000 g
    for (int c = 1; c <= 6; ++c) {
        const auto& six = f.s.Store.at(SlotRefPcb, c).Samples;
        for (int j = 1; j <= 235; ++j)
            ASSERT_EQ(six[j], pcb[c].Samples[35 + j]) << c << " " << j;
        EXPECT_EQ(six[236], SampleNone);
        const auto& three = f.s.Store.at(SlotRefTavo, c).Samples;
        for (int j = 1; j <= 235; ++j)
            ASSERT_EQ(three[j], f.s.Store.at(1, c).Samples[j]);
        EXPECT_EQ(three[236], SampleNone);
    }
    for (int slot : {SlotRefTavo, SlotRefTavoHigh, SlotRefTavoLow})
        for (int c : {7, 8})
            EXPECT_EQ(f.s.Store.at(slot, c).Samples[10], SampleNone);
    // First Ref Tavo band: windows 1..145, 146..155, 156..N around TB = 150.
    const auto& three = f.s.Store.at(SlotRefTavo, 1).Samples;
    EXPECT_EQ(f.s.Store.at(SlotRefTavoHigh, 1).Samples[145], three[145] + 50);
    EXPECT_EQ(f.s.Store.at(SlotRefTavoHigh, 1).Samples[146], three[146] + 30);
    EXPECT_EQ(f.s.Store.at(SlotRefTavoHigh, 1).Samples[156], three[156] + 80);
    EXPECT_FLOAT_EQ(f.s.Tavo.RefTavoTimeBeforePt, 150);
    EXPECT_FLOAT_EQ(f.s.Tavo.RefTavoTimeAfterPt, 85);
    EXPECT_EQ(f.s.SlotFileName[SlotRefTavo], " ");
}

TEST(RefTavoSet, K48HXFixtureBandsEveryChannelAndNamesItsSet) {
    TavoFixture f;
    f.s.Options.TavoModel = 2;
    loadRefPcb(f);
    ASSERT_TRUE(tavo::BuildRefPcbSet(f.s));
    for (int c = 1; c <= 8; ++c)
        f.shape(1, c, {{1, 300}, {149, 1745}, {150, 1730}, {400, 500}});
    f.drawMaxima(8);
    ASSERT_TRUE(tavo::BuildRefTavoSet(f.s));
    EXPECT_EQ(f.s.SlotFileName[SlotRefTavo], " ");
    for (int c : {7, 8}) {
        EXPECT_EQ(f.s.Store.at(SlotRefTavo, c).Samples[100], f.s.Store.at(1, c).Samples[100]);
        EXPECT_EQ(f.s.Store.at(SlotRefTavoHigh, c).Samples[100],
                  f.s.Store.at(1, c).Samples[100] + 50);
    }
}

TEST(RefTavoSet, NoPeakTimeLeavesEverySetAndBlanksItsName) {
    TavoFixture f;
    buildReferences(f);
    const ProfileSet six = f.s.Store[SlotRefPcb], three = f.s.Store[SlotRefTavo];
    const ProfileSet four = f.s.Store[SlotRefTavoHigh];
    f.t.dialogs->clear();
    for (int c = 1; c <= 8; ++c)
        f.s.Graph.ChannelMaxTime[c] = 0;
    EXPECT_FALSE(tavo::BuildRefTavoSet(f.s));
    EXPECT_EQ(f.messages().size(), 1);
    EXPECT_EQ(f.s.Tavo.Labels.lblTavoFileName[1], "");
    EXPECT_EQ(f.s.Tavo.Labels.lblTavoFileName[0], "AB12_K42HXZ_PCB_Ref_240315_0930.qpx");
    EXPECT_EQ(f.s.Tavo.Labels.lblTimeBeforePT, "150");
    EXPECT_EQ(f.s.Store[SlotRefPcb], six);
    EXPECT_EQ(f.s.Store[SlotRefTavo], three);
    EXPECT_EQ(f.s.Store[SlotRefTavoHigh], four);
}

TEST(CurTavoSet, LinesTheCurrentRunUpOnThePeakTime) {
    TavoFixture f;
    buildReferences(f);
    const ProfileSet six = f.s.Store[SlotRefPcb], three = f.s.Store[SlotRefTavo];
    loadTavo(f, 160, 420, "AB12_K42HXZ_Tavo_240316_0800.qpx");
    ASSERT_TRUE(tavo::BuildCurTavoSet(f.s));
    const auto& L = f.s.Tavo.Labels;
    EXPECT_EQ(L.lblTargAvePTTime, "160");
    EXPECT_EQ(L.lblTimeBeforePT, "150.0");
    EXPECT_EQ(L.lblTimeAfterPT, "85.0");
    EXPECT_EQ(L.lblTavoFileName[2], "AB12_K42HXZ_Tavo_240316_0800.qpx");
    EXPECT_EQ(L.lblMaxTempTarg[0], "174.5");
    EXPECT_EQ(L.lblMaxTempTarg[8], "0.10");
    for (int c = 1; c <= 8; ++c) {
        for (int j = 1; j <= 235; ++j)
            ASSERT_EQ(f.s.Store.at(SlotCurTavo, c).Samples[j], f.s.Store.at(1, c).Samples[10 + j]);
        EXPECT_EQ(f.s.Store.at(SlotCurTavo, c).Samples[236], SampleNone);
    }
    EXPECT_EQ(f.s.Store[SlotRefPcb], six);
    EXPECT_EQ(f.s.Store[SlotRefTavo], three);
    EXPECT_FLOAT_EQ(f.s.Tavo.CurTavoTimeBeforePt, 150);
}

TEST(CurTavoSet, BuildingAgainNeverDriftsTheReferences) {
    TavoFixture f;
    buildReferences(f);
    loadTavo(f, 140, 420, "AB12_K42HXZ_Tavo_240316_0800.qpx");
    ASSERT_TRUE(tavo::BuildCurTavoSet(f.s));
    EXPECT_EQ(f.s.Tavo.Labels.lblTimeBeforePT, "140");
    const ProfileSet six = f.s.Store[SlotRefPcb], three = f.s.Store[SlotRefTavo];
    const ProfileSet eight = f.s.Store[SlotRefPcbHigh];
    EXPECT_EQ(six[1].Samples[1], f.s.Tavo.Backup->RefPcbAtRefTavo[1].Samples[11]);
    ASSERT_TRUE(tavo::BuildCurTavoSet(f.s));
    ASSERT_TRUE(tavo::BuildCurTavoSet(f.s));
    EXPECT_EQ(f.s.Store[SlotRefPcb], six);
    EXPECT_EQ(f.s.Store[SlotRefTavo], three);
    EXPECT_EQ(f.s.Store[SlotRefPcbHigh], eight);
}

TEST(CurTavoSet, ARefusedRunKeepsEveryEarlierSet) {
    TavoFixture f;
    buildReferences(f);
    loadTavo(f, 160, 420, "AB12_K42HXZ_Tavo_240316_0800.qpx");
    ASSERT_TRUE(tavo::BuildCurTavoSet(f.s));
    const ProfileSet two = f.s.Store[SlotCurTavo], six = f.s.Store[SlotRefPcb];
    f.t.dialogs->clear();
    // A run that ends soon after its peak: TA is cut to 6 s and the window is refused.
    loadTavo(f, 160, 165, "AB12_K42HXZ_Tavo_240316_0900.qpx");
    EXPECT_FALSE(tavo::BuildCurTavoSet(f.s));
    // The message names the run and what it lacks.
    EXPECT_EQ(f.messages(), QStringList{"P.T Time Has Some Problems !\n"
                                        "AB12_K42HXZ_Tavo_240316_0900.qpx\n"
                                        "The run ends too soon after its peak: 6 s after it "
                                        "are recorded, more than 6 s are needed."});
    EXPECT_EQ(f.s.Tavo.Labels.lblTavoFileName[2], "");
    EXPECT_EQ(f.s.Tavo.Labels.lblTimeBeforePT, "150.0");
    EXPECT_EQ(f.s.Tavo.Labels.lblTimeAfterPT, "85.0");
    EXPECT_EQ(f.s.Store[SlotCurTavo], two);
    EXPECT_EQ(f.s.Store[SlotRefPcb], six);
}

TEST(PeakTime, DropMethodStopsAtTheFirstSampleMoreThanOneDegreeDown) {
    struct Case {
        const char* name;
        int next; // the sample after the maximum of 2000
        float want;
    };
    const Case cases[] = {
        {"exactly 1.0 degree keeps walking", 1990, 12},
        {"1.1 degrees stops", 1989, 11},
        {"0 never stops", 0, 12},
        {"4095 never stops", 4095, 12},
    };
    for (const Case& c : cases) {
        ChannelRecord r;
        r.fillSamples(1995);
        r.Samples[10] = 2000;
        r.Samples[11] = int16_t(c.next);
        r.Samples[12] = 1900;
        EXPECT_FLOAT_EQ(tavo::DropPeakTime(r, 2000, 9, 1.0, 8000), c.want) << c.name;
    }
    ChannelRecord flat;
    flat.fillSamples(2000);
    EXPECT_FLOAT_EQ(tavo::DropPeakTime(flat, 2000, 9, 1.0, 8000), 8001);
}

TEST(PeakTime, SlopeMethodNeedsMoreThanTenDegreesInTenSeconds) {
    struct Case {
        int fall;
        int16_t want;
    };
    for (const Case& c : {Case{100, 0}, Case{101, 50}}) {
        ChannelRecord r;
        r.fillSamples(2000);
        for (int j = 51; j <= 8008; ++j)
            r.Samples[j] = int16_t(2000 - c.fall * std::min(j - 50, 10) / 10);
        EXPECT_EQ(tavo::SlopePeakTime(r, 1.0, 1.0, 8000), c.want) << c.fall;
    }
}

TEST(PeakTime, MeanIsShownAndUsedInWholeSeconds) {
    EXPECT_DOUBLE_EQ(tavo::MeanPeakTime({157, 158}), 157.5);
    EXPECT_EQ(num::format(tavo::MeanPeakTime({157, 158}), "0"), "158");
    EXPECT_EQ(num::format(tavo::MeanPeakTime({157, 157.8}), "0"), "157");
    EXPECT_DOUBLE_EQ(tavo::MeanPeakTime({}), 0);
}

TEST(PeakTime, ShortenedWindowEndsAtTheDataEnd) {
    ProfileSet set;
    for (int c = 1; c <= 6; ++c) {
        set[c].fillSamples(1000);
        for (int j = 1201; j <= 8008; ++j)
            set[c].Samples[j] = SampleNone;
    }
    const int e = tavo::DataEnd(set, 6, 8000, 8001);
    EXPECT_EQ(e, 1201);
    EXPECT_EQ(tavo::PlainNumber(e * 0.5 - 157), "443.5");
    EXPECT_EQ(tavo::PlainNumber(185), "185");
}

TEST(WindowCopy, RealBoundsStartAtTheEvenNeighbourAndStayInTheRecord) {
    ChannelRecord src, dst;
    for (int j = 1; j <= 8008; ++j)
        src.Samples[j] = int16_t(j);
    tavo::AlignedWindowCopy(src, dst, 12.5, 15.5, 1, 8000);
    EXPECT_EQ(dst.Samples[1], 12);
    EXPECT_EQ(dst.Samples[4], 15);
    EXPECT_EQ(dst.Samples[5], SampleNone);
    // A window that reaches past the record reads 4095 there.
    tavo::AlignedWindowCopy(src, dst, 8006, 8010, 1, 8000);
    EXPECT_EQ(dst.Samples[3], 8008);
    EXPECT_EQ(dst.Samples[4], SampleNone);
    // Shifting within one record.
    tavo::AlignedWindowCopy(src, src, 11, 20, 1, 8000);
    EXPECT_EQ(src.Samples[1], 11);
    EXPECT_EQ(src.Samples[10], 20);
    EXPECT_EQ(src.Samples[11], SampleNone);
}

TEST(CurTavoSet, NeedsBothReferenceSteps) {
    TavoFixture f;
    buildReferences(f);
    const ProfileSet six = f.s.Store[SlotRefPcb];
    f.s.Tavo.Labels.lblTavoFileName[1].clear();
    f.t.dialogs->clear();
    loadTavo(f, 160, 420, "AB12_K42HXZ_Tavo_240316_0800.qpx");
    EXPECT_FALSE(tavo::BuildCurTavoSet(f.s));
    EXPECT_EQ(f.messages(), QStringList{"Ref PCB or Ref Tavo File is not Loaded !"});
    EXPECT_EQ(f.s.Store[SlotRefPcb], six);
    EXPECT_EQ(f.s.SlotFileName[SlotCurTavo], "");

    TavoFixture g;
    loadTavo(g, 150, 400, "AB12_K42HXZ_Tavo_240315_0940.qpx");
    EXPECT_FALSE(tavo::BuildRefTavoSet(g.s));
    EXPECT_EQ(g.messages(), QStringList{"Ref PCB Profile is not Loaded !"});
}

namespace {

void setTolerances(TavoFixture& f, const std::array<const char*, 3>& t) {
    auto& L = f.s.Tavo.Labels;
    L.lblTolBeforePT = QString::fromLatin1(t[0]);
    L.lblTolPT = QString::fromLatin1(t[1]);
    L.lblTolAfterPT = QString::fromLatin1(t[2]);
}

// Steps 1 to `steps` of a comparison from the runs of the worked examples.
void runSteps(TavoFixture& f, int steps) {
    loadRefPcb(f);
    ASSERT_TRUE(tavo::BuildRefPcbSet(f.s));
    if (steps >= 2) {
        loadTavo(f, 150, 400, "AB12_K42HXZ_Tavo_240315_0940.qpx");
        ASSERT_TRUE(tavo::BuildRefTavoSet(f.s));
    }
    if (steps >= 3) {
        loadTavo(f, 160, 420, "AB12_K42HXZ_Tavo_240316_0800.qpx");
        ASSERT_TRUE(tavo::BuildCurTavoSet(f.s));
    }
}

} // namespace

// Tolerances changed after the bands were built: each band is built again from the set it was cut
// from, exactly as the step that built it builds it with the new tolerances (the Ref Tavo step's
// own partition and blank vibration channels included), so that the bands and the judgement are
// those of the steps run again with the same files.
TEST(ToleranceBands, FollowTheTolerancesShownAsTheirStepsBuildThem) {
    struct Case {
        const char* name;
        int steps;
        std::array<const char*, 3> from, to;
    };
    const Case cases[] = {
        {"after step 1, from unset", 1, {"0", "0", "0"}, {"10", "10", "8"}},
        {"after step 2, from unset", 2, {"0", "0", "0"}, {"10", "10", "8"}},
        {"after step 2, from 5 to 10", 2, {"5", "5", "5"}, {"10", "10", "10"}},
        {"after step 3, from unset", 3, {"0", "0", "0"}, {"10", "10", "8"}},
        {"after step 3, from 5 to 10", 3, {"5", "5", "5"}, {"10", "10", "10"}},
        {"after step 3, one tolerance of three", 3, {"5", "3", "8"}, {"5", "1", "8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavoFixture changed, again;
        setTolerances(changed, c.from);
        runSteps(changed, c.steps);
        setTolerances(changed, c.to);
        EXPECT_TRUE(tavo::BandsFollowTolerances(changed.s));
        setTolerances(again, c.to);
        runSteps(again, c.steps);
        for (int slot : {SlotRefTavoHigh, SlotRefTavoLow, SlotRefPcbHigh, SlotRefPcbLow})
            EXPECT_TRUE(changed.s.Store[slot] == again.s.Store[slot]) << "slot " << slot;
        // Nothing is left to follow.
        EXPECT_FALSE(tavo::BandsFollowTolerances(changed.s));
        if (c.steps < 3)
            continue;
        // The judgement after the change is the judgement of the steps run again.
        const JudgeChecks both{true, true, true, false, false, false};
        tavo::JudgeTavoProfile(changed.s, both);
        tavo::JudgeTavoProfile(again.s, both);
        const TavoLabels &a = changed.s.Tavo.Labels, &b = again.s.Tavo.Labels;
        EXPECT_EQ(a.lblTavoOKNG, b.lblTavoOKNG);
        EXPECT_EQ(a.lblTavoTotalOKNG, b.lblTavoTotalOKNG);
        EXPECT_EQ(a.lblTavoVibOKNG, b.lblTavoVibOKNG);
        EXPECT_TRUE(changed.s.Tavo.ZoneNgFlags == again.s.Tavo.ZoneNgFlags);
    }
}

// The judgement itself judges against the tolerances shown, whichever way they were changed.
TEST(ToleranceBands, AJudgementUsesTheTolerancesShown) {
    TavoFixture changed, again;
    setTolerances(changed, {"0", "0", "0"});
    runSteps(changed, 3);
    setTolerances(changed, {"10", "10", "8"});
    setTolerances(again, {"10", "10", "8"});
    runSteps(again, 3);
    const JudgeChecks both{true, true, true, false, false, false};
    tavo::JudgeTavoProfile(changed.s, both);
    tavo::JudgeTavoProfile(again.s, both);
    EXPECT_TRUE(changed.s.Store[SlotRefTavoHigh] == again.s.Store[SlotRefTavoHigh]);
    EXPECT_EQ(changed.s.Tavo.Labels.lblTavoOKNG, again.s.Tavo.Labels.lblTavoOKNG);
    EXPECT_EQ(changed.s.Tavo.Labels.lblTavoTotalOKNG, again.s.Tavo.Labels.lblTavoTotalOKNG);
}

// A band whose step is no longer named (the comparison window took a file into its slot, or the
// panel was cleared) is not built again: its slots hold something else by now.
TEST(ToleranceBands, ABandWhoseStepIsNoLongerNamedIsLeftAlone) {
    struct Case {
        const char* name;
        int step; // the name taken away
        int slot; // a slot of that step's band
    };
    for (const Case& c :
         {Case{"Ref Tavo", 1, SlotRefTavoHigh}, Case{"Ref PCB", 0, SlotRefPcbLow}}) {
        TavoFixture f;
        setTolerances(f, {"5", "5", "5"});
        runSteps(f, 3);
        f.s.Tavo.Labels.lblTavoFileName[size_t(c.step)].clear();
        f.s.Store.at(c.slot, 1).fillSamples(1234);
        const ProfileSet held = f.s.Store[c.slot];
        setTolerances(f, {"10", "10", "10"});
        tavo::BandsFollowTolerances(f.s);
        EXPECT_TRUE(f.s.Store[c.slot] == held) << c.name;
    }
}
