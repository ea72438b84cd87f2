#pragma once
// How the legend and the logger read-outs show a profile's figures: which label carries each
// channel's maximum, the number forms of maxima and peak times, the file time and the battery
// and internal-temperature read-outs with their warning colours.

#include "platform/palette.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace graph {

// "##0.0" degrees for a temperature (tenths stored), "##0.00" g for acceleration (1/3000 g).
QString FormatMaxValue(int raw, bool temperature);
// Peak time: whole seconds for intervals of 1 s and more (code above 2), else one decimal.
QString FormatMaxTime(float seconds, int sampleTimeIdx);

// The name the legend gives a set drawn on the picture, by the role of its slot (the colour
// rows of the comparison window): "Profile" for slot 1, "Cur Tavo", "Ref Tavo", "High T/P",
// "Low T/P", "Ref PCB", "Cur PCB", and the bands of slots 8 and 9 as those of 4 and 5. The
// Simulation view draws its simulated profile in slot 2 and its baseline in slot 3, named by
// the graphs it draws them as. Empty for a slot out of range.
QString SetRoleName(int slot, bool simulationView);

// The file a slot's name speaks for, without its folder; empty for a computed set (a blank name).
QString SetFileName(const QString& slotFileName);

// Last-write time as the graph window shows it: 2019-03-07  14:05:09 (two blanks).
QString FormatFileTime(const QDateTime& t);

// The checker's alarm limits, the one place they are kept: a battery below 3500 mV and an
// internal temperature above 60.0 'C (tenths of a degree) are shown white on red and printed NG.
constexpr int BatteryLowBelowMv = 3500;
constexpr int IntTempHighAboveX10 = 600;
inline bool BatteryLow(int milliVolt) {
    return milliVolt < BatteryLowBelowMv;
}
inline bool IntTempHigh(int tempX10) {
    return tempX10 > IntTempHighAboveX10;
}

// What the checker told of a run, by the one rule the screen, the page, the text report and the
// workbook show it by: a header's 0 is no reading (the end of a live run that could not ask the
// checker, a stored simulation made before it carried its baseline's), shown as nothing rather
// than as a flat battery or 0 'C.
std::optional<double> BatteryVolts(int milliVolt);
std::optional<double> IntTempDegrees(int tempX10);

// Logger read-outs of the slot-1 header, with the label colours (text, background). One made
// empty is no reading: blank, black on white.
struct Readout {
    QString text;
    Rgb fore{0, 0, 0};
    Rgb back{255, 255, 255};
};
// Battery: volts with "0.00"; below 3.5 V white on red. 0 mV is no reading: blank, black on
// white.
Readout BatteryReadout(int milliVolt);
// Highest internal temperature: degrees with "##0.0" (blank for 0, no reading); above 60.0
// white on red.
Readout IntTempReadout(int tempX10);

} // namespace graph
