#include "tavo/tavo_engine.h"

#include "model/app_state.h"
#include "model/data_folder.h"
#include "model/profile_store.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/numeric.h"
#include "report/live_reports.h"
#include "tavo/kind_tags.h"
#include "tavo/panel_rules.h"
#include "tavo/peak_window.h"
#include "tavo/tolerance_band.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace tavo {

namespace {

const QString kBlank = QStringLiteral(" "); // slot file name of a computed set

// The sampling interval of the profile in slot 1, of the settings, and the record length.
struct Timebase {
    double dt = 0;
    double dtSet = 0;
    int n = 0;
    int offset = 0; // StartSampleOffset
    explicit Timebase(const AppState& s)
        : dt(s.sampleInterval(s.Store.at(SlotMain, 1).SampleTimeIdx)),
          dtSet(s.sampleInterval(s.Options.SampleTimeIdx)),
          n(std::clamp(s.sampleCount(s.Options.SampleCountIdx), 0, SamplesPerChannel)),
          offset(s.Graph.StartSampleOffset) {}
    // The time base a step cut with.
    explicit Timebase(const StepSource& in) : dt(in.dt), dtSet(in.dt), n(in.n), offset(in.offset) {}
};

void notify(AppState& s) {
    if (s.Tavo.Hooks.labelsChanged)
        s.Tavo.Hooks.labelsChanged();
}

// The Ref Tavo and Cur Tavo steps cut their sets into slots 2 to 5, where the Simulation view
// keeps its baseline and simulation: those are gone, and so is their name.
void takeSimulationSlots(AppState& s) {
    if (s.Tavo.Hooks.forgetSimulationBaseline)
        s.Tavo.Hooks.forgetSimulationBaseline();
}

bool greyed(const AppState& s, int box) {
    return s.Tavo.Hooks.legendGreyed && s.Tavo.Hooks.legendGreyed(box);
}

bool maskOn(const QString& mask, int c) {
    return c >= 1 && c <= mask.size() && mask[c - 1] == u'1';
}

bool shown(const AppState& s, int row, int line) {
    return CurveGrid<Boolean16>::valid(row, line) && s.Options.CurveShow(row, line) != 0;
}

// A channel counts for a peak-time step: on in the step's mask, its main curve shown and its
// legend box not greyed.
bool counts(const AppState& s, int c, const QString& mask) {
    return maskOn(mask, c) && shown(s, 1, c) && !greyed(s, c - 1);
}

QString caption(const AppState& s) {
    return s.Tavo.Hooks.fileNameCaption ? s.Tavo.Hooks.fileNameCaption() : s.SlotFileName[1];
}

// The peak times of a step's profile: by the slope method ("Bond"), each channel's slope peak
// time and their latest; by the drop method, each channel's peak time (the Ref PCB step takes the
// time of the maximum as it is) and their mean. Only channels that count enter.
struct PeakTimes {
    double average = 0;
    std::array<int16_t, 8> slope{};
    std::array<float, 8> time{};
};
PeakTimes peakTimesOf(const StepSource& in, bool bond) {
    const ProfileSet& p1 = *in.profile;
    const int channels = std::clamp(in.channels, 0, 8);
    PeakTimes r;
    r.time = in.maxTime;
    if (bond) {
        int16_t latest = 0;
        for (int c = 1; c <= channels; ++c)
            if (in.countsBySettings[size_t(c - 1)] && in.maxTime[size_t(c - 1)] != 0)
                r.slope[size_t(c - 1)] =
                    SlopePeakTime(p1[c], in.dt, in.dtSet, in.profileSampleCount);
        for (int c = 1; c <= channels; ++c)
            if (in.countsByStep[size_t(c - 1)] && r.slope[size_t(c - 1)] > latest)
                latest = r.slope[size_t(c - 1)];
        r.average = latest;
        return r;
    }
    if (!in.refPcb)
        for (int c = 1; c <= channels; ++c)
            if (in.countsByStep[size_t(c - 1)] && r.time[size_t(c - 1)] != 0)
                r.time[size_t(c - 1)] = DropPeakTime(p1[c], in.maxTemp[size_t(c - 1)],
                                                     r.time[size_t(c - 1)], in.dt, in.n);
    std::vector<double> times;
    for (int c = 1; c <= channels; ++c)
        if ((in.refPcb ? in.countsBySettings : in.countsByStep)[size_t(c - 1)] &&
            r.time[size_t(c - 1)] != 0)
            times.push_back(r.time[size_t(c - 1)]);
    r.average = MeanPeakTime(times);
    return r;
}

// What a step is given to cut from: slot 1 as it stands, its time base and channels, and what
// its peak time is found from. refPcb: the Ref PCB step's columns.
StepSource takeSource(const AppState& s, const Timebase& tb, int channels, bool refPcb,
                      int pcbChannels = 0, std::array<int, 2> vibration = {}) {
    StepSource in;
    in.profile = std::make_unique<ProfileSet>(s.Store[SlotMain]);
    in.dt = tb.dt;
    in.dtSet = tb.dtSet;
    in.n = tb.n;
    in.offset = tb.offset;
    in.profileSampleCount = s.ProfileSampleCount;
    in.channels = std::clamp(channels, 0, 8);
    in.pcbChannels = pcbChannels;
    in.vibration = vibration;
    in.refPcb = refPcb;
    const QString optMask = s.Options.ChannelMask.text();
    for (int c = 1; c <= 8; ++c) {
        in.maxTemp[size_t(c - 1)] = s.Graph.ChannelMaxTemp[c];
        in.maxTime[size_t(c - 1)] = s.Graph.ChannelMaxTime[c];
        in.countsBySettings[size_t(c - 1)] = counts(s, c, optMask);
        in.countsByStep[size_t(c - 1)] = counts(s, c, s.DataChannelMask);
    }
    return in;
}

// The step's average peak time by the method the settings choose, into its label and its source
// (whole seconds, as the label shows it). The slope peak times are kept, and the drop method's
// peak times replace the times of the maxima, for what reads them after the step.
double findPeak(AppState& s, StepSource& in, QString& label) {
    const bool bond = s.Options.BondMode != 0;
    const PeakTimes pt = peakTimesOf(in, bond);
    for (int c = 1; c <= in.channels; ++c) {
        if (bond)
            s.Tavo.SlopePeakTime[c] = pt.slope[size_t(c - 1)];
        else
            s.Graph.ChannelMaxTime[c] = pt.time[size_t(c - 1)];
    }
    label = num::format(pt.average, QStringLiteral("0"));
    in.peak = label;
    return pt.average;
}

// What keeps a profile's window around its peak time from being used: the comparison needs
// more than 6 s on each side of the peak.
QString noPeak() {
    return QStringLiteral("No peak time was found: no channel in use reaches a peak.");
}

// A refused step: the user is told which file and what is missing, the window texts go back to
// the last good window and the step's own name (and those of the steps after it) is blanked, so
// no later step builds on it.
bool refuse(AppState& s, int firstLabel, int lastLabel, const QString& tb0, const QString& ta0,
            const QString& why) {
    auto& L = s.Tavo.Labels;
    L.lblTimeBeforePT = tb0;
    L.lblTimeAfterPT = ta0;
    UnnameSteps(s, firstLabel, lastLabel);
    const QString file = caption(s).trimmed();
    const QString name = FileNamePart(file).value_or(file);
    if (s.Dialogs)
        s.Dialogs->msgBox(QStringLiteral("P.T Time Has Some Problems !\n") +
                              (name.isEmpty() ? QString() : name + u'\n') + why,
                          dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("Error Message"));
    return false;
}

// A step whose earlier steps are not done: nothing changes but its own (and later) names.
bool missing(AppState& s, const QString& text, const QString& title, int firstLabel,
             int lastLabel) {
    UnnameSteps(s, firstLabel, lastLabel);
    if (s.Dialogs)
        s.Dialogs->msgBox(text, dlg::Buttons::Ok, dlg::Icon::Critical, title);
    return false;
}

BandTolerances tolerances(const TavoLabels& L) {
    return {num::Val(L.lblTolBeforePT), num::Val(L.lblTolPT), num::Val(L.lblTolAfterPT)};
}

std::array<double, 3> toleranceArray(const BandTolerances& t) {
    return {t.before, t.around, t.after};
}

// Builds a band into its two slots as `b` says, with b's tolerances.
void applyBand(AppState& s, const BandBuild& b, int highSlot, int lowSlot) {
    const auto& t = b.tolerances;
    BuildBand(*b.source, s.Store[highSlot], s.Store[lowSlot], b.tb, b.dt, b.n, b.lastChannel,
              {t[0], t[1], t[2]}, b.exclusive ? BandPartition::Exclusive : BandPartition::Rounded);
    for (int slot : {highSlot, lowSlot})
        for (int c : b.noSamples)
            if (c >= 1 && c <= 8)
                for (int j = 1; j <= b.n; ++j)
                    s.Store[slot][c].Samples[j] = SampleNone;
}

// The band of `source` around its peak time (tb seconds into the set) with the tolerances the
// panel shows; how it was built is kept with a copy of the set, for other tolerances later.
void buildBand(AppState& s, BandBuild& b, const ProfileSet& source, int highSlot, int lowSlot,
               double tb, const Timebase& t, int channels, BandPartition partition,
               std::array<int, 2> noSamples = {}) {
    if (!b.source)
        b.source = std::make_unique<ProfileSet>();
    *b.source = source;
    b.tb = tb;
    b.dt = t.dt;
    b.n = t.n;
    b.lastChannel = channels;
    b.exclusive = partition == BandPartition::Exclusive;
    b.noSamples = noSamples;
    b.tolerances = toleranceArray(tolerances(s.Tavo.Labels));
    applyBand(s, b, highSlot, lowSlot);
}

void copySamples(const ProfileSet& from, ProfileSet& to, int channels, int n) {
    for (int c = 1; c <= std::clamp(channels, 0, 8); ++c)
        for (int j = 1; j <= n; ++j)
            to[c].Samples[j] = from[c].Samples[j];
}

QString formatMax(int raw, double divisor, const char* pattern) {
    return num::format(double(raw) / divisor, QString::fromLatin1(pattern));
}

QString format1(double v) {
    return num::format(v, QStringLiteral("0.0"));
}

// Index of the panel's verdict label of channel c: temperature channels at c - 1, X-v at 8 and
// Z-v at 9.
int verdictIndex(int c, int tempChannels, int channels) {
    return c <= tempChannels ? c - 1 : c + 9 - channels;
}

// The window a step cuts, as the panel's TB and TA texts show it: seconds before and after the
// peak time. The step reads back the numbers of those texts, so the value used is the value
// shown.
struct CutWindow {
    QString before, after;
    long long start = 1, end = 0; // the Ref PCB step: first and last sample of its stretch
    bool shift = false; // a Tavo step: its peak comes earlier in its record than the references'
    // The Ref PCB step: the Tavo start temperature its channels reach before the peak, where that
    // starts the window rather than the run's first sample, and the end temperature they are all
    // below after the peak, where that ends it rather than the run's last sample.
    std::optional<int> startTemp, endTemp;
    // The Ref PCB step: its channels are never all at the start temperature at one time before
    // the peak, so the window starts at the run's first sample; the channels that never reach it
    // there (none when each does, at other times).
    bool startNotReached = false;
    std::vector<int> belowStart;
    double tb() const { return num::Val(before); }
    double ta() const { return num::Val(after); }
    // The comparison needs more than 6 s on each side of the peak.
    bool usable() const { return tb() > 6 && ta() > 6; }
};

// Why a window is too short, by what bounds it: the run's own samples, or the Tavo start or end
// temperature the Ref PCB step cuts at.
QString windowProblem(const CutWindow& w) {
    const QString before = PlainNumber(w.tb()).trimmed(), after = PlainNumber(w.ta()).trimmed();
    if (!(w.tb() > 6)) {
        if (w.startTemp)
            return QStringLiteral("Its channels reach the Tavo start temperature of %1 'C only %2 s "
                                  "before its peak (the window starts where all of them have "
                                  "reached it); more than 6 s are needed.")
                .arg(*w.startTemp)
                .arg(before);
        return QStringLiteral("The run has only %1 s before its peak; more than 6 s are needed.")
            .arg(before);
    }
    if (w.endTemp)
        return QStringLiteral("Its channels are all below the Tavo end temperature of %1 'C %2 s "
                              "after its peak (the window ends there); more than 6 s are needed.")
            .arg(*w.endTemp)
            .arg(after);
    return QStringLiteral("The run ends too soon after its peak: %1 s after it are recorded, "
                          "more than 6 s are needed.")
        .arg(after);
}

// The step's source is kept with the window it cut, for other Tavo temperatures later.
void keepSource(AppState& s, int step, StepSource&& in, const CutWindow& w) {
    in.before = w.before;
    in.after = w.after;
    s.Tavo.Sources->steps[size_t(step)] = std::move(in);
}

// The Ref PCB step's stretch: from the last sample before the peak at which a channel is still
// below the Tavo start temperature to the first sample after it at which all are below the end
// temperature. Open (0 and less) and missing samples never hold it back.
CutWindow refPcbWindow(const StepSource& in, const QString& peak, int16_t startTemp,
                       int16_t endTemp) {
    const ProfileSet& p1 = *in.profile;
    const int nCh = in.channels;
    const double Tp = num::Val(peak);
    const double startLimit = startTemp * 10.0;
    const double endLimit = endTemp * 10.0;
    CutWindow w;
    // Channel c at c - 1: it reaches the start temperature (or holds no reading) at some sample
    // before the peak.
    std::array<bool, 8> reaches{};
    w.startNotReached = true;
    for (long long j = 1; j <= Tp / in.dt && j <= SamplesPerChannel; ++j) {
        bool all = true;
        for (int c = 1; c <= nCh; ++c) {
            const int v = SampleAt(p1[c], j);
            const bool at = v >= startLimit || v <= 0;
            reaches[size_t(c - 1)] = reaches[size_t(c - 1)] || at;
            all = all && at;
        }
        if (all) {
            w.start = j;
            w.startNotReached = false;
            if (j > 1)
                w.startTemp = startTemp;
            break;
        }
    }
    if (w.startNotReached)
        for (int c = 1; c <= nCh; ++c)
            if (!reaches[size_t(c - 1)])
                w.belowStart.push_back(c);
    w.before = PlainNumber(Tp - double(w.start) * in.dt);

    w.end = DataEnd(p1, nCh, in.n, in.n);
    const long long first = SampleIndex(Tp / in.dt);
    long long k = 0;
    for (double x = Tp / in.dt; x <= in.n; x += 1.0, ++k) {
        bool all = true, reading = false;
        for (int c = 1; c <= nCh && all; ++c) {
            const int v = SampleAt(p1[c], first + k);
            all = v < endLimit || v >= SampleInvalidMin;
            reading = reading || v < SampleInvalidMin;
        }
        if (all) {
            w.end = first + k;
            // A sample without a reading on any channel is where the run's data ends, not where
            // its channels fell under the end temperature.
            if (reading)
                w.endTemp = endTemp;
            break;
        }
    }
    w.after = PlainNumber(double(w.end) * in.dt - Tp);
    return w;
}

// A Tavo step's window against the reference window it starts from (tbRef before and taRef
// after the peak): before the peak, the reference's time, or the step's peak time T when it comes
// earlier in its record (the references move left); after the peak, the reference's time, or
// what the step's data holds past T when that is less.
CutWindow tavoStepWindow(const StepSource& in, const QString& peak, double tbRef, double taRef) {
    const double T = num::Val(peak);
    CutWindow w;
    w.shift = float(T) < float(tbRef);
    w.before = w.shift ? peak : format1(tbRef);
    const int e = DataEnd(*in.profile, in.channels, in.n, in.n + 1);
    w.after = T + taRef > e * in.dt ? PlainNumber(e * in.dt - T) : format1(taRef);
    return w;
}

bool startsInRun(const StepSource& in, const QString& peak, const CutWindow& w) {
    return (num::Val(peak) - w.tb()) / in.dt + in.offset >= 0;
}
QString startsBeforeRun() {
    return QStringLiteral("The window before its peak would start before the run's first "
                          "sample.");
}

// Why a window cannot be cut; nothing when it can. The Cur Tavo window must also begin inside
// its run.
QString windowRefusal(const StepSource& in, const QString& peak, const CutWindow& w, bool curTavo) {
    if (!w.usable())
        return windowProblem(w);
    if (curTavo && !startsInRun(in, peak, w))
        return startsBeforeRun();
    return {};
}

// The Ref PCB run's window starts at its first sample because its channels are never all at the
// Tavo start temperature at one time before the peak (a start temperature some channel reaches
// only after the peak, or never): the user hears which channels, and where the window starts.
// Nothing when the start temperature starts the window, or the window is refused.
QString startTempNotReached(const CutWindow& w, const QString& peak, int startTemp) {
    if (!w.startNotReached || !w.usable())
        return {};
    QStringList names;
    for (int c : w.belowStart)
        names << QStringLiteral("S%1").arg(c);
    QString who;
    if (names.isEmpty())
        who = QStringLiteral("Its channels are never all at the Tavo start temperature of %1 'C "
                             "at one time")
                  .arg(startTemp);
    else
        who = (names.size() == 1 ? names[0]
                                 : names.mid(0, names.size() - 1).join(QStringLiteral(", ")) +
                                       QStringLiteral(" and ") + names.last()) +
              (names.size() == 1 ? QStringLiteral(" does not reach")
                                 : QStringLiteral(" do not reach")) +
              QStringLiteral(" the Tavo start temperature of %1 'C").arg(startTemp);
    return who + QStringLiteral(" before its peak (%1 s): the window starts at the run's first "
                                "sample, %2 s before the peak.")
                     .arg(peak.trimmed(), PlainNumber(w.tb()).trimmed());
}

// Step 1's cut: the stretch into slot 6, its band, the kept copy and the window it leaves for
// step 2.
void cutRefPcb(AppState& s, const StepSource& in, const CutWindow& w) {
    auto& L = s.Tavo.Labels;
    const Timebase tb(in);
    L.lblTimeBeforePT = w.before;
    L.lblTimeAfterPT = w.after;
    ProfileSet& w6 = s.Store[SlotRefPcb];
    for (int c = 1; c <= in.channels; ++c)
        AlignedWindowCopy((*in.profile)[c], w6[c], double(w.start + tb.offset),
                          double(w.end + tb.offset), 1, tb.n);
    buildBand(s, s.Tavo.RefPcbBand, w6, SlotRefPcbHigh, SlotRefPcbLow, w.tb(), tb, in.channels,
              BandPartition::Rounded);
    s.SlotFileName[SlotRefPcb] = kBlank;
    s.SlotFileName[SlotRefPcbHigh] = kBlank;
    s.SlotFileName[SlotRefPcbLow] = kBlank;
    s.Tavo.Backup->RefPcb = w6;
    s.Tavo.RefPcbTimeBeforePt = float(w.tb());
    s.Tavo.RefPcbTimeAfterPt = float(w.ta());
}

// What the cut of a Tavo step works with: its time base, its peak time and window. The window
// goes on the panel, and slot 3 is no longer the Simulation view's baseline.
struct TavoCut {
    Timebase tb;
    double T, TB, TA;
    TavoCut(AppState& s, const StepSource& in, const CutWindow& w)
        : tb(in), T(num::Val(in.peak)), TB(w.tb()), TA(w.ta()) {
        s.Tavo.Labels.lblTimeBeforePT = w.before;
        s.Tavo.Labels.lblTimeAfterPT = w.after;
        takeSimulationSlots(s);
    }
};

// Step 2's cut. Both reference sets share one window: the Ref PCB set is re-cut from its kept
// copy, moved left when this profile's peak comes earlier in its record than the Ref PCB window
// allows.
void cutRefTavo(AppState& s, const StepSource& in, const CutWindow& w, double tbRef, double taRef) {
    const TavoCut k(s, in, w);
    const Timebase& tb = k.tb;
    const double T = k.T, TB = k.TB, TA = k.TA;
    const int pcbCh = in.pcbChannels, tch = in.channels;
    const ProfileSet& pcbBackup = s.Tavo.Backup->RefPcb;
    ProfileSet& w6 = s.Store[SlotRefPcb];
    for (int c = 1; c <= pcbCh; ++c)
        AlignedWindowCopy(pcbBackup[c], w6[c], w.shift ? (tbRef - T) / tb.dt + 1 : 1.0,
                          (tbRef + taRef) / tb.dt, 1, tb.n);
    long long t0 = SampleIndex(TB / tb.dt);
    for (int c = 1; c <= pcbCh; ++c)
        AlignedWindowCopy(pcbBackup[c], w6[c], tbRef / tb.dt, (tbRef + TA) / tb.dt, t0 < 1 ? 1 : t0,
                          tb.n);
    buildBand(s, s.Tavo.RefPcbBand, w6, SlotRefPcbHigh, SlotRefPcbLow, TB, tb, pcbCh,
              BandPartition::Rounded);

    ProfileSet& w3 = s.Store[SlotRefTavo];
    for (int c = 1; c <= tch; ++c)
        AlignedWindowCopy((*in.profile)[c], w3[c], (T - TB) / tb.dt + tb.offset + 1,
                          (T + TA) / tb.dt + tb.offset, 1, tb.n);
    // The fixture's vibration is judged against its own limits, never against a band.
    buildBand(s, s.Tavo.RefTavoBand, w3, SlotRefTavoHigh, SlotRefTavoLow, TB, tb, tch,
              BandPartition::Exclusive, in.vibration);
    for (int c : in.vibration)
        if (c >= 1 && c <= 8)
            for (int j = 1; j <= tb.n; ++j)
                w3[c].Samples[j] = SampleNone;

    for (int slot : {SlotRefPcbHigh, SlotRefPcbLow, SlotRefTavo, SlotRefTavoHigh, SlotRefTavoLow})
        s.SlotFileName[slot] = kBlank;
    copySamples(w3, s.Tavo.Backup->RefTavo, tch, tb.n);
    s.Tavo.Backup->RefPcbAtRefTavo = w6;
    s.Tavo.RefTavoTimeBeforePt = float(TB);
    s.Tavo.RefTavoTimeAfterPt = float(TA);
}

// Step 3's cut: both references re-cut from what the Ref Tavo step kept, their bands, and the
// current profile's window into slot 2.
void cutCurTavo(AppState& s, const StepSource& in, const CutWindow& w, double tbRef, double taRef) {
    const TavoCut k(s, in, w);
    const Timebase& tb = k.tb;
    const double T = k.T, TB = k.TB, TA = k.TA;
    const int pcbCh = in.pcbChannels, tch = in.channels;
    ProfileSet& w6 = s.Store[SlotRefPcb];
    ProfileSet& w3 = s.Store[SlotRefTavo];
    const double a = w.shift ? (tbRef - T) / tb.dt + 1 : 1.0;
    const double b = (tbRef + taRef) / tb.dt;
    for (int c = 1; c <= pcbCh; ++c)
        AlignedWindowCopy(s.Tavo.Backup->RefPcbAtRefTavo[c], w6[c], a, b, 1, tb.n);
    for (int c = 1; c <= tch; ++c)
        AlignedWindowCopy(s.Tavo.Backup->RefTavo[c], w3[c], a, b, 1, tb.n);
    const long long cut = SampleIndex(TB / tb.dt);
    for (int c = 1; c <= pcbCh; ++c)
        AlignedWindowCopy(w6[c], w6[c], TB / tb.dt, (TB + TA) / tb.dt, cut, tb.n);
    for (int c = 1; c <= tch; ++c)
        AlignedWindowCopy(w3[c], w3[c], TB / tb.dt, (TB + TA) / tb.dt, cut, tb.n);
    buildBand(s, s.Tavo.RefPcbBand, w6, SlotRefPcbHigh, SlotRefPcbLow, TB, tb, pcbCh,
              BandPartition::Rounded);
    buildBand(s, s.Tavo.RefTavoBand, w3, SlotRefTavoHigh, SlotRefTavoLow, TB, tb, tch,
              BandPartition::Rounded);

    std::vector<int> copied;
    for (int c = 1; c <= tch; ++c)
        copied.push_back(c);
    for (int c : in.vibration)
        if (c != 0)
            copied.push_back(c);
    for (int c : copied)
        AlignedWindowCopy((*in.profile)[c], s.Store[SlotCurTavo][c],
                          (T - TB) / tb.dt + tb.offset + 1, (T + TA) / tb.dt + tb.offset, 1, tb.n);

    for (int slot : {SlotCurTavo, SlotRefPcbHigh, SlotRefPcbLow, SlotRefTavoHigh, SlotRefTavoLow})
        s.SlotFileName[slot] = kBlank;
    s.Tavo.CurTavoTimeBeforePt = float(TB);
    s.Tavo.CurTavoTimeAfterPt = float(TA);
}

// "steps 1 to 3", "steps 2 and 3", "step 3": steps first..last, counted from 1.
QString stepsText(int first, int last) {
    if (first == last)
        return QStringLiteral("step %1").arg(first);
    return QStringLiteral("steps %1 %2 %3")
        .arg(first)
        .arg(last == first + 1 ? "and" : "to")
        .arg(last);
}

} // namespace

