#include "analysis/pwi_analysis.h"

#include "analysis/profile_stats.h"
#include "model/analysis_state.h"
#include "model/options_record.h"
#include "model/spec_record.h"
#include "platform/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace analysis {

std::optional<double> PwiOfTime(double x, int low, int high) {
    const double mid = (low + high) / 2.0;
    const double half = high - mid;
    if (half == 0)
        return std::nullopt;
    const double pwi = (x - mid) * 100.0 / half;
    return std::isfinite(pwi) ? std::optional<double>(pwi) : std::nullopt;
}

std::optional<double> PwiOfPeak(double x, int low, int high) {
    const float mid = static_cast<float>((low + high) / 2.0);
    const double half = high - double(mid);
    if (half == 0)
        return std::nullopt;
    const double pwi = (x - double(mid)) * 100.0 / half;
    return std::isfinite(pwi) ? std::optional<double>(pwi) : std::nullopt;
}

std::optional<float> PwiOfSlope(float x, float low, float high) {
    const float mid = (low + high) / 2.0f;
    const float half = high - mid;
    if (half == 0.0f)
        return std::nullopt;
    const float pwi = (x - mid) * 100.0f / half;
    return std::isfinite(pwi) ? std::optional<float>(pwi) : std::nullopt;
}

bool PwiChannelAnalysed(const AnalysisInputs& in, int ch, const LegendGreyed& greyed) {
    if (ch < 1 || ch > 8 || !in.options)
        return false;
    if (in.channelMask.size() < ch || in.channelMask[ch - 1] != u'1')
        return false;
    const double dt = in.sampleInterval;
    if (in.channelMaxTime[ch] + in.startSampleOffset * dt == 0)
        return false;
    if (in.options->CurveShow(1, ch) == 0)
        return false;
    return !greyed[ch - 1];
}

namespace {

constexpr double ShowablePwi = 32767;

// Judges cells of one item and keeps its spread, largest PWI and verdict colour.
class ItemJudge {
  public:
    ItemJudge(PwiItemResult& out, int item, int maxPwiLimit, PwiGrid& grid)
        : out_(out), item_(item), limit_(maxPwiLimit), grid_(grid) {}

    void blank(int ch) {
        out_.cells[ch - 1].value = LabelUpdate::set(QString());
        out_.cells[ch - 1].pwi = LabelUpdate::set(QString());
    }

    // x: the value; pwi: its figure, empty when the range has no width.
    void judge(int ch, double x, const QString& valuePattern, std::optional<double> pwi) {
        PwiCell& cell = out_.cells[ch - 1];
        cell.judged = true;
        cell.value = LabelUpdate::set(num::format(x, valuePattern));
        const double shown = num::Val(cell.value.text);
        largest_ = any_ ? std::max(largest_, shown) : shown;
        smallest_ = any_ ? std::min(smallest_, shown) : shown;
        any_ = true;
        if (!pwi) {
            cell.pwi = LabelUpdate::set(QString());
            return;
        }
        cell.pwi = LabelUpdate::set(num::format(*pwi, QStringLiteral("##0")));
        // Judged in floating point: limits a hair apart make figures far beyond any integer.
        const double p = std::fabs(num::Val(cell.pwi.text));
        if (p > ShowablePwi) {
            // Beyond the 16-bit figure the grid and the stored results keep: the cell is blank
            // and the run can never pass as OK.
            cell.pwi = LabelUpdate::set(QString());
            cell.pwiRed = true;
            grid_.unshowable = true;
            return;
        }
        cell.pwiRed = p > limit_;
        if (p > grid_.maxPwi) {
            grid_.maxPwi = p;
            grid_.maxItem = item_;
            grid_.maxChannel = ch;
        }
    }

    // The spread of the shown values; blank when no channel was analysed.
    void close(const QString& spreadPattern) {
        out_.spread =
            LabelUpdate::set(any_ ? num::format(largest_ - smallest_, spreadPattern) : QString());
    }

