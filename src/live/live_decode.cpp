/*
 * Turns the checker's live poll replies into stored readings and pen positions. A temperature
 * reading gets its reply letter's table correction, then the letter's shift, with open channels
 * refused by LiveTemperature. A vibration reading is scaled by VibrationScaling instead. The
 * channel plan decides which channels are vibration channels and which lines they use. The pen
 * helpers place each value on the live frame, and LivePenAt cuts values at the plot's edges.
 */
#include "live/live_decode.h"

#include "graph/curve_mapping.h"
#include "graph/graph_geometry.h"
#include "model/device_models.h"
#include "platform/numeric.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace live {

namespace {

// One band: a reading below `below` that no earlier band caught gets `delta` added.
struct Band {
    int below;
    int delta;
};

// The checker's thermocouple linearity, by the range of the raw reading (tenths of a degree).
constexpr std::array<Band, 20> kTableA{
    {{550, 4},   {650, 2},   {750, 0},   {900, -2},   {1100, -5},  {1500, -7}, {1700, -5},
     {1850, -1}, {1950, 0},  {2100, 3},  {2300, 6},   {2700, 8},   {2900, 6},  {3050, 4},
     {3150, 0},  {3300, -1}, {3500, -6}, {3700, -11}, {3900, -17}, {4000, -24}}};

constexpr std::array<Band, 27> kTableB{
    {{100, -6},   {230, -2},   {320, -2},   {500, 0},    {700, -2},   {900, -6},  {1100, -10},
     {1300, -10}, {1500, -10}, {1700, -8},  {1900, -4},  {2100, 2},   {2300, 6},  {2500, 8},
     {2700, 8},   {2900, 8},   {3100, 4},   {3300, 2},   {3500, -2},  {3700, -8}, {3900, -14},
     {4100, -20}, {4300, -28}, {4500, -36}, {4700, -44}, {4900, -52}, {5000, -60}}};

// Scans the bands in order, so their bounds must rise. For table A with v = 1000, the first bound
// above it is 1100, giving 995. A reading past the last bound returns `past`.
template <size_t N> int16_t corrected(const std::array<Band, N>& table, int16_t v, int16_t past) {
    for (const Band& b : table)
        if (v < b.below)
            return int16_t(v + b.delta);
    return past;
}

} // namespace

int16_t StandardCorrection(int16_t v) {
    return corrected(kTableA, v, 0);
}

int16_t AlternateCorrection(int16_t v) {
    return corrected(kTableB, v, 4999);
}

int16_t ReferenceClampCompensation(int16_t v, int16_t reference) {
    // A reference of 1400 gives 1400 − 1430 = −30, which is clamped to −20.
    return int16_t(v + std::clamp(reference - 1430, -20, 20));
}

std::optional<int16_t> LiveTemperature(int16_t raw, bool alternate, int16_t reference) {
    int16_t v = raw;
    // A raw 0 skips the correction and is then refused as open.
    if (v != 0)
        v = alternate ? AlternateCorrection(v) : StandardCorrection(v);
    if (v <= OpenChannelMax)
        return std::nullopt;
    const int16_t stored = alternate ? ReferenceClampCompensation(v, reference) : int16_t(v + 25);
    if (stored <= OpenChannelMax)
        return std::nullopt;
    return stored;
}

int16_t VibrationScaling(int16_t v) {
    if (v > 174)
        v = 174;
    // Capping the reading at 174 keeps the product in range: 174 × 17.24 = 2999.76, which rounds
    // to 3000. Negative readings fall to 0 below.
    double scaled = num::roundHalfEven(double(v) * 17.24);
    if (scaled <= 0)
        scaled = 0;
    if (scaled >= 3000)
        scaled = 3000;
    return int16_t(scaled);
}

int16_t ReplyField(const QByteArray& payload, int i) {
    const qsizetype from = 4 * i - 3; // 0-based start of characters 4i - 2 .. 4i + 1
    if (i < 1 || from >= payload.size())
        return 0;
    return num::toInt16Clamped(num::Val(QString::fromLatin1(payload.mid(from, 4))));
}

ChannelPlan LiveChannelPlan(bool tavoMode, int tavoModel, int tavoChannelCount, int pcbChannelCount,
                            int pcbTempChannelCount, const QString& settingsMask,
                            const ChannelPlan& current) {
    if (!tavoMode)
        return {pcbChannelCount, pcbTempChannelCount, settingsMask};
    if (!IsTavoModel(tavoModel))
        return current;
    const ProfileChannels c = ModelChannels(tavoModel, tavoChannelCount);
    return {c.channelCount, c.tempChannelCount, c.mask};
}

int DecodeLegendLine(int c, const ChannelPlan& plan, bool tavoMode, int tavoModel) {
    if (tavoMode && HasVibration(tavoModel) && plan.vibration(c))
        return c + 10 - plan.count;
    return c;
}

int DisplayLine(int c, const ChannelPlan& plan, bool tavoMode, int pcbModel) {
    if (plan.vibration(c) && (tavoMode || HasVibration(pcbModel)))
        return c + 10 - plan.count;
    return c;
}

int32_t LivePenX(double scaleWidth, int s, int n) {
    // The live frame is the graph's frame: the same plot, 10/11 of it for the run's length.
    const graph::PlotGeometry plot{scaleWidth, 0};
    // n is held at 1 or more, so a record of 0 samples divides by 1. Sample 0 sits on the left
    // axis.
    const double x = plot.plotWidth() * (10.0 / 11.0) * s / std::max(n, 1) + plot.plotLeftX();
    return num::toInt32(x).value_or(0);
}

int32_t LivePenY(double scaleHeight, int v, int peak, bool vibration) {
    const double p = std::max(peak, 1);
    const double top = vibration ? p : 1.1 * p;
    // With a height of 1060, a peak of 3000 and a temperature of 0: 1060 × 10/11 × 1000/1060 ×
    // 3300/3000 = 1000. A vibration value of 0 lands at about 909.
    const double y = scaleHeight * (10.0 / 11.0) * (1000.0 / 1060.0) * (top - v) / p;
    return num::toInt32(y).value_or(0);
}

LivePen LivePenAt(double scaleHeight, int v, int peak, bool vibration) {
    // The live frame's window: 0 to the full scale, as the whole-profile view's.
    const graph::ValueRange shown =
        graph::windowValueRange({0, 0, 0, float(std::max(peak, 1))}, vibration);
    // A value below the window rests the pen on the time axis. A value at or above its top rests
    // the pen on the top edge. In both cases the curve is cut.
    if (v < graph::nearest(shown.low)) {
        const graph::PlotGeometry plot{0, scaleHeight};
        return {num::toInt32(graph::nearest(plot.plotBottomY())).value_or(0), true};
    }
    if (v >= graph::nearest(shown.high))
        return {0, true};
    return {LivePenY(scaleHeight, v, peak, vibration), false};
}

} // namespace live