bool WindowUsable(const TavoLabels& L) {
    return num::Val(L.lblTimeBeforePT) > 6 && num::Val(L.lblTimeAfterPT) > 6;
}

void UnnameSteps(AppState& s, int first, int last) {
    auto& L = s.Tavo.Labels;
    for (int i = std::max(first, 0); i <= std::min(last, 4); ++i)
        L.lblTavoFileName[size_t(i)].clear();
    if (L.lblTavoFileName[3].isEmpty() && L.lblTavoFileName[4].isEmpty() &&
        s.Analysis.PwiResults[PwiRecCurPcb].Stored) {
        s.Analysis.PwiResults[PwiRecCurPcb] = PwiResultRecord{};
        if (s.Tavo.Hooks.pwiGridForgotten)
            s.Tavo.Hooks.pwiGridForgotten(PwiRecCurPcb);
    }
    notify(s);
}

void ClearVerdicts(AppState& s, Verdicts what) {
    auto& L = s.Tavo.Labels;
    for (QString& v : L.lblTavoOKNG)
        v.clear();
    for (QString* v : {&L.lblTavoTotalOKNG, &L.lblTavoVibOKNG, &L.lblGraphOKNG, &L.lblVibGraphOKNG})
        v->clear();
    s.Tavo.ZoneNgFlags.fill(false);
    if (what == Verdicts::AndPwi && s.Tavo.Hooks.clearTavoPwiLabels)
        s.Tavo.Hooks.clearTavoPwiLabels();
    notify(s);
}

