#pragma once
// Decoding of the checker's live poll replies: the correction tables of the two reply letters,
// the reference compensation, the vibration scaling, the fields of a reply, the run's channel
// plan, the legend line of a channel and the position of a sample on the live frame.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace live {

// Table A, "Q" replies: a range-dependent delta; 4000 and above is past the range and reads 0.
int16_t StandardCorrection(int16_t v);
// Table B, "q" replies: a range-dependent delta; 5000 and above is capped at 4999.
int16_t AlternateCorrection(int16_t v);
// Table C, "q" replies: v + clamp(R - 1430, -20, +20) with R the reference reading.
int16_t ReferenceClampCompensation(int16_t v, int16_t reference);
// Table F: raw acceleration (capped at 174) to 1/3000 g, within 0..3000.
int16_t VibrationScaling(int16_t v);

// Readings of 50 (5.0 'C) and below are an open thermocouple, never a temperature.
inline constexpr int16_t OpenChannelMax = 50;
// A temperature channel's raw reading as the run stores it: the correction of the reply's letter
// (table A for "Q", table B for "q"), then the letter's shift (+25, or the compensation against
// the reference R of table C). Nothing when the channel counts as open: when the corrected
// reading is 50 or below, and also when the value to be stored is (a "q" reading that table C
// lowers to 50 or below), so that a stored temperature is never one the open rule refuses.
std::optional<int16_t> LiveTemperature(int16_t raw, bool alternate, int16_t reference);

// Field i (1 = internal temperature, 2 = reference, 2 + c = channel c) of a reply payload that
// starts with its letter: the leading number of characters 4i - 2 .. 4i + 1; 0 when absent.
int16_t ReplyField(const QByteArray& payload, int i);

struct ChannelPlan {
    int count = 0;     // DataChannelCount
    int tempCount = 0; // DataTempChannelCount
    QString mask;      // DataChannelMask, "1"/"0" per channel
    bool enabled(int c) const { return c >= 1 && c <= mask.size() && mask[c - 1] == u'1'; }
    bool vibration(int c) const { return c > tempCount; }
};

// The run's channel plan: a Tavo run by the Tavo model (an unknown model keeps `current`), a PCB
// run by the PCB model's counts and the settings' mask.
ChannelPlan LiveChannelPlan(bool tavoMode, int tavoModel, int tavoChannelCount, int pcbChannelCount,
                            int pcbTempChannelCount, const QString& settingsMask,
                            const ChannelPlan& current);

// Legend line 1..10 of channel c while decoding: the vibration channels of a Tavo run on the
// models with acceleration go to lines 9 and 10.
int DecodeLegendLine(int c, const ChannelPlan& plan, bool tavoMode, int tavoModel);
// Display line 1..10 of channel c for readouts and curves: vibration channels go to lines 9 and
// 10 in a Tavo run or when the PCB model carries acceleration.
int DisplayLine(int c, const ChannelPlan& plan, bool tavoMode, int pcbModel);

// Position of sample s (0-based) of an N-sample record on the live frame, in the picture's scale
// units: time 0 on the graph's left axis, the record over 10/11 of the graph's plot width (which
// ends left of the acceleration scale); the frame's top at 1.1 × peak, 0 at 1000/1060 of the
// height. A vibration value is drawn 300.0 'C higher.
int32_t LivePenX(double scaleWidth, int s, int n);
int32_t LivePenY(double scaleHeight, int v, int peak, bool vibration);

// Where the pen goes for value v: the frame cuts each curve at the plot's edges as the profile
// graph cuts it, by the range a curve shows at the height it is drawn (graph::windowValueRange).
// A value outside lifts the pen onto the edge it passed, the top edge or the time axis, and the
// next value inside is joined to that point.
struct LivePen {
    int32_t y = 0;
    bool cut = false; // outside the plot: nothing is drawn to it
};
LivePen LivePenAt(double scaleHeight, int v, int peak, bool vibration);

} // namespace live