  private:
    PwiItemResult& out_;
    int item_;
    int limit_;
    PwiGrid& grid_;
    bool any_ = false;
    double largest_ = 0;
    double smallest_ = 0;
};

} // namespace

PwiGrid ComputePwiGrid(const AnalysisInputs& in, const LegendGreyed& greyed, AnalysisState& a) {
    PwiGrid grid;
    a.ShownMaxPwiItem = 0;
    a.ShownMaxPwiChannel = 0;

    const SpecRecord* spec = in.spec;
    const double dt = in.sampleInterval;
    const int channels = std::clamp<int>(in.tempChannelCount, 0, 8);
    const int n = std::clamp<int>(in.sampleCount, 0, SamplesPerChannel);
    const bool usable = spec && in.profile && in.options && dt > 0;
    const int limit = spec ? spec->MaxPwi : 0;

    auto analysed = [&](int ch) { return usable && PwiChannelAnalysed(in, ch, greyed); };
    // The peak position of the PWI statistics: the offset is added to the stored peak time in
    // double precision, the sum is not held in single precision (the "Temp Zone" view does).
    auto peakOf = [&](int ch) {
        return (double(in.channelMaxTime[ch]) + in.startSampleOffset * dt) / dt;
    };
    auto samples = [&](int ch) -> const Samples& { return (*in.profile)[ch].Samples; };
    const QString timePattern = QStringLiteral("####0.0");

    // Each analysed channel is measured in one go: the windows the specification selects and,
    // over its slope window, the steepest rise and fall. A slope window without width (only a
    // damaged record holds one) measures no slope and gives no PWI.
    const double window = spec ? SlopeWindowSeconds(spec->DeltaTIdx) : 0.0;
    std::array<ChannelMeasures, 9> measured{};
    for (int ch = 1; ch <= channels; ++ch) {
        if (!analysed(ch))
            continue;
        ChannelRequest r;
        r.n = n;
        r.peak = peakOf(ch);
        // The paste's own windows, as the PWI panel shows them: limits typed into the Temp Zone
        // view are that view's.
        for (int k = 1; k <= 5; ++k) {
            r.window[size_t(k)] = spec->WindowSelect[k] != 0;
            r.low[size_t(k)] = spec->TempRangeLow[k];
            r.high[size_t(k)] = spec->TempRangeHigh[k];
        }
        r.rise = r.fall = true;
        r.slopeWindow = window;
        r.dt = dt;
        measured[size_t(ch)] = MeasureChannel(samples(ch), r);
    }

    // Windows T1..T5, each only when the specification selects it.
    for (int k = 1; k <= 5; ++k) {
        if (!spec || spec->WindowSelect[k] == 0)
            continue;
        ItemJudge judge(grid.items[k - 1], k, limit, grid);
        for (int ch = 1; ch <= channels; ++ch) {
            if (!analysed(ch)) {
                judge.blank(ch);
                continue;
            }
            const WindowScan& w = measured[size_t(ch)].window[size_t(k)];
            a.TempWindowCount[k][ch] = w.Count;
            a.TempWindowEntry[k][ch] = w.Entry;
            a.TempWindowExit[k][ch] = w.Exit;
            const double x = w.Count * dt;
            judge.judge(ch, x, timePattern,
                        PwiOfTime(x, spec->TimeLengthLow[k], spec->TimeLengthHigh[k]));
        }
        judge.close(QStringLiteral("###0.0"));
    }

    // The peak, as the full graph draw found it.
    {
        ItemJudge judge(grid.items[PwiItemPeak - 1], PwiItemPeak, limit, grid);
        for (int ch = 1; ch <= channels; ++ch) {
            if (!analysed(ch)) {
                judge.blank(ch);
                continue;
            }
            const double x = in.channelMaxTemp[ch] / 10.0;
            judge.judge(ch, x, QStringLiteral("##0.0"),
                        PwiOfPeak(x, spec->TempRangeLow[6], spec->TempRangeHigh[6]));
        }
        judge.close(QStringLiteral("###0.0"));
    }

    // The steepest rise and fall over the slope window.
    for (int item : {int(PwiItemMaxRise), int(PwiItemMaxFall)}) {
        const bool rise = item == PwiItemMaxRise;
        ItemJudge judge(grid.items[item - 1], item, limit, grid);
        for (int ch = 1; ch <= channels; ++ch) {
            (rise ? a.MaxRiseSlope : a.MaxFallSlope)[ch] = 0;
            if (!analysed(ch)) {
                judge.blank(ch);
                continue;
            }
            const ChannelMeasures& m = measured[size_t(ch)];
            const float x = rise ? m.maxRise : m.maxFall;
            if (const auto end = rise ? m.riseEnd : m.fallEnd)
                a.ScratchSampleIndex = *end;
            (rise ? a.MaxRiseSlope : a.MaxFallSlope)[ch] = x;
            std::optional<double> pwi;
            if (window > 0) {
                const auto f = rise ? PwiOfSlope(x, spec->MaxRisingLow, spec->MaxRisingHigh)
                                    : PwiOfSlope(x, spec->MaxFallingLow, spec->MaxFallingHigh);
                if (f)
                    pwi = double(*f);
            }
            judge.judge(ch, x, QStringLiteral("#0.00"), pwi);
        }
        judge.close(QStringLiteral("##0.00"));
    }

    grid.maxPwiText = num::format(grid.maxPwi, QStringLiteral("##0"));
    grid.ng = grid.maxPwi > limit || grid.unshowable;
    a.ShownMaxPwiItem = int16_t(grid.maxItem);
    a.ShownMaxPwiChannel = int16_t(grid.maxChannel);
    return grid;
}