void ClearTavoJudgeLabels(AppState& s) {
    auto& L = s.Tavo.Labels;
    L.lblMaxTempTarg[8].clear();
    L.lblMaxTempTarg[9].clear();
    ClearVerdicts(s, Verdicts::AndPwi);
}

bool BandsFollowTolerances(AppState& s) {
    TavoState& t = s.Tavo;
    const std::array<double, 3> shown = toleranceArray(tolerances(t.Labels));
    struct Band {
        BandBuild& build;
        int step; // the step that names the set the band is cut from
        int high, low;
    };
    bool rebuilt = false;
    for (const Band& b : {Band{t.RefPcbBand, 0, SlotRefPcbHigh, SlotRefPcbLow},
                          Band{t.RefTavoBand, 1, SlotRefTavoHigh, SlotRefTavoLow}}) {
        // Without its step's name the slots may hold something else by now (a file, a
        // simulation): nothing is built over it.
        if (!b.build.source || t.Labels.lblTavoFileName[size_t(b.step)].isEmpty() ||
            b.build.tolerances == shown)
            continue;
        b.build.tolerances = shown;
        applyBand(s, b.build, b.high, b.low);
        rebuilt = true;
    }
    return rebuilt;
}

bool SetsFollowTavoOptions(AppState& s) {
    TavoState& t = s.Tavo;
    StepSources& src = *t.Sources;
    const OptionsRecord& o = s.Options;
    auto& L = t.Labels;
    const bool bond = o.BondMode != 0;
    const auto cutAsShown = [&] {
        src.startTemp = o.TavoStartTemp;
        src.endTemp = o.TavoEndTemp;
        src.bond = bond;
    };
    if (src.startTemp == o.TavoStartTemp && src.endTemp == o.TavoEndTemp && src.bond == bond)
        return true;
    if (L.lblTavoFileName[0].isEmpty() || !src.steps[0].profile) {
        cutAsShown();
        return true;
    }
    // The steps named, each built on the one before: the Ref PCB, then the Ref Tavo, then the
    // Cur Tavo.
    int last = 0;
    while (last < 2 && !L.lblTavoFileName[size_t(last + 1)].isEmpty() &&
           src.steps[size_t(last + 1)].profile)
        ++last;

    // Every peak time and window is worked out before anything is cut. Each step starts from
    // the window the step before it stored (as 32-bit floats).
    std::array<QString, 3> peak;
    std::array<CutWindow, 3> w;
    int refused = -1;
    QString why;
    for (int k = 0; k <= last && refused < 0; ++k) {
        const StepSource& in = src.steps[size_t(k)];
        const size_t i = size_t(k);
        peak[i] = in.peak;
        if (src.bond != bond) {
            const double T = peakTimesOf(in, bond).average;
            peak[i] = num::format(T, QStringLiteral("0"));
            if (k == 0 ? T == 0 : num::Val(peak[i]) == 0) {
                refused = k;
                why = noPeak();
                break;
            }
        }
        w[i] = k == 0 ? refPcbWindow(in, peak[i], o.TavoStartTemp, o.TavoEndTemp)
                      : tavoStepWindow(in, peak[i], float(w[i - 1].tb()), float(w[i - 1].ta()));
        why = windowRefusal(in, peak[i], w[i], k == 2);
        if (!why.isEmpty())
            refused = k;
    }
    const int cutTo = refused < 0 ? last : refused - 1;
    bool changed = refused >= 0;
    for (int k = 0; k <= cutTo; ++k) {
        const StepSource& in = src.steps[size_t(k)];
        changed = changed || peak[size_t(k)] != in.peak || w[size_t(k)].before != in.before ||
                  w[size_t(k)].after != in.after;
    }
    cutAsShown();
    const QString options = QStringLiteral("At Tavo Start Temp %1 'C and Tavo End Temp %2 'C, %3 "
                                           "Bond, ")
                                .arg(o.TavoStartTemp)
                                .arg(o.TavoEndTemp)
                                .arg(bond ? QStringLiteral("with") : QStringLiteral("without"));
    // The Ref PCB run cut from its first sample, for a start temperature its channels are not all
    // at before its peak: said with whatever else is said, or alone, also when the sets are cut
    // as they were (another start temperature no more reached than the one before).
    const QString notReached =
        refused == 0 ? QString() : startTempNotReached(w[0], peak[0], o.TavoStartTemp);
    const QString startNote =
        notReached.isEmpty()
            ? QString()
            : L.lblTavoFileName[0] + QStringLiteral(" (step 1): ") + notReached + u'\n';
    if (!changed) {
        if (!startNote.isEmpty() && s.Dialogs)
            s.Dialogs->msgBox(options + QStringLiteral("the sets stand as they were cut.\n") +
                                  startNote.trimmed(),
                              dlg::Buttons::Ok, dlg::Icon::Exclamation,
                              QStringLiteral("Alarm Message"));
        return true;
    }

    // The sets are cut again as the steps would cut them now, step by step; each step's peak
    // time goes on its label as the step puts it there, refused or not.
    QString* peakLabel[] = {&L.lblPCBAvePTTime, &L.lblAvePTTime, &L.lblTargAvePTTime};
    if (refused >= 0)
        *peakLabel[refused] = peak[size_t(refused)];
    for (int k = 0; k <= cutTo; ++k) {
        StepSource& in = src.steps[size_t(k)];
        const CutWindow& cw = w[size_t(k)];
        in.peak = *peakLabel[k] = peak[size_t(k)];
        if (k == 0) {
            cutRefPcb(s, in, cw);
        } else {
            const double tbRef = float(w[size_t(k - 1)].tb()), taRef = float(w[size_t(k - 1)].ta());
            if (k == 1)
                cutRefTavo(s, in, cw, tbRef, taRef);
            else
                cutCurTavo(s, in, cw, tbRef, taRef);
        }
        in.before = cw.before;
        in.after = cw.after;
    }
    // The Cur PCB profile was predicted from, or is judged against, the sets as they were cut:
    // the user hears that it is to be predicted or loaded again.
    const QString curPcb =
        !L.lblTavoFileName[3].isEmpty() ? L.lblTavoFileName[3] : L.lblTavoFileName[4];
    const QString curPcbAgain =
        curPcb.isEmpty()
            ? QString()
            : QStringLiteral("The Cur PCB %1 belongs to the sets as they were cut: it is to be "
                             "predicted (step 4) or loaded again.")
                  .arg(curPcb);
    UnnameSteps(s, 3, 4);
    if (refused < 0) {
        notify(s);
        if ((!curPcbAgain.isEmpty() || !startNote.isEmpty()) && s.Dialogs)
            s.Dialogs->msgBox(
                (options +
                 QStringLiteral("the sets of %1 are cut again.\n").arg(stepsText(1, last + 1)) +
                 startNote + curPcbAgain)
                    .trimmed(),
                dlg::Buttons::Ok, dlg::Icon::Exclamation, QStringLiteral("Alarm Message"));
        return true;
    }

    // A step whose run gives no window with these options is not done, nor any built on it.
    const QString file = L.lblTavoFileName[size_t(refused)];
    UnnameSteps(s, refused, 4);
    if (refused <= 1)
        for (auto* a : {&L.lblMaxTempT, &L.lblMaxSecT})
            for (auto& text : *a)
                text.clear();
    for (auto* a : {&L.lblMaxTempTarg, &L.lblMaxSecTarg})
        for (auto& text : *a)
            text.clear();
    notify(s);
    if (s.Dialogs)
        s.Dialogs->msgBox(
            QStringLiteral("P.T Time Has Some Problems !\n") + file + u'\n' + why + u'\n' +
                options +
                QStringLiteral("this run gives no window to compare: %1 to be run again.")
                    .arg(stepsText(refused + 1, last + 1) +
                         (refused == last ? QStringLiteral(" is") : QStringLiteral(" are"))) +
                (startNote.isEmpty() ? QString() : u'\n' + startNote.trimmed()) +
                (curPcbAgain.isEmpty() ? QString() : u'\n' + curPcbAgain),
            dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("Error Message"));
    return false;
}