std::array<QString, 8> StoredPwiSpreads(const PwiResultRecord& r, int rows) {
    std::array<QString, 8> out;
    if (!r.Stored)
        return out;
    if (rows >= r.Channels)
        return r.Spread;
    for (int item = 1; item <= 8; ++item) {
        // As the rows show their values, and as the analysis spreads what its rows show.
        const QString shownPattern = item <= 6 ? QStringLiteral("#0.0") : QStringLiteral("#0.00");
        bool any = false;
        double largest = 0, smallest = 0;
        for (int c = 1; c <= std::min(rows, 8); ++c) {
            if (r.ValueBlank.at(size_t(c - 1)).at(size_t(item - 1)))
                continue; // a channel not analysed has no value to spread
            const float value = r.ItemValue.at(size_t(c - 1)).at(size_t(item - 1));
            const double v = num::Val(num::format(value, shownPattern));
            largest = any ? std::max(largest, v) : v;
            smallest = any ? std::min(smallest, v) : v;
            any = true;
        }
        if (any)
            out[size_t(item - 1)] = num::format(
                largest - smallest, item <= 6 ? QStringLiteral("###0.0") : QStringLiteral("##0.00"));
    }
    return out;
}

StoredVerdict StoredPwiVerdict(const PwiResultRecord& r, int rows) {
    if (rows >= r.Channels)
        return {r.MaxPwi, r.PwiNg == -1, r.MaxPwiItem, r.MaxPwiChannel};
    StoredVerdict v;
    const int shown = std::clamp(rows, 0, 8);
    // A blank cell was stored as 0, which is never the largest: the largest starts at 0 and only
    // a greater figure takes its place, as in the analysis.
    for (int item = 1; item <= 8; ++item)
        for (int c = 1; c <= shown; ++c) {
            const int p =
                std::min(std::abs(int(r.ItemPwi.at(size_t(c - 1)).at(size_t(item - 1)))), 32767);
            if (p > v.maxPwi) {
                v.maxPwi = int16_t(p);
                v.maxItem = int16_t(item);
                v.maxChannel = int16_t(c);
            }
        }
    for (int c = 1; c <= shown; ++c)
        v.ng = v.ng || r.RowNg.at(size_t(c - 1));
    return v;
}

} // namespace analysis