bool TavoLimitsChanged(AppState& s) {
    ClearVerdicts(s, Verdicts::OfTheJudgement);
    SetsFollowTavoOptions(s);
    return BandsFollowTolerances(s);
}

// ---------------------------------------------------------------------------------------------
// Reference PCB set

bool BuildRefPcbSet(AppState& s) {
    auto& L = s.Tavo.Labels;
    const QString tb0 = L.lblTimeBeforePT, ta0 = L.lblTimeAfterPT;
    L.sscmdConvRefTolGraphEnabled = true;
    const Timebase tb(s);
    const int nCh = std::clamp<int>(s.PcbTempChannelCount, 0, 8);

    StepSource in = takeSource(s, tb, nCh, true);
    if (findPeak(s, in, L.lblPCBAvePTTime) == 0 || tb.dt <= 0)
        return refuse(s, 0, 0, tb0, ta0, noPeak());
    const CutWindow w = refPcbWindow(in, in.peak, s.Options.TavoStartTemp, s.Options.TavoEndTemp);
    if (!w.usable())
        return refuse(s, 0, 0, tb0, ta0, windowProblem(w));
    const QString note = startTempNotReached(w, in.peak, s.Options.TavoStartTemp);

    // Every test that can refuse the step has been passed: the sets are cut in place.
    cutRefPcb(s, in, w);
    keepSource(s, 0, std::move(in), w);
    s.Tavo.Sources->startTemp = s.Options.TavoStartTemp;
    s.Tavo.Sources->endTemp = s.Options.TavoEndTemp;
    s.Tavo.Sources->bond = s.Options.BondMode != 0;
    if (const auto name = FileNamePart(caption(s)))
        L.lblTavoFileName[0] = *name;
    UnnameSteps(s, 1, 4);

    ClearTavoJudgeLabels(s);
    if (s.Tavo.Hooks.clearPwiTable)
        s.Tavo.Hooks.clearPwiTable();
    if (s.Tavo.Hooks.clearPwiRecords)
        s.Tavo.Hooks.clearPwiRecords();
    if (s.Tavo.Hooks.tavoPwiTicked && s.Tavo.Hooks.tavoPwiTicked() && s.Tavo.Hooks.storeRefPcbPwi)
        s.Tavo.Hooks.storeRefPcbPwi();
    notify(s);
    // The run is cut, but not where the start temperature says: the user hears why.
    if (!note.isEmpty() && s.Dialogs)
        s.Dialogs->msgBox(L.lblTavoFileName[0] + u'\n' + note, dlg::Buttons::Ok,
                          dlg::Icon::Exclamation, QStringLiteral("Alarm Message"));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reference Tavo set

bool BuildRefTavoSet(AppState& s) {
    auto& L = s.Tavo.Labels;
    // The Ref Tavo set is cut to the Ref PCB window; without a Ref PCB there is none.
    if (L.lblTavoFileName[0].isEmpty())
        return missing(s, QStringLiteral("Ref PCB Profile is not Loaded !"),
                       QStringLiteral("Alarm Message"), 1, 4);
    const QString tb0 = L.lblTimeBeforePT, ta0 = L.lblTimeAfterPT;
    L.sscmdConvCurTargetGraphEnabled = true;
    for (auto* a : {&L.lblMaxTempT, &L.lblMaxSecT})
        for (auto& t : *a)
            t.clear();
    ClearVerdicts(s, Verdicts::OfTheJudgement);

    const Timebase tb(s);
    const TavoLayout lay = TavoChannelLayout(s.Options.TavoModel, s.TavoChannelCount);
    if (lay.known)
        s.DataChannelMask = lay.mask;
    const int tch = lay.tempChannels;
    const int pcbCh = std::clamp<int>(s.PcbTempChannelCount, 0, 8);

    // The maxima as the drawing found them, before the peak-time search replaces the times.
    for (int i = 0; i < std::clamp<int>(s.TavoChannelCount, 0, 8); ++i) {
        const int c = i + 1;
        if (!maskOn(s.DataChannelMask, c) || !shown(s, 1, c) || greyed(s, i))
            continue;
        L.lblMaxTempT[size_t(i)] =
            formatMax(s.Graph.ChannelMaxTemp[c], c <= tch ? 10 : VibrationUnitsPerG, "##0.0");
        L.lblMaxSecT[size_t(i)] = num::format(s.Graph.ChannelMaxTime[c], QStringLiteral("####0.0"));
    }

    const double tbRef = s.Tavo.RefPcbTimeBeforePt, taRef = s.Tavo.RefPcbTimeAfterPt;
    std::array<int, 2> vibration{};
    if (lay.vibration)
        vibration = {lay.xvChannel, lay.zvChannel};
    StepSource in = takeSource(s, tb, tch, false, pcbCh, vibration);
    findPeak(s, in, L.lblAvePTTime);
    if (num::Val(in.peak) == 0 || tb.dt <= 0)
        return refuse(s, 1, 4, tb0, ta0, noPeak());
    const CutWindow w = tavoStepWindow(in, in.peak, tbRef, taRef);
    if (!w.usable())
        return refuse(s, 1, 4, tb0, ta0, windowProblem(w));

    // Every test that can refuse the step has been passed: the sets are cut in place.
    cutRefTavo(s, in, w, tbRef, taRef);
    keepSource(s, 1, std::move(in), w);
    if (const auto name = FileNamePart(caption(s)))
        L.lblTavoFileName[1] = *name;
    s.Tavo.TavoMode = false;
    UnnameSteps(s, 2, 4);
    ClearTavoJudgeLabels(s);
    notify(s);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Current Tavo set

bool BuildCurTavoSet(AppState& s) {
    auto& L = s.Tavo.Labels;
    // The references are re-cut from what the Ref Tavo step kept: both steps must be done.
    if (L.lblTavoFileName[0].isEmpty() || L.lblTavoFileName[1].isEmpty())
        return missing(s, QStringLiteral("Ref PCB or Ref Tavo File is not Loaded !"),
                       QStringLiteral("Alarm"), 2, 2);
    const QString tb0 = L.lblTimeBeforePT, ta0 = L.lblTimeAfterPT;
    for (auto* a : {&L.lblMaxTempTarg, &L.lblMaxSecTarg})
        for (auto& t : *a)
            t.clear();
    ClearVerdicts(s, Verdicts::OfTheJudgement);

    const Timebase tb(s);
    const TavoLayout lay = TavoChannelLayout(s.Options.TavoModel, s.TavoChannelCount);
    if (lay.known)
        s.DataChannelMask = lay.mask;
    const int tch = lay.tempChannels;
    const int nt = lay.channels;
    const int pcbCh = std::clamp<int>(s.PcbTempChannelCount, 0, 8);

    // The maxima of the run on their lines: X-v and Z-v in g.
    for (int c = 1; c <= nt; ++c) {
        const bool temp = !IsVibrationChannel(s.Options.TavoModel, nt, c);
        const int j = VibrationLineOf(s.Options.TavoModel, nt, c) - 1;
        if (!maskOn(s.DataChannelMask, c) || !shown(s, 1, j + 1) || greyed(s, j))
            continue;
        L.lblMaxTempTarg[size_t(j)] =
            temp ? formatMax(s.Graph.ChannelMaxTemp[c], 10, "##0.0")
                 : formatMax(s.Graph.ChannelMaxTemp[c], VibrationUnitsPerG, "##0.00");
        L.lblMaxSecTarg[size_t(j)] =
            num::format(s.Graph.ChannelMaxTime[c], QStringLiteral("####0.0"));
    }

    // Every current set starts from the reference window of the Ref Tavo step, so building it
    // again never moves the references further.
    const double tbRef = s.Tavo.RefTavoTimeBeforePt, taRef = s.Tavo.RefTavoTimeAfterPt;
    std::array<int, 2> vibration{};
    if (lay.vibration)
        vibration = {lay.xvChannel, lay.zvChannel};
    StepSource in = takeSource(s, tb, tch, false, pcbCh, vibration);
    findPeak(s, in, L.lblTargAvePTTime);
    if (num::Val(in.peak) == 0 || tb.dt <= 0)
        return refuse(s, 2, 2, tb0, ta0, noPeak());
    const CutWindow w = tavoStepWindow(in, in.peak, tbRef, taRef);
    if (const QString why = windowRefusal(in, in.peak, w, true); !why.isEmpty())
        return refuse(s, 2, 2, tb0, ta0, why);

    // Every test that can refuse the step has been passed: the sets are cut in place.
    cutCurTavo(s, in, w, tbRef, taRef);
    keepSource(s, 2, std::move(in), w);
    if (const auto name = FileNamePart(caption(s)))
        L.lblTavoFileName[2] = *name;
    notify(s);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Judgement

namespace {

struct Judge {
    AppState& s;
    double dtSet;
    int len;

    void markZone(long long sample) {
        const auto& o = s.Options;
        if (o.LineLength == 0)
            return;
        const double p = num::roundHalfEven(double(sample) * dtSet * o.LineSpeed / 6);
        double sum = 0;
        const int zones = std::clamp(o.ZoneCountMinus1 + 1, 0, 24);
        for (int z = 1; z <= zones; ++z) {
            sum += o.ZoneLength[z];
            if (p < sum) {
                s.Tavo.ZoneNgFlags[z] = true;
                return;
            }
        }
    }

    // Envelope of a band over channels 1..tch, by sample: the highest High value (below 3500
    // when capped) and the lowest Low value above 0. Every channel is judged against it, so it
    // is worked out once per judgement.
    struct Envelope {
        std::vector<int> top, bottom;
    };
    Envelope envelope(const ProfileSet& high, const ProfileSet& low, int tch, bool capped) const {
        Envelope e;
        e.top.assign(size_t(len) + 2, 0);
        e.bottom.assign(size_t(len) + 2, SampleNone);
        for (int j = 1; j <= len + 1; ++j) {
            int top = 0, bottom = SampleNone;
            for (int c = 1; c <= tch; ++c) {
                const int h = SampleAt(high[c], j);
                if ((!capped || h < SampleInvalidMin) && h > top)
                    top = h;
                const int l = SampleAt(low[c], j);
                if (l > 0 && l < bottom)
                    bottom = l;
            }
            e.top[size_t(j)] = top;
            e.bottom[size_t(j)] = bottom;
        }
        return e;
    }

    // Walks one temperature channel against the band read one sample ahead; true when it judged
    // at least its first sample.
    bool temperature(int c, const ProfileSet& cur, const ProfileSet& ref, const Envelope& band,
                     bool ngAllowed, QString& label) {
        long long j = 1;
        for (; j <= len; ++j) {
            const int v = SampleAt(cur[c], j), r = SampleAt(ref[c], j);
            if (v == 0 || v == SampleNone || r == 0 || r == SampleNone)
                break;
            const int top = band.top[size_t(j) + 1];
            const int bottom = band.bottom[size_t(j) + 1];
            if (bottom != SampleNone && top != 0 && (v < bottom || v > top) && ngAllowed) {
                label = QStringLiteral("NG");
                markZone(j);
            }
        }
        return j > 1;
    }

    // Walks one vibration channel against its limit, inclusive. The limit is on its own scale of
    // 1000 raw units, the one stored limits have always had, not in g as the maxima beside it.
    bool vibration(const ChannelRecord& ch, float limit, bool marksZones, QString& label) {
        long long j = 1;
        for (; j <= len; ++j) {
            const int v = SampleAt(ch, j);
            if (v == SampleNone)
                break;
            if (VibrationReachesLimit(v, limit)) {
                label = QStringLiteral("NG");
                if (marksZones)
                    markZone(j);
            }
        }
        return j > 1;
    }
};

// "NG" at the first NG of the labels, "OK" when at least one was judged, else nothing.
QString verdictOf(const TavoLabels& L, std::initializer_list<int> indexes, int first, int last) {
    bool judged = false;
    std::vector<int> all(indexes);
    for (int i = first; i <= last; ++i)
        all.push_back(i);
    for (int i : all) {
        if (L.lblTavoOKNG[size_t(i)] == u"NG")
            return QStringLiteral("NG");
        judged = judged || L.lblTavoOKNG[size_t(i)] == u"OK";
    }
    return judged ? QStringLiteral("OK") : QString();
}

// Draws the ticked sets of one graph (a band as its High and Low slots); the first ticked set in
// the order given becomes the active one.
void showSets(AppState& s, std::pair<bool, int> first, std::pair<bool, int> second, bool band,
              int highSlot) {
    QString mask(9, u'0');
    s.ActiveSlot = 0;
    for (auto [on, slot] : {first, second, std::pair{band, highSlot}}) {
        if (!on)
            continue;
        mask[slot - 1] = u'1';
        if (slot == highSlot)
            mask[slot] = u'1';
        if (s.ActiveSlot == 0)
            s.ActiveSlot = int16_t(slot - 1);
    }
    s.ShownSlotMask = mask;
}

} // namespace

void JudgeTavoProfile(AppState& s, const JudgeChecks& k) {
    auto& L = s.Tavo.Labels;
    ClearVerdicts(s, Verdicts::OfTheJudgement);
    // Judged against the Tavo options shown, whatever the sets and bands were cut and built
    // with.
    SetsFollowTavoOptions(s);
    BandsFollowTolerances(s);

    Judge j{s, s.sampleInterval(s.Options.SampleTimeIdx),
            std::clamp(s.sampleCount(s.Options.SampleCountIdx), 0, SamplesPerChannel)};
    const auto& o = s.Options;
    const auto& st = s.Store;
    // A limit not set (a fresh installation's 0) judges nothing: the panel says so instead.
    const BandTolerances tol = tolerances(L);
    const bool bandSet = TavoBandSet(tol.before, tol.around, tol.after);

    if ((k.chkRefGraph || k.chkTargetGraph || k.chkTolGraph) && !L.lblTavoFileName[1].isEmpty() &&
        !L.lblTavoFileName[2].isEmpty()) {
        const TavoLayout lay = TavoChannelLayout(o.TavoModel, s.TavoChannelCount);
        s.DataModel = o.TavoModel;
        if (lay.known)
            s.DataChannelMask = lay.mask;
        const int n = lay.channels, tch = lay.tempChannels;
        const Judge::Envelope band = j.envelope(st[SlotRefTavoHigh], st[SlotRefTavoLow], tch, true);
        for (int c = 1; c <= n; ++c) {
            const int idx = verdictIndex(c, tch, n);
            QString& label = L.lblTavoOKNG[size_t(idx)];
            bool judged;
            if (c <= tch) {
                if (!bandSet)
                    continue;
                judged = j.temperature(c, st[SlotCurTavo], st[SlotRefTavo], band,
                                       maskOn(s.DataChannelMask, c) && shown(s, 2, c), label);
            } else {
                const float limit = c == n - 1 ? o.XvLimit : o.ZvLimit;
                if (!VibrationLimitSet(limit))
                    continue;
                judged = j.vibration(st.at(SlotCurTavo, c), limit, true, label);
            }
            if (judged && label.isEmpty() && maskOn(s.DataChannelMask, c) && shown(s, 2, idx + 1) &&
                !greyed(s, idx))
                label = QStringLiteral("OK");
        }
        L.lblTavoTotalOKNG = L.lblGraphOKNG = verdictOf(L, {}, 0, tch - 1);
        if (lay.vibration)
            L.lblTavoVibOKNG = L.lblVibGraphOKNG = verdictOf(L, {8, 9}, 1, 0);
        showSets(s, {k.chkTargetGraph, SlotCurTavo}, {k.chkRefGraph, SlotRefTavo}, k.chkTolGraph,
                 SlotRefTavoHigh);
    }

    if ((k.chkRefPCB || k.chkTargetPCB || k.chkTolPCB) && !L.lblTavoFileName[0].isEmpty() &&
        (!L.lblTavoFileName[3].isEmpty() || !L.lblTavoFileName[4].isEmpty())) {
        s.DataModel = o.PcbModel;
        s.Tavo.PcbRole = true;
        s.DataChannelMask = DeviceModelMask(o.PcbModel);
        const int tch = std::clamp<int>(s.PcbTempChannelCount, 0, 8);
        const QString optMask = o.ChannelMask.text();
        const Judge::Envelope band = j.envelope(st[SlotRefPcbHigh], st[SlotRefPcbLow], tch, false);
        for (int c = 1; c <= tch && bandSet; ++c) {
            QString& label = L.lblTavoOKNG[size_t(c - 1)];
            QString ng;
            const bool judged = j.temperature(c, st[SlotCurPcb], st[SlotRefPcb], band,
                                              maskOn(optMask, c) && shown(s, 7, c), ng);
            if (!ng.isEmpty())
                label = ng;
            if (judged && label.isEmpty() && maskOn(optMask, c) && shown(s, 7, c) &&
                !greyed(s, c - 1))
                label = QStringLiteral("OK");
        }
        // The board's vibration is that of the fixture run: X-v and Z-v of the Cur Tavo set at
        // the fixture's own vibration channels.
        const bool boardVibration = HasVibration(o.PcbModel);
        const TavoLayout fixture = TavoChannelLayout(o.TavoModel, s.TavoChannelCount);
        if (boardVibration && fixture.vibration) {
            for (auto [c, idx, limit] : {std::tuple{fixture.xvChannel, 8, o.XvLimit},
                                         std::tuple{fixture.zvChannel, 9, o.ZvLimit}}) {
                if (!VibrationLimitSet(limit))
                    continue;
                QString& label = L.lblTavoOKNG[size_t(idx)];
                QString ng;
                const bool judged = j.vibration(st.at(SlotCurTavo, c), limit, false, ng);
                if (!ng.isEmpty())
                    label = ng;
                if (judged && label.isEmpty())
                    label = QStringLiteral("OK");
            }
        }
        L.lblTavoTotalOKNG = L.lblGraphOKNG = verdictOf(L, {}, 0, tch - 1);
        if (boardVibration)
            L.lblTavoVibOKNG = L.lblVibGraphOKNG = verdictOf(L, {8, 9}, 1, 0);
        showSets(s, {k.chkRefPCB, SlotRefPcb}, {k.chkTargetPCB, SlotCurPcb}, k.chkTolPCB,
                 SlotRefPcbHigh);
    }

    s.GraphInitDone = true;
    s.Graph.ZoomInMode = false;
    s.Graph.ZoomOutMode = false;
    notify(s);
    if (s.Tavo.Hooks.redrawJudged)
        s.Tavo.Hooks.redrawJudged();
    s.Tavo.DisplayAllMode = true;
}

// ---------------------------------------------------------------------------------------------
// Prediction

bool ConvertCurTavoToPcb(AppState& s) {
    auto& L = s.Tavo.Labels;
    if (L.lblTavoFileName[2].isEmpty() || L.lblTavoFileName[1].isEmpty() ||
        L.lblTavoFileName[0].isEmpty()) {
        if (s.Dialogs)
            s.Dialogs->msgBox(
                QStringLiteral("Ref Tavo or Ref PCB or Cur Tavo Profile is not Loaded !"),
                dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("Alarm Message"));
        s.SlotFileName[SlotCurPcb].clear();
        return false;
    }
    // The Cur PCB profile is predicted afresh: what was judged and measured of the one before
    // goes.
    ForgetJudgedResults(s);
    const auto& o = s.Options;
    const Timebase tb(s);
    const double dt = tb.dt;
    const double TB = num::Val(L.lblTimeBeforePT), TA = num::Val(L.lblTimeAfterPT);
    const int len = tb.n;
    const int pcbCh = std::clamp<int>(s.PcbChannelCount, 0, 8);
    const int pcbTemp = std::clamp<int>(s.PcbTempChannelCount, 0, 8);
    const TavoLayout lay = TavoChannelLayout(o.TavoModel, s.TavoChannelCount);
    std::vector<int> taken;
    for (int c = 1; c <= lay.tempChannels; ++c)
        if (maskOn(lay.mask, c))
            taken.push_back(c);

    // Worked out in scratch copies of slots 7 and 1, which take the prediction once it is saved
    // (or has no name to be saved under): a prediction that is not saved leaves both as they
    // were, so the window shows and names what they hold.
    auto curSet = std::make_unique<ProfileSet>(s.Store[SlotCurPcb]);
    ProfileSet& cur = *curSet;
    for (int c = 1; c <= pcbCh; ++c)
        std::fill(cur[c].Samples.begin(), cur[c].Samples.begin() + len, SampleNone);

    const ProfileSet& curTavo = s.Store[SlotCurTavo];
    const ProfileSet& refTavo = s.Store[SlotRefTavo];
    const ProfileSet& refPcb = s.Store[SlotRefPcb];
    const double span = dt > 0 ? (TB + TA) / dt : 0;
    const long long lastPredicted =
        std::min<long long>((long long)std::floor(span - 1), SamplesPerChannel);
    // Sample j of a channel at index j - 1; j runs within the record.
    auto at = [](const ChannelRecord& r, long long j) { return r.Samples.begin()[j - 1]; };
    for (long long j = 1; j <= lastPredicted; ++j) {
        long long sc = 0, nc = 0, sr = 0, nr = 0;
        for (int kch : taken) {
            const int v = at(curTavo[kch], j), r = at(refTavo[kch], j);
            if (v != 0 && v < SampleInvalidMin) {
                sc += v;
                ++nc;
            }
            if (r != 0 && r < SampleInvalidMin) {
                sr += r;
                ++nr;
            }
        }
        // Between the window's first 30 s and the peak the board follows the fixture's ratio
        // fully; elsewhere only a quarter of the change carries over.
        const bool plain = 30 / dt < double(j) && double(j) <= TB / dt;
        for (int c = 1; c <= pcbTemp; ++c) {
            const long long R = at(refPcb[c], j);
            int16_t out = 0;
            if (R != 0 && R != SampleNone) {
                const long long num = plain ? nr * sc * R : (nr * sc + 3 * nc * sr) * R;
                const long long den = plain ? nc * sr : 4 * nc * sr;
                if (num != 0 && den != 0) {
                    // A whole number of at most 3000; only its lower end is held to 16 bits.
                    const double q = num::roundHalfEven(double(num) / double(den));
                    out = q >= 3000 ? int16_t(3000) : q <= -32768 ? int16_t(-32768) : int16_t(q);
                }
            }
            cur[c].Samples.begin()[j - 1] = out;
        }
    }
    if (HasVibration(o.PcbModel) && lay.vibration && pcbTemp + 2 <= 8) {
        const long long lastVib =
            std::min<long long>((long long)std::floor(span), SamplesPerChannel);
        for (auto [to, from] :
             {std::pair{pcbTemp + 1, lay.xvChannel}, std::pair{pcbTemp + 2, lay.zvChannel}})
            for (long long j = 1; j <= lastVib; ++j)
                cur[to].Samples[j] = curTavo[from].Samples[j];
    }

    const QString tag = KindTag(PickerRole::CurPcb, o.PcbModel);
    const QDateTime now = s.clock.now();
    const QString namedBefore = L.lblTavoFileName[3], slot7Before = s.SlotFileName[SlotCurPcb];
    if (!tag.isEmpty())
        L.lblTavoFileName[3] = ProductModelOf(L.lblTavoFileName[0]) + tag +
                               now.date().toString(QStringLiteral("yyMMdd")) + u'_' +
                               now.time().toString(QStringLiteral("HHmm")) + QStringLiteral(".qpx");
    s.SlotFileName[SlotCurPcb] = L.lblTavoFileName[3];

    auto mainSet = std::make_unique<ProfileSet>(s.Store[SlotMain]);
    ProfileSet& p1 = *mainSet;
    for (int c = 1; c <= pcbCh; ++c)
        std::copy(cur[c].Samples.begin(), cur[c].Samples.begin() + len, p1[c].Samples.begin());
    auto takePrediction = [&] {
        s.Store[SlotCurPcb] = cur;
        s.Store[SlotMain] = p1;
        // Slot 1 holds the prediction now: it names the file written below, or none, never the
        // Cur Tavo file it was loaded from (a File Save would write the prediction over that
        // run).
        s.SlotFileName[SlotMain].clear();
    };
    auto notSaved = [&](const QString& text, dlg::Icon icon) {
        L.lblTavoFileName[3] = namedBefore;
        s.SlotFileName[SlotCurPcb] = slot7Before;
        notify(s);
        if (s.Dialogs)
            s.Dialogs->msgBox(text, dlg::Buttons::Ok, icon, QStringLiteral("File Save"));
        return false;
    };

    if (s.SlotFileName[SlotCurPcb].isEmpty()) {
        takePrediction();
        L.lblTavoFileName[3].clear();
        notify(s);
        if (s.Dialogs)
            s.Dialogs->msgBox(QStringLiteral("No loaded data files !"), dlg::Buttons::Ok,
                              dlg::Icon::Exclamation, QStringLiteral("File Save"));
        return false;
    }

    // Written where step 4's caption names it and the workbook export looks for files in use:
    // the stored folder whole, though its name hold two blanks in a row.
    const QString path =
        files::join(datafolder::NamedFilesFolder(s.Options.DataDir.text(), s.ProgramDir),
                    s.SlotFileName[SlotCurPcb]);
    // The name carries the minute only: a second prediction within it (a second current Tavo
    // run judged right after the first) meets the first one's file, which is replaced only when
    // the user says so. The same prediction made again finds its own file as it would write it:
    // that is no other run, and there is nothing to write.
    if (!DataFileHoldsExactly(path, p1, pcbCh)) {
        if (s.Dialogs && !MayReplaceRunFile(*s.Dialogs, path))
            return notSaved(QStringLiteral("The predicted profile is not saved: ") + path +
                                QStringLiteral(" keeps the run it holds."),
                            dlg::Icon::Exclamation);
        const DataFileResult w = WriteProfileDataFile(path, p1, pcbCh);
        if (!w.ok)
            return notSaved(files::writeFailureText(path, w.error), dlg::Icon::Critical);
    }
    takePrediction();
    s.SlotFileName[SlotMain] = path;
    s.SlotFileRecords = int16_t(pcbCh);
    NoteSlot1FileRun(s);

    if (s.Tavo.TavoMode) {
        const QDateTime again = s.clock.now();
        const QString textTag = tag.isEmpty()
                                    ? QString()
                                    : tag + again.date().toString(QStringLiteral("yyMMdd")) + u'_' +
                                          again.time().toString(QStringLiteral("HHmmss"));
        const QString name = s.SlotFileName[SlotCurPcb];
        const qsizetype us = name.indexOf(u'_');
        const QString base = us < 0 ? name : name.left(us);
        const bool tavoView = s.Tavo.Hooks.tavoViewSelected && s.Tavo.Hooks.tavoViewSelected();
        const QString textName = (tavoView ? base + textTag : base) + QStringLiteral(".txt");
        const int rows = int(std::clamp<double>(num::roundHalfEven(span), 0, SamplesPerChannel));
        // The two text exports are reported when they fail, as the data file is.
        auto report = [&s](bool written, const QString& file, const QString& reason) {
            if (!written && s.Dialogs)
                s.Dialogs->msgBox(files::writeFailureText(file, reason), dlg::Buttons::Ok,
                                  dlg::Icon::Exclamation, QStringLiteral("File Save"));
        };
        QString reason, written;
        report(live_reports::WriteSampleTableFile(
                   s.FixedFolderRoot, textName, p1,
                   live_reports::SampleTableLayoutForPcb(o.PcbModel, pcbCh), rows, &reason,
                   &written),
               written.isEmpty() ? textName : written, reason);
        const ChannelRecord& h = p1[1];
        live_reports::TestResultsInput in;
        in.pcbModel = o.PcbModel;
        in.pcbChannelCount = pcbCh;
        in.sampleInterval = s.sampleInterval(h.SampleTimeIdx);
        in.totalSamples = s.sampleCount(h.SampleCountIdx);
        in.lastSample = rows;
        in.checkedAt = again;
        written.clear();
        report(live_reports::WriteTestResultsFile(s.FixedFolderRoot, textName, p1, in, &reason,
                                                  &written),
               written.isEmpty() ? textName : written, reason);
    }
    notify(s);
    return true;
}

} // namespace tavo
